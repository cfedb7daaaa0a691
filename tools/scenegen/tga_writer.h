// Truevision TGA true-colour files: 24 bits for a 3-channel picture, 32 bits
// (with 8 alpha bits) for a 4-channel one, rows stored bottom row first (the
// format's default origin), pixels blue first.
#pragma once

#include <string>

#include "tools/scenegen/picture.h"

enum class TgaPacking { Uncompressed, RunLength };

// Uncompressed is image type 2, run-length image type 10.
bool writeTga(const std::string& path, const Picture& picture, TgaPacking packing);
