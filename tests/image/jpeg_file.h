// A writer of small JPEG files for the tests, through libjpeg.
#pragma once

#include <vector>

// Writes a JPEG whose top half is `top` and bottom half `bottom` (one sample
// per component), at the best quality; progressive (several scans) if asked.
void writeJpeg(const char* name, int width, int height, int components, const std::vector<int>& top,
               const std::vector<int>& bottom, bool progressive = false);

// A small progressive JPEG whose frame header claims 65000 x 65000 pixels,
// 12 GB of coefficients for libjpeg once the decompression starts; false when
// it could not be written.
bool writeHugeProgressiveJpeg(const char* name);
