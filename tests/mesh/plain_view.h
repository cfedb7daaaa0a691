// The drawing tests look at models from straight ahead, in an orthographic
// view of the square -1..1, with lighting, depth test and culling off.
#pragma once

#include <array>

#include "tests/support/gl_test_window.h"

using Rgb = std::array<int, 3>;

// Sets that view for a square window of `size` pixels and clears to black.
void plainView(int size);

Rgb rgbAt(const GlTestWindow& gl, int x, int y);
