// What the program needs of the system it runs on: a window class and a window
// with a window procedure, a display-mode change for fullscreen, a device
// context with a pixel format, an OpenGL rendering context, a message queue,
// modal message boxes, the keyboard focus, the cursor and two clocks.
//
// The program was written against a desktop API of windows, messages and
// virtual-key codes, and this interface keeps those words: the window
// procedure receives (window, message, wParam, lParam) with the codes of
// platform/messages.h, keys arrive as virtual-key codes (platform/virtual_keys.h),
// and each operation reports failure the way the program expects to test it.
//
// SdlPlatform (platform/sdl_platform.h) implements it on SDL2, WebPlatform
// (platform/web_platform.h) in a web browser; the tests put a scripted
// implementation in its place with setPlatform().
#pragma once

#include <cstdint>

#include "platform/message_text.h"

struct PlatformWindow;
struct PlatformContext;

using WindowHandle = PlatformWindow*;
// On this platform a window is its own drawing surface, so a device context
// is the handle of the window it was taken from.
using DeviceContext = PlatformWindow*;
using RenderingContext = PlatformContext*;
using InstanceHandle = void*;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

using WindowProcedure = LResult (*)(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// One queued message, as the message pump hands it to the window procedure.
struct Message {
    WindowHandle window = nullptr;  // the window it is for; null for the quit message
    std::uint32_t message = 0;      // WM_* code of platform/messages.h
    WParam wParam = 0;              // the message's first parameter (key code, flags, ...)
    LParam lParam = 0;              // the message's second parameter (sizes, positions, ...)
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Window class styles.
constexpr std::uint32_t CS_VREDRAW = 0x0001;
constexpr std::uint32_t CS_HREDRAW = 0x0002;
constexpr std::uint32_t CS_OWNDC = 0x0020;

// Standard icon and cursor of a window class.
enum class ClassIcon : std::uint8_t { None, WinLogo };
enum class ClassCursor : std::uint8_t { None, Arrow };

struct WindowClass {
    std::uint32_t size = 0;  // size of the record, as the registration checks it
    std::uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    std::int32_t classExtra = 0;
    std::int32_t windowExtra = 0;
    InstanceHandle instance = nullptr;
    ClassIcon icon = ClassIcon::None;
    ClassCursor cursor = ClassCursor::None;
    const char* menuName = nullptr;
    const char* className = nullptr;
};
constexpr std::uint32_t WINDOW_CLASS_RECORD_SIZE = 48;

// Window styles and extended styles.
constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000u;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr std::uint32_t WS_EX_WINDOWEDGE = 0x00000100u;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000u;

// A pixel format request: what a window's drawing surface must offer.
struct PixelFormatRequest {
    std::uint16_t size = 0;
    std::uint16_t version = 0;
    std::uint32_t flags = 0;
    std::uint8_t pixelType = 0;
    std::uint8_t colorBits = 0;
    std::uint8_t redBits = 0, redShift = 0, greenBits = 0, greenShift = 0;
    std::uint8_t blueBits = 0, blueShift = 0, alphaBits = 0, alphaShift = 0;
    std::uint8_t accumBits = 0, accumRedBits = 0, accumGreenBits = 0, accumBlueBits = 0, accumAlphaBits = 0;
    std::uint8_t depthBits = 0;
    std::uint8_t stencilBits = 0;
    std::uint8_t auxBuffers = 0;
    std::uint8_t layerType = 0;
    std::uint8_t reserved = 0;
    std::uint32_t layerMask = 0, visibleMask = 0, damageMask = 0;
};
constexpr std::uint16_t PIXEL_FORMAT_RECORD_SIZE = 40;
constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x00000001;
constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
constexpr std::uint8_t PFD_TYPE_RGBA = 0;
constexpr std::uint8_t PFD_MAIN_PLANE = 0;

// A display mode request; only the fields named in `fields` count.
struct DisplayMode {
    std::uint32_t size = 0;
    std::uint32_t fields = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
constexpr std::uint32_t DISPLAY_MODE_RECORD_SIZE = 148;
constexpr std::uint32_t DM_BITSPERPEL = 0x00040000;
constexpr std::uint32_t DM_PELSWIDTH = 0x00080000;
constexpr std::uint32_t DM_PELSHEIGHT = 0x00100000;
constexpr std::uint32_t CDS_FULLSCREEN = 0x00000004;

// Results of a display-mode change.
constexpr std::int32_t DISP_CHANGE_SUCCESSFUL = 0;
constexpr std::int32_t DISP_CHANGE_RESTART = 1;
constexpr std::int32_t DISP_CHANGE_FAILED = -1;
constexpr std::int32_t DISP_CHANGE_BADMODE = -2;
constexpr std::int32_t DISP_CHANGE_NOTUPDATED = -3;
constexpr std::int32_t DISP_CHANGE_BADFLAGS = -4;
constexpr std::int32_t DISP_CHANGE_BADPARAM = -5;

// Message box buttons, icons and answers.
constexpr std::uint32_t MB_OK = 0x00000000;
constexpr std::uint32_t MB_YESNO = 0x00000004;
constexpr std::uint32_t MB_ICONERROR = 0x00000010;
constexpr std::uint32_t MB_ICONQUESTION = 0x00000020;
constexpr std::uint32_t MB_ICONWARNING = 0x00000030;
constexpr std::uint32_t MB_ICONINFORMATION = 0x00000040;
constexpr std::uint32_t MB_BUTTON_MASK = 0x0000000F;
constexpr std::uint32_t MB_ICON_MASK = 0x000000F0;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class Platform {
public:
    virtual ~Platform() = default;

    // Window class. Registering a name that is registered already fails, as
    // does unregistering one that is not.
    virtual bool registerClass(const WindowClass& windowClass) = 0;
    virtual bool unregisterClass(const char* className, InstanceHandle instance) = 0;

    // Display mode. `mode` null (with flags 0) goes back to the desktop's mode.
    // Returns DISP_CHANGE_SUCCESSFUL or one of the refusal codes.
    virtual std::int32_t changeDisplaySettings(const DisplayMode* mode, std::uint32_t flags) = 0;

    // Windows. adjustWindowRect grows a client rectangle to the outer size of a
    // window of that style; createWindow returns null on failure.
    virtual bool adjustWindowRect(Rect& rect, std::uint32_t style, bool menu, std::uint32_t exStyle) = 0;
    virtual WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                                      std::uint32_t style, int x, int y, int width, int height,
                                      WindowHandle parent, InstanceHandle instance) = 0;
    virtual bool destroyWindow(WindowHandle window) = 0;
    // Shows the window. A popup made after an accepted fullscreen mode takes
    // that mode as it appears; false when the display did not take it (the
    // window is then on the screen in the display's own mode) or the window
    // is not known.
    virtual bool showWindow(WindowHandle window) = 0;
    virtual void setForegroundWindow(WindowHandle window) = 0;
    virtual void setFocus(WindowHandle window) = 0;
    // The window that has the keyboard focus; null when it is none of this
    // program's windows.
    virtual WindowHandle getFocus() = 0;
    virtual bool getClientRect(WindowHandle window, Rect& rect) = 0;
    // Turns a point of the window's client area into screen coordinates.
    virtual bool clientToScreen(WindowHandle window, Point& point) = 0;

    // Device context and pixel format. choosePixelFormat returns 0 on failure.
    virtual DeviceContext getDC(WindowHandle window) = 0;
    virtual bool releaseDC(WindowHandle window, DeviceContext dc) = 0;
    virtual int choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) = 0;
    virtual bool setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request) = 0;
    virtual bool swapBuffers(DeviceContext dc) = 0;

    // OpenGL rendering context. makeCurrent(null, null) makes no context current.
    virtual RenderingContext createContext(DeviceContext dc) = 0;
    virtual bool makeCurrent(DeviceContext dc, RenderingContext context) = 0;
    virtual bool deleteContext(RenderingContext context) = 0;
    virtual void* getProcAddress(const char* name) = 0;

    // Messages. peekMessage takes the next message without waiting and returns
    // false when none is waiting; the quit message comes once every other
    // waiting message has been taken. waitMessage sleeps until there is one.
    // dispatchMessage calls the procedure of the message's window.
    // defWindowProc is the default handling of a message.
    virtual bool peekMessage(Message& message) = 0;
    // Waits until a message is waiting for peekMessage, and returns at once
    // when one is; false when it cannot wait (a platform that has no windows
    // of its own, such as the inspector's, never waits).
    virtual bool waitMessage() { return false; }
    virtual LResult dispatchMessage(const Message& message) = 0;
    virtual void postQuitMessage(int exitCode) = 0;
    virtual LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) = 0;

    // A modal message box; each text knows which of its bytes are the
    // program's own words (platform/message_text.h). Returns IDOK, IDYES or IDNO.
    virtual int messageBox(WindowHandle owner, const MessageText& text, const MessageText& caption,
                           std::uint32_t type) = 0;

    // Cursor, in screen coordinates. showCursor counts: false lowers the display
    // count, true raises it, and the cursor is hidden while the count is
    // negative. It returns the new count.
    virtual bool getCursorPos(Point& point) = 0;
    virtual bool setCursorPos(int x, int y) = 0;
    virtual int showCursor(bool show) = 0;

    // Clocks: a high-resolution counter with its frequency (false when the
    // system has none), and a millisecond clock that wraps after 2^32 ms.
    virtual bool queryPerformanceFrequency(std::int64_t& frequency) = 0;
    virtual bool queryPerformanceCounter(std::int64_t& count) = 0;
    virtual std::uint32_t timeGetTime() = 0;
};

// The platform the program runs on. The program's entry installs the real one;
// tests install their own. setPlatform returns the one it replaces.
Platform& platform();
Platform* setPlatform(Platform* implementation);
