// A real window with an OpenGL context on the X server of $DISPLAY, made
// through the program's platform layer with the program's pixel format
// (double buffer, 24-bit depth, 8-bit stencil). The context is current while
// the object lives. Drawing goes to the back buffer; the read helpers read it
// back from there.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/platform.h"

class SdlPlatform;

// The pixel format the program asks for: double buffer, 24-bit depth, 8-bit stencil.
PixelFormatRequest programPixelFormat();

class GlTestWindow {
public:
    explicit GlTestWindow(int width = 64, int height = 64);
    ~GlTestWindow();
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    // False when no display or no context could be had; `failure` says why.
    bool ready() const { return context != nullptr; }
    const char* failure() const { return reason; }

    int width() const { return w; }
    int height() const { return h; }
    WindowHandle handle() const { return window; }
    DeviceContext deviceContext() const { return dc; }
    Platform& realPlatform();

    // Window coordinates, origin at the bottom left.
    std::array<std::uint8_t, 4> pixel(int x, int y) const;
    std::uint8_t stencil(int x, int y) const;
    float depth(int x, int y) const;

private:
    std::unique_ptr<SdlPlatform> sdl;
    Platform* previous = nullptr;
    WindowHandle window = nullptr;
    DeviceContext dc = nullptr;
    RenderingContext context = nullptr;
    const char* reason = "";
    int w;
    int h;
};

// Fails the current test (and returns from it) when the window has no context.
#define ASSERT_GL_READY(glWindow) \
    ASSERT_TRUE((glWindow).ready()) << "no OpenGL window: " << (glWindow).failure() << " (is DISPLAY set?)"
