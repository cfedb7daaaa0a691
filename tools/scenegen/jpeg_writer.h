// Baseline JPEG files through libjpeg's compressor.
#pragma once

#include <string>

#include "tools/scenegen/picture.h"

// A colour JPEG of a 3-channel picture at `quality` (1 to 100). The same
// picture gives the same bytes with the same library: every choice that
// could vary is fixed here (quality, the integer DCT, standard Huffman
// tables, the JFIF header's density).
bool writeJpeg(const std::string& path, const Picture& picture, int quality);
