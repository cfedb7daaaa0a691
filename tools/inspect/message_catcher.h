// A platform for the inspector that keeps the message boxes the model reader
// would show, instead of showing them; nothing else of the platform is used
// by the reader.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// One messageBox call. Both strings are the box's own copies, so they stay valid after the
// caller's texts are gone.
struct CaughtBox {
    std::string text;     // UTF-8, as the box would show it
    std::string caption;  // UTF-8
};

// Apart from messageBox, each override that returns a value answers with a failure, a null handle
// or zero, and writes nothing to its reference parameters. Code run on this platform must not wait
// for the clock or for a message, since neither ever comes.
class MessageCatcher : public Platform {
public:
    // In the order of the calls, and not cleared here: an instance used for a second reading still
    // holds the boxes of the first.
    std::vector<CaughtBox> boxes;

    // Answers IDOK at once, as if the user had pressed OK, so the caller goes on without waiting.
    // The owner window and the style flags are dropped.
    int messageBox(WindowHandle, const MessageText& text, const MessageText& caption, std::uint32_t) override
    {
        boxes.push_back({text.utf8(), caption.utf8()});
        return IDOK;
    }

    bool registerClass(const WindowClass&) override { return false; }
    bool unregisterClass(const char*, InstanceHandle) override { return false; }
    // Zero would not do here as the answer for failure: in Win32 it is the code for a successful
    // change.
    std::int32_t changeDisplaySettings(const DisplayMode*, std::uint32_t) override { return DISP_CHANGE_FAILED; }
    bool adjustWindowRect(Rect&, std::uint32_t, bool, std::uint32_t) override { return false; }
    WindowHandle createWindow(std::uint32_t, const char*, const char*, std::uint32_t, int, int, int, int, WindowHandle,
                              InstanceHandle) override
    {
        return nullptr;
    }
    bool destroyWindow(WindowHandle) override { return false; }
    bool showWindow(WindowHandle) override { return false; }
    void setForegroundWindow(WindowHandle) override {}
    void setFocus(WindowHandle) override {}
    WindowHandle getFocus() override { return nullptr; }
    bool getClientRect(WindowHandle, Rect&) override { return false; }
    bool clientToScreen(WindowHandle, Point&) override { return false; }
    DeviceContext getDC(WindowHandle) override { return nullptr; }
    bool releaseDC(WindowHandle, DeviceContext) override { return false; }
    // As in Win32, 0 means that no pixel format was found; valid indices start at 1.
    int choosePixelFormat(DeviceContext, const PixelFormatRequest&) override { return 0; }
    bool setPixelFormat(DeviceContext, int, const PixelFormatRequest&) override { return false; }
    bool swapBuffers(DeviceContext) override { return false; }
    RenderingContext createContext(DeviceContext) override { return nullptr; }
    bool makeCurrent(DeviceContext, RenderingContext) override { return false; }
    bool deleteContext(RenderingContext) override { return false; }
    void* getProcAddress(const char*) override { return nullptr; }
    bool peekMessage(Message&) override { return false; }
    LResult dispatchMessage(const Message&) override { return 0; }
    void postQuitMessage(int) override {}
    LResult defWindowProc(WindowHandle, std::uint32_t, WParam, LParam) override { return 0; }
    bool getCursorPos(Point&) override { return false; }
    bool setCursorPos(int, int) override { return false; }
    int showCursor(bool) override { return 0; }
    // The counter and its frequency both report failure, so a caller must not use the values it
    // passed in.
    bool queryPerformanceFrequency(std::int64_t&) override { return false; }
    bool queryPerformanceCounter(std::int64_t&) override { return false; }
    std::uint32_t timeGetTime() override { return 0; }
};
