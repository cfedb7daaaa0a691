// A writer of small JPEG files for the tests, through libjpeg.
#pragma once

#include <vector>

// Writes a JPEG whose top half is `top` and bottom half `bottom` (one sample
// per component), at the best quality; progressive (several scans) if asked.
void writeJpeg(const char* name, int width, int height, int components, const std::vector<int>& top,
               const std::vector<int>& bottom, bool progressive = false);
