// A platform whose every answer the test decides: which step fails, what a
// message box answers, which messages arrive when the queue runs dry, what
// the clocks and the cursor say. It records each call in `calls` so that a
// test can check their order.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

struct ShownBox {
    WindowHandle owner;
    std::string text;     // UTF-8, as the desktop shows it
    std::string caption;  // UTF-8
    std::uint32_t type;
};

class ScriptedPlatform : public Platform {
public:
    ScriptedPlatform();
    ~ScriptedPlatform() override;

    // Installs this platform for the program and puts the previous one back at destruction.
    void install();

    // What defWindowProc returns: no handled message returns it.
    static constexpr LResult DEFAULT_RESULT = 0x5EED;

    // ---- script ----
    // Names of the operations that fail: "registerClass", "createWindow",
    // "getDC", "choosePixelFormat", "setPixelFormat", "createContext",
    // "makeCurrent", "releaseContext" (makeCurrent with null), "deleteContext",
    // "showWindow" (the display does not take the fullscreen mode),
    // "releaseDC", "destroyWindow", "unregisterClass", "swapBuffers".
    std::set<std::string> failing;
    std::int32_t displayChangeResult = DISP_CHANGE_SUCCESSFUL;
    std::deque<int> boxAnswers;       // answers of the coming message boxes; IDOK / IDNO when empty
    std::deque<Message> messages;     // waiting messages; `window` null means the current window
    // Called whenever the queue is found empty, and whenever the program waits for a message, with the
    // number of times that has happened so far (from 1).
    std::function<void(int idleCount)> whenIdle;
    std::set<std::string> missingEntryPoints;
    int clientWidth = -1;             // client size of windows; -1 takes the created size
    int clientHeight = -1;
    Point clientOrigin;               // where every window's client area starts on the screen
    WindowHandle focus = nullptr;     // the window with the keyboard focus; setFocus sets it

    bool hasCounter = true;
    std::int64_t counterFrequency = 1000000;
    std::int64_t counter = 0;
    std::uint32_t millis = 0;
    Point cursor;

    // ---- record ----
    std::vector<std::string> calls;
    std::vector<ShownBox> boxes;
    std::vector<DisplayMode> displayModes;          // every mode asked for (null requests are not here)
    std::vector<PixelFormatRequest> pixelFormats;   // every request given to setPixelFormat
    struct CreatedWindow {
        std::uint32_t exStyle;
        std::string className;
        std::string title;
        std::uint32_t style;
        int x, y, width, height;
    };
    std::vector<CreatedWindow> createdWindows;
    int swaps = 0;
    int waits = 0;         // waitMessage calls
    int cursorCount = 0;   // display count of showCursor
    int hideCalls = 0;
    int showCalls = 0;
    std::vector<Point> cursorMoves;
    int quitPosts = 0;

    WindowHandle currentWindow() const { return liveWindows.empty() ? nullptr : liveWindows.back(); }
    int countCalls(const std::string& name) const;

    // Platform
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

private:
    bool fails(const std::string& step) const { return failing.count(step) != 0; }

    Platform* previous = nullptr;
    bool installed = false;
    std::map<std::string, WindowProcedure> classes;
    std::vector<WindowHandle> liveWindows;
    std::map<WindowHandle, CreatedWindow> windowInfo;
    std::vector<RenderingContext> liveContexts;
    std::uintptr_t nextHandle = 0x1000;
    bool quitPosted = false;
    int quitCode = 0;
    int idleCount = 0;
};
