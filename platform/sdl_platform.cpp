// How the program's window operations map onto SDL:
//
// - A window class is a name with its window procedure; registering the first
//   one starts SDL's video subsystem, so a machine without a display fails
//   right there, saying which display it looked for. SDL would fall back to
//   its "offscreen" driver when it finds no display, and the program would
//   then run unseen until killed; the drivers that show nothing are tried
//   only when SDL_VIDEODRIVER names them, and Wayland only where a Wayland
//   display can be (else libwayland's only word is about XDG_RUNTIME_DIR).
// - The pixel format of a window can be chosen only when its native window is
//   made (X11 picks the visual then), so createWindow only records the window
//   and setPixelFormat makes the SDL window with that format, hidden until
//   showWindow. A device context is the window itself.
// - A fullscreen display mode must be one that the display lists with exactly
//   that size, at a depth up to the listed one (the depth cannot be changed,
//   and a shallower request is served by the deeper mode); anything else is
//   refused with DISP_CHANGE_BADMODE, as the desktop's own mode change
//   refuses it. The accepted mode is applied to the popup window made next,
//   when that window is shown (showWindow reports whether the display took
//   it), and given up when the mode is restored.
// - SDL events become window messages when the queue is read: keys as
//   virtual-key codes, letters by the layout and the rest by place (keys
//   pressed while Alt is held, and F10, as system keys), mouse buttons, the
//   wheel at 120 per notch, size, activation and close. Waiting for a message
//   sleeps in SDL's wait for the next event. The session's request to end
//   (platform/session_end.h) comes as a close message.
// - A window larger than SDL makes is refused by createWindow, so that the
//   failure is told at the window's step and not at the pixel format's.
// - The window frame belongs to the window manager, outside the client area,
//   so a window's outer size is its client size, and SDL's position of a
//   window is that of its client area. The keyboard focus is SDL's, which
//   follows the focus events as the queue is read.
#include "platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/key_translation.h"
#include "platform/messages.h"
#include "platform/session_end.h"
#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"
#include "platform/x_server_probe.h"

struct PlatformWindow {
    std::string className;
    WindowProcedure procedure = nullptr;
    std::string title;
    std::uint32_t style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_Window* sdl = nullptr;  // made by setPixelFormat
    bool fullscreen = false;    // made to take the accepted fullscreen mode
    bool fullscreenRefused = false;  // SDL would not make it fullscreen
    bool deviceContextTaken = false;
    bool minimised = false;
};

struct PlatformContext {
    SDL_GLContext gl = nullptr;
};

namespace {

struct RegisteredClass {
    std::string name;
    WindowProcedure procedure = nullptr;
    InstanceHandle instance = nullptr;
};

int moduleToken;

// SDL makes no window larger than this on a side.
constexpr int LARGEST_WINDOW_SIDE = 16384;

// SDL's video drivers that put nothing on a screen.
bool showsNothing(const char* driver)
{
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
           SDL_strcasecmp(driver, "evdev") == 0;
}

bool environmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// libwayland looks for its display by WAYLAND_DISPLAY (wayland-0 without it)
// in XDG_RUNTIME_DIR, or by a WAYLAND_DISPLAY that is a whole path; without
// either there is none to reach, and libwayland would only complain that
// XDG_RUNTIME_DIR is not set.
bool waylandReachable()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return (name && name[0] == '/') || environmentSet("XDG_RUNTIME_DIR");
}

// The drivers SDL tries when the user names none, in its own order: those
// that show something, and Wayland only where a Wayland display can be.
std::string driversToTry()
{
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || showsNothing(driver) || (SDL_strcasecmp(driver, "wayland") == 0 && !waylandReachable()))
            continue;
        list += (list.empty() ? "" : ",") + std::string(driver);
    }
    return list;
}

// Whether the comma-separated driver list `asked` names `driver`.
bool named(const char* asked, const char* driver)
{
    if (!asked)
        return false;
    std::string list = asked;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The deepest colour depth a listed mode serves.
std::uint32_t deepestFitting(Uint32 format)
{
    return std::max<std::uint32_t>(SDL_BITSPERPIXEL(format), SDL_BYTESPERPIXEL(format) * 8u);
}

// Why none of the drivers `tried` (a comma-separated list) found a display,
// in the user's terms: the X display that DISPLAY names or that none is
// named, and the Wayland display; SDL's own words for any other driver.
std::string noDisplayReason(const std::string& tried)
{
    std::string reason;
    if (named(tried.c_str(), "x11")) {
        if (environmentSet("DISPLAY"))
            reason = std::string("the X display ") + std::getenv("DISPLAY") + " (DISPLAY) cannot be opened";
        else
            reason = "DISPLAY is not set";
    }
    if (named(tried.c_str(), "wayland") && environmentSet("WAYLAND_DISPLAY"))
        reason += (reason.empty() ? "" : "; ") + std::string("the Wayland display ") + std::getenv("WAYLAND_DISPLAY") +
                  " (WAYLAND_DISPLAY) cannot be reached";
    return reason.empty() ? SDL_GetError() : reason;
}

// X cannot change the colour depth, so a listed mode serves any depth up to its
// own (counted with or without its padding byte).
bool depthFits(Uint32 format, std::uint32_t bits)
{
    return bits <= deepestFitting(format);
}

// A refused fullscreen mode, named with what the display offers: each size
// once (the display lists it again for each refresh rate), with the deepest
// colour depth it serves.
void tellModeRefused(const DisplayMode& mode, int display)
{
    std::vector<std::pair<std::string, std::uint32_t>> offered;  // size, deepest depth
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode listed{};
        if (SDL_GetDisplayMode(display, i, &listed) != 0)
            continue;
        const std::string size = std::to_string(listed.w) + "x" + std::to_string(listed.h);
        const std::uint32_t bits = deepestFitting(listed.format);
        auto same = std::find_if(offered.begin(), offered.end(), [&](const auto& o) { return o.first == size; });
        if (same == offered.end())
            offered.emplace_back(size, bits);
        else
            same->second = std::max(same->second, bits);
    }
    std::string modes;
    const bool oneDepth = std::all_of(offered.begin(), offered.end(),
                                      [&](const auto& o) { return o.second == offered.front().second; });
    for (std::size_t i = 0; i < offered.size(); ++i) {
        modes += (i == 0 ? "" : i + 1 == offered.size() ? " and " : ", ") + offered[i].first;
        if (!oneDepth)
            modes += " (up to " + std::to_string(offered[i].second) + " bits)";
    }
    if (offered.empty())
        modes = "none";
    else if (oneDepth)
        modes += ", at up to " + std::to_string(offered.front().second) + " colour bits";
    std::fprintf(stderr, "penumbrix: no fullscreen mode of %ux%u at %u colour bits: the display offers %s\n",
                 mode.width, mode.height, mode.bitsPerPixel, modes.c_str());
    std::fflush(stderr);
}

// The lParam bits of a key message: repeat count, scancode, context (Alt
// held), previous state and transition.
LParam keyLParam(const SDL_KeyboardEvent& key, bool alt)
{
    std::uint32_t bits = 1u | ((static_cast<std::uint32_t>(key.keysym.scancode) & 0xFFu) << 16);
    if (alt)
        bits |= 1u << 29;
    if (key.type == SDL_KEYUP)
        bits |= (1u << 30) | (1u << 31);
    else if (key.repeat)
        bits |= 1u << 30;
    return static_cast<LParam>(bits);
}

}  // namespace

struct SdlPlatform::State {
    bool videoStarted = false;
    bool videoFailed = false;
    std::vector<RegisteredClass> classes;
    std::vector<PlatformWindow*> windows;
    std::vector<PlatformContext*> contexts;
    bool fullscreenModeSet = false;
    SDL_DisplayMode fullscreenMode{};
    std::deque<Message> queue;
    bool quitPosted = false;
    int quitCode = 0;
    bool sessionEndPosted = false;
    int cursorCount = 0;

    bool startVideo()
    {
        if (videoStarted)
            return true;
        if (videoFailed)
            return false;
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_APP_NAME, "Penumbrix");
        // The drivers the user names (SDL_VIDEODRIVER), or those worth trying.
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        const bool userAsked = asked && *asked;
        const std::string tried = userAsked ? asked : driversToTry();
        bool started = false;
        if (!tried.empty()) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, tried.c_str());
            started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!userAsked)
                SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        }
        if (!started) {
            std::fprintf(stderr, "penumbrix: no display: %s\n", noDisplayReason(tried).c_str());
            std::fflush(stderr);
            videoFailed = true;
            return false;
        }
        // The screen saver and monitor power saving stay off while the program runs.
        SDL_DisableScreenSaver();
        videoStarted = true;
        return true;
    }

    RegisteredClass* findClass(const char* name)
    {
        if (!name)
            return nullptr;
        for (RegisteredClass& c : classes) {
            if (c.name == name)
                return &c;
        }
        return nullptr;
    }

    bool known(PlatformWindow* window) const
    {
        return window && std::find(windows.begin(), windows.end(), window) != windows.end();
    }

    bool known(PlatformContext* context) const
    {
        return context && std::find(contexts.begin(), contexts.end(), context) != contexts.end();
    }

    PlatformWindow* windowOf(Uint32 id)
    {
        for (PlatformWindow* w : windows) {
            if (w->sdl && SDL_GetWindowID(w->sdl) == id)
                return w;
        }
        return nullptr;
    }

    PlatformWindow* mainWindow()
    {
        for (PlatformWindow* w : windows) {
            if (w->sdl)
                return w;
        }
        return nullptr;
    }

    void post(PlatformWindow* window, std::uint32_t message, WParam wParam, LParam lParam)
    {
        if (window)
            queue.push_back(Message{window, message, wParam, lParam});
    }

    void clientSize(PlatformWindow* window, int& width, int& height)
    {
        width = window->width;
        height = window->height;
        if (window->sdl)
            SDL_GL_GetDrawableSize(window->sdl, &width, &height);
    }

    void postSize(PlatformWindow* window)
    {
        int width = 0, height = 0;
        clientSize(window, width, height);
        post(window, WM_SIZE, window->minimised ? 1 : 0,
             makeLParam(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)));
    }

    void postActivate(PlatformWindow* window, std::uint16_t code)
    {
        post(window, WM_ACTIVATE, makeWParam(code, window->minimised ? 1 : 0), 0);
    }

    void translate(const SDL_Event& event);

    // The session's request to end comes to the window as its close box
    // does, once, as soon as there is a window.
    void postSessionEnd()
    {
        if (sessionEndPosted || !sessionEndRequested() || !mainWindow())
            return;
        post(mainWindow(), WM_CLOSE, 0, 0);
        sessionEndPosted = true;
    }

    bool messageWaiting() const { return !queue.empty() || quitPosted; }

    void takeEvents()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            translate(event);
    }
};

void SdlPlatform::State::translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // SDL's own request to end (its signal handlers, where the program
        // does not take the signals itself): as the close box.
        post(mainWindow(), WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT: {
        PlatformWindow* window = windowOf(event.window.windowID);
        if (!window)
            break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            post(window, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            postSize(window);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            window->minimised = true;
            postSize(window);
            postActivate(window, WA_INACTIVE);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (window->minimised) {
                window->minimised = false;
                postActivate(window, WA_ACTIVE);
                postSize(window);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            postActivate(window, WA_ACTIVE);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            postActivate(window, WA_INACTIVE);
            break;
        default:
            break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        PlatformWindow* window = windowOf(event.key.windowID);
        if (!window)
            window = mainWindow();
        bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
        std::uint8_t key = virtualKeyOf(event.key.keysym.scancode, event.key.keysym.sym, numLock);
        if (key == 0)
            break;
        bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 || key == VK_MENU;
        bool system = alt || key == VK_F10;
        bool down = event.type == SDL_KEYDOWN;
        std::uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        post(window, message, key, keyLParam(event.key, alt));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        PlatformWindow* window = windowOf(event.button.windowID);
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        std::uint32_t message = 0;
        if (event.button.button == SDL_BUTTON_LEFT)
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        if (message)
            post(window, message, 0,
                 makeLParam(static_cast<std::uint16_t>(event.button.x), static_cast<std::uint16_t>(event.button.y)));
        break;
    }
    case SDL_MOUSEWHEEL: {
        PlatformWindow* window = windowOf(event.wheel.windowID);
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches == 0)
            break;
        int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
        post(window, WM_MOUSEWHEEL, makeWParam(0, static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))), 0);
        break;
    }
    default:
        break;
    }
}

SdlPlatform::SdlPlatform() : state(std::make_unique<State>())
{
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
        std::fprintf(stderr, "penumbrix: SDL: %s\n", SDL_GetError());
}

SdlPlatform::~SdlPlatform()
{
    for (PlatformContext* context : state->contexts) {
        SDL_GL_DeleteContext(context->gl);
        delete context;
    }
    for (PlatformWindow* window : state->windows) {
        if (window->sdl)
            SDL_DestroyWindow(window->sdl);
        delete window;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_Quit();
}

InstanceHandle SdlPlatform::moduleInstance()
{
    return &moduleToken;
}

bool SdlPlatform::registerClass(const WindowClass& windowClass)
{
    if (windowClass.size != WINDOW_CLASS_RECORD_SIZE || !windowClass.procedure || !windowClass.className)
        return false;
    if (state->findClass(windowClass.className))
        return false;
    if (!state->startVideo())
        return false;
    state->classes.push_back(RegisteredClass{windowClass.className, windowClass.procedure, windowClass.instance});
    return true;
}

bool SdlPlatform::unregisterClass(const char* className, InstanceHandle)
{
    RegisteredClass* registered = state->findClass(className);
    if (!registered)
        return false;
    for (PlatformWindow* window : state->windows) {
        if (window->className == registered->name)
            return false;
    }
    state->classes.erase(state->classes.begin() + (registered - state->classes.data()));
    return true;
}

std::int32_t SdlPlatform::changeDisplaySettings(const DisplayMode* mode, std::uint32_t flags)
{
    if (!mode) {
        if (flags != 0)
            return DISP_CHANGE_BADFLAGS;
        for (PlatformWindow* window : state->windows) {
            if (window->sdl && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN))
                SDL_SetWindowFullscreen(window->sdl, 0);
        }
        state->fullscreenModeSet = false;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if ((flags & ~CDS_FULLSCREEN) != 0)
        return DISP_CHANGE_BADFLAGS;
    if (mode->size != DISPLAY_MODE_RECORD_SIZE)
        return DISP_CHANGE_BADPARAM;
    if (!state->startVideo())
        return DISP_CHANGE_FAILED;
    int count = SDL_GetNumDisplayModes(0);
    if (count < 0)
        return DISP_CHANGE_FAILED;
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode listed{};
        if (SDL_GetDisplayMode(0, i, &listed) != 0)
            continue;
        if ((mode->fields & DM_PELSWIDTH) && static_cast<std::uint32_t>(listed.w) != mode->width)
            continue;
        if ((mode->fields & DM_PELSHEIGHT) && static_cast<std::uint32_t>(listed.h) != mode->height)
            continue;
        if ((mode->fields & DM_BITSPERPEL) && !depthFits(listed.format, mode->bitsPerPixel))
            continue;
        state->fullscreenMode = listed;
        state->fullscreenModeSet = true;
        return DISP_CHANGE_SUCCESSFUL;
    }
    tellModeRefused(*mode, 0);
    return DISP_CHANGE_BADMODE;
}

bool SdlPlatform::adjustWindowRect(Rect&, std::uint32_t, bool, std::uint32_t)
{
    return true;
}

WindowHandle SdlPlatform::createWindow(std::uint32_t, const char* className, const char* title,
                                       std::uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                                       InstanceHandle)
{
    RegisteredClass* registered = state->findClass(className);
    if (!registered || parent || !state->startVideo())
        return nullptr;
    if (width > LARGEST_WINDOW_SIDE || height > LARGEST_WINDOW_SIDE) {
        std::fprintf(stderr, "penumbrix: no window of %dx%d: at most %d pixels on a side\n", width, height,
                     LARGEST_WINDOW_SIDE);
        return nullptr;
    }
    auto* window = new PlatformWindow;
    window->className = registered->name;
    window->procedure = registered->procedure;
    window->title = utf8FromWindows1250(title ? title : "");
    window->style = style;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    state->windows.push_back(window);
    return window;
}

bool SdlPlatform::destroyWindow(WindowHandle window)
{
    if (!state->known(window))
        return false;
    if (window->sdl)
        SDL_DestroyWindow(window->sdl);
    state->windows.erase(std::find(state->windows.begin(), state->windows.end(), window));
    std::erase_if(state->queue, [window](const Message& m) { return m.window == window; });
    delete window;
    return true;
}

bool SdlPlatform::showWindow(WindowHandle window)
{
    if (!state->known(window) || !window->sdl)
        return false;
    SDL_ClearError();
    SDL_ShowWindow(window->sdl);
    if (!window->fullscreen)
        return true;
    if (window->fullscreenRefused)
        return false;
    // SDL does not say when the display refuses the mode; the display's mode tells.
    SDL_DisplayMode current{};
    int display = SDL_GetWindowDisplayIndex(window->sdl);
    bool taken = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) && display >= 0 &&
                 SDL_GetCurrentDisplayMode(display, &current) == 0 && current.w == state->fullscreenMode.w &&
                 current.h == state->fullscreenMode.h;
    if (!taken)
        std::fprintf(stderr, "penumbrix: the display did not take the fullscreen mode %dx%d: %s\n",
                     state->fullscreenMode.w, state->fullscreenMode.h, SDL_GetError());
    return taken;
}

void SdlPlatform::setForegroundWindow(WindowHandle window)
{
    if (state->known(window) && window->sdl)
        SDL_RaiseWindow(window->sdl);
}

void SdlPlatform::setFocus(WindowHandle window)
{
    if (state->known(window) && window->sdl)
        SDL_SetWindowInputFocus(window->sdl);
}

WindowHandle SdlPlatform::getFocus()
{
    if (!state->videoStarted)
        return nullptr;
    SDL_Window* focused = SDL_GetKeyboardFocus();
    return focused ? state->windowOf(SDL_GetWindowID(focused)) : nullptr;
}

bool SdlPlatform::clientToScreen(WindowHandle window, Point& point)
{
    if (!state->known(window) || !window->sdl)
        return false;
    // SDL places a window by its client area.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    point.x += x;
    point.y += y;
    return true;
}

bool SdlPlatform::getClientRect(WindowHandle window, Rect& rect)
{
    if (!state->known(window))
        return false;
    int width = 0, height = 0;
    state->clientSize(window, width, height);
    rect = Rect{0, 0, width, height};
    return true;
}

DeviceContext SdlPlatform::getDC(WindowHandle window)
{
    if (!state->known(window))
        return nullptr;
    window->deviceContextTaken = true;
    return window;
}

bool SdlPlatform::releaseDC(WindowHandle window, DeviceContext dc)
{
    if (!state->known(window) || dc != window || !window->deviceContextTaken)
        return false;
    window->deviceContextTaken = false;
    return true;
}

int SdlPlatform::choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request)
{
    if (!state->known(dc) || request.size != PIXEL_FORMAT_RECORD_SIZE)
        return 0;
    if (!(request.flags & PFD_SUPPORT_OPENGL) || !(request.flags & PFD_DRAW_TO_WINDOW))
        return 0;
    if (request.pixelType != PFD_TYPE_RGBA)
        return 0;
    return 1;
}

bool SdlPlatform::setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request)
{
    if (!state->known(dc) || dc->sdl || format != 1)
        return false;
    int channel = request.colorBits > 16 ? 8 : (request.colorBits > 8 ? 5 : 3);
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, request.colorBits == 16 ? 6 : channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request.flags & PFD_DOUBLEBUFFER) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    bool popup = (dc->style & WS_POPUP) != 0;
    flags |= popup ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
    SDL_Window* sdl = SDL_CreateWindow(dc->title.c_str(), dc->x, dc->y, std::max(dc->width, 1),
                                       std::max(dc->height, 1), flags);
    if (!sdl) {
        std::fprintf(stderr, "penumbrix: no window with this pixel format: %s\n", SDL_GetError());
        return false;
    }
    // SDL changes the display mode only when the window appears (showWindow checks it).
    dc->fullscreen = popup && state->fullscreenModeSet;
    if (dc->fullscreen && (SDL_SetWindowDisplayMode(sdl, &state->fullscreenMode) != 0 ||
                           SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0)) {
        std::fprintf(stderr, "penumbrix: no fullscreen window in the mode %dx%d: %s\n", state->fullscreenMode.w,
                     state->fullscreenMode.h, SDL_GetError());
        dc->fullscreenRefused = true;
    }
    dc->sdl = sdl;
    return true;
}

bool SdlPlatform::swapBuffers(DeviceContext dc)
{
    if (!state->known(dc) || !dc->sdl)
        return false;
    SDL_GL_SwapWindow(dc->sdl);
    return true;
}

RenderingContext SdlPlatform::createContext(DeviceContext dc)
{
    if (!state->known(dc) || !dc->sdl)
        return nullptr;
    // SDL makes a new context current; the program expects that only of makeCurrent.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext gl = SDL_GL_CreateContext(dc->sdl);
    if (!gl) {
        std::fprintf(stderr, "penumbrix: no OpenGL context: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(previousWindow, previous);
    auto* context = new PlatformContext{gl};
    state->contexts.push_back(context);
    return context;
}

bool SdlPlatform::makeCurrent(DeviceContext dc, RenderingContext context)
{
    if (!dc && !context)
        return SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr) == 0;
    if (!state->known(dc) || !dc->sdl || !state->known(context))
        return false;
    return SDL_GL_MakeCurrent(dc->sdl, context->gl) == 0;
}

bool SdlPlatform::deleteContext(RenderingContext context)
{
    if (!state->known(context))
        return false;
    SDL_GL_DeleteContext(context->gl);
    state->contexts.erase(std::find(state->contexts.begin(), state->contexts.end(), context));
    delete context;
    return true;
}

void* SdlPlatform::getProcAddress(const char* name)
{
    return name ? SDL_GL_GetProcAddress(name) : nullptr;
}

bool SdlPlatform::peekMessage(Message& message)
{
    state->postSessionEnd();
    if (state->queue.empty() && state->videoStarted)
        state->takeEvents();
    if (!state->queue.empty()) {
        message = state->queue.front();
        state->queue.pop_front();
        return true;
    }
    if (state->quitPosted) {
        state->quitPosted = false;
        message = Message{nullptr, WM_QUIT, static_cast<WParam>(state->quitCode), 0};
        return true;
    }
    return false;
}

bool SdlPlatform::waitMessage()
{
    state->postSessionEnd();
    if (state->messageWaiting())
        return true;
    if (!state->videoStarted)
        return false;
    // Events that become no message (the pointer moving over the window, say) wait on.
    while (!state->messageWaiting()) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            return false;
        state->translate(event);
        state->takeEvents();
        state->postSessionEnd();
    }
    return true;
}

LResult SdlPlatform::dispatchMessage(const Message& message)
{
    if (!state->known(message.window) || !message.window->procedure)
        return 0;
    return message.window->procedure(message.window, message.message, message.wParam, message.lParam);
}

void SdlPlatform::postQuitMessage(int exitCode)
{
    state->quitPosted = true;
    state->quitCode = exitCode;
}

LResult SdlPlatform::defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam)
{
    if (!state->known(window) || !window->procedure)
        return 0;
    bool altHeld = (static_cast<std::uint32_t>(lParam) & (1u << 29)) != 0;
    if (message == WM_SYSKEYDOWN && wParam == VK_F4 && altHeld)
        return window->procedure(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        return window->procedure(window, WM_CLOSE, 0, 0);
    return 0;
}

int SdlPlatform::messageBox(WindowHandle owner, const MessageText& text, const MessageText& caption,
                            std::uint32_t type)
{
    const std::string& utf8Text = text.utf8();
    const std::string& utf8Caption = caption.utf8();
    std::string line = utf8Caption + ": " + utf8Text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);

    bool yesNo = (type & MB_BUTTON_MASK) == MB_YESNO;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    switch (type & MB_ICON_MASK) {
    case MB_ICONERROR:
        flags = SDL_MESSAGEBOX_ERROR;
        break;
    case MB_ICONWARNING:
        flags = SDL_MESSAGEBOX_WARNING;
        break;
    default:
        break;
    }
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = (state->known(owner) && owner->sdl) ? owner->sdl : nullptr;
    data.title = utf8Caption.c_str();
    data.message = utf8Text.c_str();
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? yesNoButtons : okButton;
    // The program waits inside the box until it is answered; when the session
    // asks it to end meanwhile (or has asked already), the box is closed and
    // the program ends here, with the display's own mode back.
    const bool xServerBefore = xServerAnswers();
    messageBoxOpens();
    int answer = 0;
    int shown = sessionEndRequested() ? -1 : SDL_ShowMessageBox(&data, &answer);
    messageBoxCloses();
    if (sessionEndRequested()) {
        changeDisplaySettings(nullptr, 0);
        std::exit(0);
    }
    // The X server went away while the box was open. The box's own process
    // has ended as the X library ends a program then, with the library's line
    // and exit code 1; the program ends the same way, at once, as it does
    // when that happens with no box open, instead of going on without a
    // display (to the next file's box, or to SDL's drivers that show nothing)
    // and giving the line again.
    if (shown != 0 && xServerBefore && !xServerAnswers()) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
    if (shown != 0 || answer <= 0)
        return yesNo ? IDNO : IDOK;
    return answer;
}

bool SdlPlatform::getCursorPos(Point& point)
{
    if (!state->videoStarted)
        return false;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    point = Point{x, y};
    return true;
}

bool SdlPlatform::setCursorPos(int x, int y)
{
    if (!state->videoStarted)
        return false;
    return SDL_WarpMouseGlobal(x, y) == 0;
}

int SdlPlatform::showCursor(bool show)
{
    state->cursorCount += show ? 1 : -1;
    if (state->videoStarted)
        SDL_ShowCursor(state->cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return state->cursorCount;
}

bool SdlPlatform::queryPerformanceFrequency(std::int64_t& frequency)
{
    Uint64 ticks = SDL_GetPerformanceFrequency();
    frequency = static_cast<std::int64_t>(ticks);
    return ticks != 0;
}

bool SdlPlatform::queryPerformanceCounter(std::int64_t& count)
{
    count = static_cast<std::int64_t>(SDL_GetPerformanceCounter());
    return true;
}

std::uint32_t SdlPlatform::timeGetTime()
{
    return SDL_GetTicks();
}
