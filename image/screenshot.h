// Screenshots: a rectangle of the frame being drawn, saved as a 24-bit BMP
// file under the first free name of screen000.bmp to screen998.bmp in the
// working directory (screen998.bmp is overwritten when all exist).
#pragma once

#include <cstdint>
#include <string>

// Reads the rectangle (window pixels, origin at the bottom left) from the
// current read buffer and writes the file; returns its name. A screenshot
// that cannot be saved (memory, a file that cannot be created or written)
// leaves no file and a line on standard error: "penumbrix: cannot save the
// screenshot NAME in FOLDER: REASON"; it returns an empty name, as does an
// empty rectangle.
std::string saveScreenshot(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
