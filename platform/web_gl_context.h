// The program's OpenGL context in a web browser: a WebGL context on a canvas.
#pragma once

#include <cstdint>

enum class WebGLVersion : std::uint8_t {
    WebGL1 = 1,  // OpenGL ES 2.0
    WebGL2 = 2,  // OpenGL ES 3.0
};

// A WebGL context of that version on the canvas that the CSS selector names,
// with a depth buffer and an 8-bit stencil buffer as asked, no alpha channel
// (the page does not show through), no multisampling, and a drawing buffer
// that is not kept after the browser has shown it (a frame is drawn whole
// before it is shown). Returns the context's handle, or 0 with a line on
// standard error when the browser gives none or gives it with fewer
// stencil bits than 8 (the shadow counts need them).
std::intptr_t createWebGLContext(const char* canvasSelector, WebGLVersion version, bool depth, bool stencil);
