// Uncompressed Windows BMP files with the 40-byte information header, rows
// stored bottom row first and padded to a multiple of 4 bytes.
#pragma once

#include <string>

#include "tools/scenegen/picture.h"

// A 24-bit file of a 3-channel picture.
bool writeBmp24(const std::string& path, const Picture& picture);

// An 8-bit palette file; biClrUsed names the palette's entries.
bool writeBmp8(const std::string& path, const IndexedPicture& picture);
