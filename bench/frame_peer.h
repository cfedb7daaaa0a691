// What the harnesses of the other engines' frames share: the median of
// their blocks' frame rates, and the picture of the frame they drew, read
// from the back buffer before the swap (Xvfb leaves the front buffer black)
// and written as a 24-bit BMP.
#pragma once

#include <string>
#include <vector>

double median(std::vector<double> values);

// Reads the current context's back buffer (`width` x `height` from the
// lower left corner) and writes it to `path`; false when it cannot be written.
bool writeBackBufferBmp(const std::string& path, int width, int height);
