/*
 * Builds a window and its OpenGL context step by step through an SdlPlatform, which it also
 * installs as the program's platform. The constructor stops at the first step that fails and notes
 * the reason; `context` then stays null, which is what ready() tests. The destructor undoes just
 * the steps that were reached, in reverse order, and hands the platform back last. The read
 * helpers need the context to be current.
 */
#include "tests/support/gl_test_window.h"

#include <GL/gl.h>

#include "platform/sdl_platform.h"

namespace {

constexpr const char* TEST_CLASS = "PenumbrixTest";

// Goes through platform(), not the window's own SdlPlatform, so a platform installed later in a
// test gets these messages.
LResult testWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam)
{
    return platform().defWindowProc(window, message, wParam, lParam);
}

}  // namespace

PixelFormatRequest programPixelFormat()
{
    PixelFormatRequest request;
    request.size = PIXEL_FORMAT_RECORD_SIZE;
    request.version = 1;
    request.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.pixelType = PFD_TYPE_RGBA;
    request.colorBits = 32;
    request.depthBits = 24;
    request.stencilBits = 8;
    return request;
}

GlTestWindow::GlTestWindow(int width, int height) : sdl(std::make_unique<SdlPlatform>()), w(width), h(height)
{
    // Installed before the window exists, since testWindowProc already relies on platform() for
    // messages sent during creation.
    previous = setPlatform(sdl.get());
    WindowClass windowClass;
    windowClass.size = WINDOW_CLASS_RECORD_SIZE;
    windowClass.procedure = testWindowProc;
    windowClass.instance = sdl->moduleInstance();
    windowClass.className = TEST_CLASS;
    if (!sdl->registerClass(windowClass)) {
        reason = "no display";
        return;
    }
    window = sdl->createWindow(0, TEST_CLASS, "Penumbrix test", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                               sdl->moduleInstance());
    if (!window) {
        reason = "no window";
        return;
    }
    const PixelFormatRequest request = programPixelFormat();
    dc = sdl->getDC(window);
    // A missing device context counts as format 0, so both failures end in the same branch.
    int format = dc ? sdl->choosePixelFormat(dc, request) : 0;
    if (!format || !sdl->setPixelFormat(dc, format, request)) {
        reason = "no pixel format";
        return;
    }
    sdl->showWindow(window);
    RenderingContext made = sdl->createContext(dc);
    if (!made || !sdl->makeCurrent(dc, made)) {
        reason = "no rendering context";
        // Deleted here, because the destructor knows only of a context stored in `context`.
        if (made)
            sdl->deleteContext(made);
        return;
    }
    // Stored only once it is current, so ready() never reports a context that could not be made
    // current.
    context = made;
    Message message;
    // Takes the messages left from creating and showing the window and drops them undispatched.
    while (sdl->peekMessage(message)) {
    }
    glViewport(0, 0, width, height);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
}

GlTestWindow::~GlTestWindow()
{
    if (context) {
        // Released first, so that the context is no longer current when it is deleted.
        sdl->makeCurrent(nullptr, nullptr);
        sdl->deleteContext(context);
    }
    if (dc)
        sdl->releaseDC(window, dc);
    if (window)
        sdl->destroyWindow(window);
    sdl->unregisterClass(TEST_CLASS, sdl->moduleInstance());
    // The SdlPlatform itself is freed after this body, when nothing installed points to it any
    // more.
    setPlatform(previous);
}

Platform& GlTestWindow::realPlatform()
{
    return *sdl;
}

std::array<std::uint8_t, 4> GlTestWindow::pixel(int x, int y) const
{
    // Starts at zero, so a read that fails gives 0, 0, 0, 0 and not leftover memory.
    std::array<std::uint8_t, 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

std::uint8_t GlTestWindow::stencil(int x, int y) const
{
    std::uint8_t value = 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return value;
}

// Reads the depth buffer as a float from 0 to 1, whatever its bits.
float GlTestWindow::depth(int x, int y) const
{
    float value = 0.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
    return value;
}
