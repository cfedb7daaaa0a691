// The platform in a web browser, on Emscripten's HTML5 API: a canvas of the
// page for each window, a WebGL context on it, the page's key and mouse
// events, Pointer Lock, the Fullscreen API, and message boxes as dialogs of
// the page (platform/web_platform.cpp says how each maps).
#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/web_gl_context.h"

class WebPlatform final : public Platform {
public:
    // The contexts it makes are of `version`.
    explicit WebPlatform(WebGLVersion version = WebGLVersion::WebGL2);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // The handle the program passes to window-class registration.
    InstanceHandle moduleInstance();

    bool registerClass(const WindowClass& windowClass) override;
    bool unregisterClass(const char* className, InstanceHandle instance) override;
    std::int32_t changeDisplaySettings(const DisplayMode* mode, std::uint32_t flags) override;
    bool adjustWindowRect(Rect& rect, std::uint32_t style, bool menu, std::uint32_t exStyle) override;
    WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title, std::uint32_t style,
                              int x, int y, int width, int height, WindowHandle parent,
                              InstanceHandle instance) override;
    bool destroyWindow(WindowHandle window) override;
    bool showWindow(WindowHandle window) override;
    void setForegroundWindow(WindowHandle window) override;
    void setFocus(WindowHandle window) override;
    WindowHandle getFocus() override;
    bool getClientRect(WindowHandle window, Rect& rect) override;
    bool clientToScreen(WindowHandle window, Point& point) override;
    DeviceContext getDC(WindowHandle window) override;
    bool releaseDC(WindowHandle window, DeviceContext dc) override;
    int choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) override;
    bool setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request) override;
    bool swapBuffers(DeviceContext dc) override;
    RenderingContext createContext(DeviceContext dc) override;
    bool makeCurrent(DeviceContext dc, RenderingContext context) override;
    bool deleteContext(RenderingContext context) override;
    void* getProcAddress(const char* name) override;
    bool peekMessage(Message& message) override;
    bool waitMessage() override;
    LResult dispatchMessage(const Message& message) override;
    void postQuitMessage(int exitCode) override;
    LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override;
    int messageBox(WindowHandle owner, const MessageText& text, const MessageText& caption,
                   std::uint32_t type) override;
    bool getCursorPos(Point& point) override;
    bool setCursorPos(int x, int y) override;
    int showCursor(bool show) override;
    bool queryPerformanceFrequency(std::int64_t& frequency) override;
    bool queryPerformanceCounter(std::int64_t& count) override;
    std::uint32_t timeGetTime() override;

    struct State;

private:
    std::unique_ptr<State> state;
};
