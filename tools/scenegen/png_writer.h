// PNG files: 8 bits a sample, RGB for a 3-channel picture and RGBA for a
// 4-channel one, rows top first, no interlacing. The image data is deflated
// in stored blocks (no compression), which every PNG reader takes and which
// needs no compression library: the program's icon is the only PNG file.
#pragma once

#include <string>

#include "tools/scenegen/picture.h"

bool writePng(const std::string& path, const Picture& picture);
