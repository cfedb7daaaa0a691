// How the program's window operations map onto a web page (Emscripten's HTML5
// API, and platform/web_platform.js for what that API lacks):
//
// - The program's loop stays as it is: it blocks in its message calls, in its
//   message boxes and when it presents a frame, as on the desktop, and the
//   build turns those blocking calls into returns to the browser with
//   Asyncify. The other way, the loop turned into a callback that the browser
//   calls each frame, would not do: the program asks its questions from deep
//   inside the making of its window and scene (a refused texture shows a box
//   and the load goes on; a refused fullscreen mode asks whether to go on in a
//   window), and each such place would have to become a state of a machine
//   that returns to the browser and comes back. With Asyncify the shell,
//   scene and loaders stay the desktop's code. The price is a larger and
//   somewhat slower program, since every function from which a box can be
//   reached can be unwound and wound again.
// - The program goes back to the browser at three places only: swapBuffers
//   (until the browser's next frame, so that the frame is shown: a WebGL
//   canvas shows what was drawn when the script returns), waitMessage (until
//   an event comes) and messageBox (until the dialog is answered). The page's
//   events are taken only then and queued as window messages, so that, as on
//   the desktop, nothing changes the key state while a frame runs.
// - A window is a canvas of the page, made when its pixel format is set (a
//   WebGL context's depth and stencil are chosen when it is made, as X11
//   chooses a visual with the window) and hidden until shown; destroying the
//   window removes the canvas, so a window made again (F1) starts with a new
//   context and nothing of the old one. A windowed canvas is the window's
//   size in CSS pixels with a drawing buffer of that size in device pixels.
// - Fullscreen: the browser cannot change the display's mode, so a mode is
//   any size; the popup window made after it is a canvas of exactly that
//   many pixels, which the Fullscreen API then spreads over the screen,
//   keeping its shape, as a display in that mode would show it. The request
//   is made when the window is shown and waits for the browser's answer;
//   showWindow is false when the browser refuses (no user gesture, a frame
//   that may not go fullscreen), and the program then offers a window as it
//   does for a display that refuses the mode.
// - Keys are taken from the whole page by KeyboardEvent.code (the place) and
//   .key (what the layout gives), made into virtual-key codes as on the
//   desktop (platform/web_key_translation.h); a key's release carries the
//   code its press had. Keys with Alt held, and F10, are system keys. The
//   browser's own use of each key the program knows is prevented.
// - The cursor: the browser does not let a page move the pointer, so the
//   program's cursor position is one of its own. While the cursor is shown it
//   is where the pointer is; while hidden, the mouse's movement moves it and
//   setCursorPos puts it anywhere, which is all that the camera's mouse look
//   and drag measure. A hidden cursor with no button down ("q3" mode) asks for
//   Pointer Lock, so that the mouse turns the view however far it goes; with
//   a button down (a "3ds" drag) the cursor is only hidden, since the page
//   gets the movement of a held button anyway. Where the browser refuses the
//   lock without a user gesture, it is asked again at the next click or key.
//   A user who takes the pointer back (Esc) leaves the canvas without the
//   keyboard focus in the program's eyes, as another window would have it,
//   until the next click on the canvas.
// - The page losing the focus releases every held key and button, as the
//   desktop does; a hidden page is a minimised window.
// - Message boxes are the page's dialogs (Module.showMessageBox); the line
//   "caption: text" also goes to standard error, as on the desktop. While one
//   is open the canvas takes no input, and held keys are released, since the
//   box has the keyboard.
// - Files that the program writes into its working folder (F12's
//   screenshots) are offered by the page as downloads once the frame that
//   wrote them is shown.
#include "platform/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "platform/web_key_translation.h"

// platform/web_platform.js
extern "C" {
void web_platform_start();
void web_platform_stop();
int web_create_canvas(int cssWidth, int cssHeight, int bufferWidth, int bufferHeight, int fullscreen);
void web_show_canvas();
void web_remove_canvas();
void web_focus_canvas();
void web_canvas_rect(double* rect);
int web_fullscreen_enabled();
int web_enter_fullscreen(char* refusal, int refusalSize);
void web_leave_fullscreen();
void web_swap();
void web_wait();
void web_wake();
int web_message_box(const char* caption, const char* text, int yesNo, int icon);
void web_hold_pointer(int hold);
int web_pointer_given_back();
void web_hide_cursor(int hidden);
int web_page_has_focus();
double web_device_pixel_ratio();
}

struct PlatformWindow {
    std::string className;
    WindowProcedure procedure = nullptr;
    std::uint32_t style = 0;
    int width = 0, height = 0;       // client size asked for, in CSS pixels
    int bufferWidth = 0, bufferHeight = 0;  // the canvas's drawing buffer
    bool canvas = false;             // made by setPixelFormat
    bool fullscreen = false;         // made to take the accepted fullscreen mode
    bool shown = false;
    bool deviceContextTaken = false;
    bool depth = false, stencil = false;
};

struct PlatformContext {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
};

namespace {

struct RegisteredClass {
    std::string name;
    WindowProcedure procedure = nullptr;
};

int moduleToken;

// Larger drawing buffers than this the browsers do not make.
constexpr int LARGEST_WINDOW_SIDE = 16384;
// A canvas holds 8 bits a channel, 32 with the padding byte.
constexpr std::uint32_t CANVAS_COLOUR_BITS = 32;

constexpr const char* CANVAS = "#canvas";

// The browser's wheel movement that makes one notch: Chrome's pixels per
// notch, and the lines or pages of browsers that count in those.
constexpr double PIXELS_PER_NOTCH = 100.0;
constexpr double LINES_PER_NOTCH = 3.0;

constexpr int MESSAGE_ICON_ERROR = 1;
constexpr int MESSAGE_ICON_WARNING = 2;
constexpr int MESSAGE_ICON_QUESTION = 3;
constexpr int MESSAGE_ICON_INFORMATION = 4;

LParam keyLParam(bool down, bool repeat, bool alt)
{
    std::uint32_t bits = 1u;
    if (alt)
        bits |= 1u << 29;
    if (!down)
        bits |= (1u << 30) | (1u << 31);
    else if (repeat)
        bits |= 1u << 30;
    return static_cast<LParam>(bits);
}

}  // namespace

struct WebPlatform::State {
    WebGLVersion version = WebGLVersion::WebGL2;
    std::vector<RegisteredClass> classes;
    std::vector<PlatformWindow*> windows;
    std::vector<PlatformContext*> contexts;
    bool fullscreenModeSet = false;
    int fullscreenWidth = 0, fullscreenHeight = 0;
    std::deque<Message> queue;
    bool quitPosted = false;
    int quitCode = 0;
    int cursorCount = 0;
    bool cursorHidden = false;
    Point cursor;               // the program's cursor, in page pixels
    bool pageFocused = true;
    bool pageHidden = false;
    bool boxOpen = false;
    std::map<std::string, std::uint8_t> pressed;  // key place -> code its press gave
    std::uint32_t buttonsDown = 0;                // bit per browser button held since a press on the canvas
    double wheelCarry = 0.0;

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

    // The window that has the canvas, which takes the page's input.
    PlatformWindow* mainWindow()
    {
        for (PlatformWindow* w : windows) {
            if (w->canvas)
                return w;
        }
        return nullptr;
    }

    void post(std::uint32_t message, WParam wParam, LParam lParam)
    {
        if (PlatformWindow* window = mainWindow()) {
            queue.push_back(Message{window, message, wParam, lParam});
            web_wake();
        }
    }

    void postSize(PlatformWindow* window)
    {
        queue.push_back(Message{window, WM_SIZE, pageHidden ? 1u : 0u,
                                makeLParam(static_cast<std::uint16_t>(window->bufferWidth),
                                           static_cast<std::uint16_t>(window->bufferHeight))});
        web_wake();
    }

    void postActivate(std::uint16_t code)
    {
        post(WM_ACTIVATE, makeWParam(code, pageHidden ? 1 : 0), 0);
    }

    // Every held key and button goes up, as when another window takes the keyboard.
    void releaseEverything()
    {
        for (const auto& [code, key] : pressed) {
            const bool system = key == VK_MENU || key == VK_F10;
            post(system ? WM_SYSKEYUP : WM_KEYUP, key, keyLParam(false, false, key == VK_MENU));
        }
        pressed.clear();
        releaseButtons();
    }

    void releaseButtons()
    {
        for (unsigned short button = 0; button < 3; ++button) {
            if (buttonsDown & (1u << button))
                postButton(button, false, 0, 0);
        }
        buttonsDown = 0;
    }

    void postButton(unsigned short button, bool down, int x, int y)
    {
        std::uint32_t message = 0;
        if (button == 0)
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (button == 1)
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        else if (button == 2)
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (message)
            post(message, 0, makeLParam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)));
    }

    // A point of the canvas's CSS box, in drawing-buffer pixels: the buffer
    // is spread over the box keeping its shape, centred (fullscreen), or
    // fills it (a window).
    Point canvasPoint(PlatformWindow* window, double cssX, double cssY)
    {
        double rect[4] = {};
        web_canvas_rect(rect);
        const double boxWidth = rect[2], boxHeight = rect[3];
        if (boxWidth <= 0 || boxHeight <= 0 || window->bufferWidth <= 0 || window->bufferHeight <= 0)
            return Point{};
        const double scale = std::min(boxWidth / window->bufferWidth, boxHeight / window->bufferHeight);
        const double left = (boxWidth - window->bufferWidth * scale) / 2;
        const double top = (boxHeight - window->bufferHeight * scale) / 2;
        const int x = static_cast<int>(std::floor((cssX - left) / scale));
        const int y = static_cast<int>(std::floor((cssY - top) / scale));
        return Point{std::clamp(x, 0, window->bufferWidth - 1), std::clamp(y, 0, window->bufferHeight - 1)};
    }

    void cursorVisibility()
    {
        const bool hidden = cursorCount < 0;
        if (hidden == cursorHidden)
            return;
        cursorHidden = hidden;
        if (hidden && buttonsDown == 0) {
            web_hold_pointer(1);
        } else {
            web_hold_pointer(0);
        }
        web_hide_cursor(hidden ? 1 : 0);
    }

    bool messageWaiting() const { return !queue.empty() || quitPosted; }

    void registerCanvasEvents(bool on);
};

namespace {

WebPlatform::State* of(void* userData)
{
    return static_cast<WebPlatform::State*>(userData);
}

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* userData)
{
    WebPlatform::State* state = of(userData);
    if (state->boxOpen || !state->mainWindow())
        return EM_FALSE;
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    const std::string code = event->code;
    std::uint8_t key = 0;
    if (down) {
        key = virtualKeyOfBrowserKey(code, event->key);
        if (key == 0)
            return EM_FALSE;
        state->pressed[code] = key;
    } else {
        auto held = state->pressed.find(code);
        if (held == state->pressed.end())
            return virtualKeyOfBrowserKey(code, event->key) != 0 ? EM_TRUE : EM_FALSE;
        key = held->second;
        state->pressed.erase(held);
    }
    const bool alt = event->altKey || key == VK_MENU;
    const bool system = alt || key == VK_F10;
    const std::uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    state->post(message, key, keyLParam(down, event->repeat, alt));
    return EM_TRUE;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* event, void* userData)
{
    WebPlatform::State* state = of(userData);
    PlatformWindow* window = state->mainWindow();
    if (state->boxOpen || !window || event->button > 2)
        return EM_FALSE;
    state->buttonsDown |= 1u << event->button;
    const Point at = state->canvasPoint(window, event->targetX, event->targetY);
    state->postButton(event->button, true, at.x, at.y);
    web_focus_canvas();
    return EM_TRUE;
}

EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* event, void* userData)
{
    WebPlatform::State* state = of(userData);
    PlatformWindow* window = state->mainWindow();
    if (!window || event->button > 2 || !(state->buttonsDown & (1u << event->button)))
        return EM_FALSE;
    state->buttonsDown &= ~(1u << event->button);
    double rect[4] = {};
    web_canvas_rect(rect);
    const Point at = state->canvasPoint(window, event->clientX - rect[0], event->clientY - rect[1]);
    state->postButton(event->button, false, at.x, at.y);
    return EM_TRUE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* event, void* userData)
{
    WebPlatform::State* state = of(userData);
    if (state->cursorHidden) {
        state->cursor.x += static_cast<std::int32_t>(event->movementX);
        state->cursor.y += static_cast<std::int32_t>(event->movementY);
    } else {
        state->cursor = Point{static_cast<std::int32_t>(event->clientX), static_cast<std::int32_t>(event->clientY)};
    }
    return EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void* userData)
{
    WebPlatform::State* state = of(userData);
    if (state->boxOpen || !state->mainWindow())
        return EM_FALSE;
    double notches = 0;
    switch (event->deltaMode) {
    case DOM_DELTA_PIXEL:
        notches = event->deltaY / PIXELS_PER_NOTCH;
        break;
    case DOM_DELTA_LINE:
        notches = event->deltaY / LINES_PER_NOTCH;
        break;
    default:
        notches = event->deltaY;
        break;
    }
    // The browser's "down" is the wheel turned toward the user, a negative
    // delta on the desktop; each whole notch is a message of its own, and a
    // part of one waits for the rest.
    state->wheelCarry += notches;
    while (std::fabs(state->wheelCarry) >= 1.0) {
        const int toward = state->wheelCarry > 0 ? 1 : -1;
        state->wheelCarry -= toward;
        state->post(WM_MOUSEWHEEL,
                    makeWParam(0, static_cast<std::uint16_t>(static_cast<std::int16_t>(-toward * WHEEL_DELTA))), 0);
    }
    return EM_TRUE;
}

EM_BOOL onFocus(int eventType, const EmscriptenFocusEvent*, void* userData)
{
    WebPlatform::State* state = of(userData);
    const bool focused = eventType == EMSCRIPTEN_EVENT_FOCUS;
    if (focused == state->pageFocused)
        return EM_FALSE;
    state->pageFocused = focused;
    if (!focused)
        state->releaseEverything();
    state->postActivate(focused ? WA_ACTIVE : WA_INACTIVE);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData)
{
    WebPlatform::State* state = of(userData);
    const bool hidden = event->hidden != 0;
    if (hidden == state->pageHidden)
        return EM_FALSE;
    state->pageHidden = hidden;
    PlatformWindow* window = state->mainWindow();
    if (!window)
        return EM_FALSE;
    if (hidden) {
        state->releaseEverything();
        state->postSize(window);
        state->postActivate(WA_INACTIVE);
    } else {
        state->postActivate(WA_ACTIVE);
        state->postSize(window);
    }
    return EM_FALSE;
}

}  // namespace

void WebPlatform::State::registerCanvasEvents(bool on)
{
    emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, on ? onMouseDown : nullptr);
    emscripten_set_wheel_callback(CANVAS, this, EM_TRUE, on ? onWheel : nullptr);
}

WebPlatform::WebPlatform(WebGLVersion version) : state(std::make_unique<State>())
{
    state->version = version;
    web_platform_start();
    state->pageFocused = web_page_has_focus() != 0;
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        state->pageHidden = visibility.hidden != 0;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, state.get(), EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, state.get(), EM_TRUE, onKey);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, state.get(), EM_TRUE, onMouseUp);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, state.get(), EM_TRUE, onMouseMove);
    // Not in the capture phase, which would also see the focus go from one
    // element of the page to another; focus events do not bubble.
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, state.get(), EM_FALSE, onFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, state.get(), EM_FALSE, onFocus);
    emscripten_set_visibilitychange_callback(state.get(), EM_TRUE, onVisibility);
}

WebPlatform::~WebPlatform()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    for (PlatformContext* context : state->contexts) {
        emscripten_webgl_destroy_context(context->gl);
        delete context;
    }
    for (PlatformWindow* window : state->windows) {
        if (window->canvas) {
            state->registerCanvasEvents(false);
            web_remove_canvas();
        }
        delete window;
    }
    web_platform_stop();
}

InstanceHandle WebPlatform::moduleInstance()
{
    return &moduleToken;
}

bool WebPlatform::registerClass(const WindowClass& windowClass)
{
    if (windowClass.size != WINDOW_CLASS_RECORD_SIZE || !windowClass.procedure || !windowClass.className)
        return false;
    if (state->findClass(windowClass.className))
        return false;
    state->classes.push_back(RegisteredClass{windowClass.className, windowClass.procedure});
    return true;
}

bool WebPlatform::unregisterClass(const char* className, InstanceHandle)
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

std::int32_t WebPlatform::changeDisplaySettings(const DisplayMode* mode, std::uint32_t flags)
{
    if (!mode) {
        if (flags != 0)
            return DISP_CHANGE_BADFLAGS;
        web_leave_fullscreen();
        state->fullscreenModeSet = false;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if ((flags & ~CDS_FULLSCREEN) != 0)
        return DISP_CHANGE_BADFLAGS;
    if (mode->size != DISPLAY_MODE_RECORD_SIZE)
        return DISP_CHANGE_BADPARAM;
    if (!web_fullscreen_enabled()) {
        std::fprintf(stderr, "penumbrix: this page may not go fullscreen (the browser, or the page that holds it, "
                             "does not let it)\n");
        std::fflush(stderr);
        return DISP_CHANGE_FAILED;
    }
    const int width = (mode->fields & DM_PELSWIDTH) ? static_cast<int>(mode->width) : 0;
    const int height = (mode->fields & DM_PELSHEIGHT) ? static_cast<int>(mode->height) : 0;
    const bool depthFits = !(mode->fields & DM_BITSPERPEL) || mode->bitsPerPixel <= CANVAS_COLOUR_BITS;
    if (width <= 0 || height <= 0 || width > LARGEST_WINDOW_SIDE || height > LARGEST_WINDOW_SIDE || !depthFits) {
        std::fprintf(stderr,
                     "penumbrix: no fullscreen mode of %ux%u at %u colour bits: the browser offers any size up to "
                     "%dx%d, at up to %u colour bits\n",
                     mode->width, mode->height, mode->bitsPerPixel, LARGEST_WINDOW_SIDE, LARGEST_WINDOW_SIDE,
                     CANVAS_COLOUR_BITS);
        std::fflush(stderr);
        return DISP_CHANGE_BADMODE;
    }
    state->fullscreenModeSet = true;
    state->fullscreenWidth = width;
    state->fullscreenHeight = height;
    return DISP_CHANGE_SUCCESSFUL;
}

bool WebPlatform::adjustWindowRect(Rect&, std::uint32_t, bool, std::uint32_t)
{
    // A canvas has no frame: its outer size is its client size.
    return true;
}

WindowHandle WebPlatform::createWindow(std::uint32_t, const char* className, const char*, std::uint32_t style, int,
                                       int, int width, int height, WindowHandle parent, InstanceHandle)
{
    RegisteredClass* registered = state->findClass(className);
    if (!registered || parent)
        return nullptr;
    if (width > LARGEST_WINDOW_SIDE || height > LARGEST_WINDOW_SIDE) {
        std::fprintf(stderr, "penumbrix: no window of %dx%d: at most %d pixels on a side\n", width, height,
                     LARGEST_WINDOW_SIDE);
        std::fflush(stderr);
        return nullptr;
    }
    auto* window = new PlatformWindow;
    window->className = registered->name;
    window->procedure = registered->procedure;
    window->style = style;
    window->width = std::max(width, 1);
    window->height = std::max(height, 1);
    state->windows.push_back(window);
    return window;
}

bool WebPlatform::destroyWindow(WindowHandle window)
{
    if (!state->known(window))
        return false;
    if (window->canvas) {
        state->registerCanvasEvents(false);
        web_remove_canvas();
        state->pressed.clear();
        state->buttonsDown = 0;
    }
    state->windows.erase(std::find(state->windows.begin(), state->windows.end(), window));
    std::erase_if(state->queue, [window](const Message& m) { return m.window == window; });
    delete window;
    return true;
}

bool WebPlatform::showWindow(WindowHandle window)
{
    if (!state->known(window) || !window->canvas)
        return false;
    web_show_canvas();
    window->shown = true;
    state->postSize(window);
    if (!window->fullscreen)
        return true;
    char refusal[256] = {};
    if (web_enter_fullscreen(refusal, sizeof refusal))
        return true;
    std::fprintf(stderr, "penumbrix: the browser did not take the fullscreen mode %dx%d: %s\n",
                 window->bufferWidth, window->bufferHeight, refusal);
    std::fflush(stderr);
    return false;
}

void WebPlatform::setForegroundWindow(WindowHandle)
{
    // A page cannot bring its browser window to the front.
}

void WebPlatform::setFocus(WindowHandle window)
{
    if (state->known(window) && window->canvas)
        web_focus_canvas();
}

WindowHandle WebPlatform::getFocus()
{
    if (!state->pageFocused || state->boxOpen || web_pointer_given_back())
        return nullptr;
    return state->mainWindow();
}

bool WebPlatform::getClientRect(WindowHandle window, Rect& rect)
{
    if (!state->known(window))
        return false;
    if (window->canvas)
        rect = Rect{0, 0, window->bufferWidth, window->bufferHeight};
    else
        rect = Rect{0, 0, window->width, window->height};
    return true;
}

bool WebPlatform::clientToScreen(WindowHandle window, Point& point)
{
    if (!state->known(window) || !window->canvas)
        return false;
    double rect[4] = {};
    web_canvas_rect(rect);
    point.x += static_cast<std::int32_t>(std::lround(rect[0]));
    point.y += static_cast<std::int32_t>(std::lround(rect[1]));
    return true;
}

DeviceContext WebPlatform::getDC(WindowHandle window)
{
    if (!state->known(window))
        return nullptr;
    window->deviceContextTaken = true;
    return window;
}

bool WebPlatform::releaseDC(WindowHandle window, DeviceContext dc)
{
    if (!state->known(window) || dc != window || !window->deviceContextTaken)
        return false;
    window->deviceContextTaken = false;
    return true;
}

int WebPlatform::choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request)
{
    if (!state->known(dc) || request.size != PIXEL_FORMAT_RECORD_SIZE)
        return 0;
    if (!(request.flags & PFD_SUPPORT_OPENGL) || !(request.flags & PFD_DRAW_TO_WINDOW))
        return 0;
    if (request.pixelType != PFD_TYPE_RGBA)
        return 0;
    return 1;
}

bool WebPlatform::setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request)
{
    if (!state->known(dc) || dc->canvas || format != 1)
        return false;
    if (state->mainWindow()) {
        std::fprintf(stderr, "penumbrix: the page shows one window at a time, and another window has it\n");
        std::fflush(stderr);
        return false;
    }
    dc->fullscreen = (dc->style & WS_POPUP) != 0 && state->fullscreenModeSet;
    int cssWidth = dc->width, cssHeight = dc->height;
    if (dc->fullscreen) {
        // The mode's pixels, spread over the screen when the window is shown.
        cssWidth = state->fullscreenWidth;
        cssHeight = state->fullscreenHeight;
        dc->bufferWidth = cssWidth;
        dc->bufferHeight = cssHeight;
    } else {
        const double ratio = std::max(web_device_pixel_ratio(), 1.0);
        dc->bufferWidth = std::min(static_cast<int>(std::lround(cssWidth * ratio)), LARGEST_WINDOW_SIDE);
        dc->bufferHeight = std::min(static_cast<int>(std::lround(cssHeight * ratio)), LARGEST_WINDOW_SIDE);
    }
    if (!web_create_canvas(cssWidth, cssHeight, dc->bufferWidth, dc->bufferHeight, dc->fullscreen ? 1 : 0)) {
        std::fprintf(stderr, "penumbrix: the page has no place for the program's canvas\n");
        std::fflush(stderr);
        return false;
    }
    web_hide_cursor(state->cursorHidden ? 1 : 0);
    dc->canvas = true;
    dc->depth = request.depthBits > 0;
    dc->stencil = request.stencilBits > 0;
    state->registerCanvasEvents(true);
    return true;
}

bool WebPlatform::swapBuffers(DeviceContext dc)
{
    if (!state->known(dc) || !dc->canvas)
        return false;
    web_swap();
    return true;
}

RenderingContext WebPlatform::createContext(DeviceContext dc)
{
    if (!state->known(dc) || !dc->canvas)
        return nullptr;
    // Making a context makes it current in Emscripten; the program expects that only of makeCurrent.
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE previous = emscripten_webgl_get_current_context();
    const std::intptr_t gl = createWebGLContext(CANVAS, state->version, dc->depth, dc->stencil);
    emscripten_webgl_make_context_current(previous);
    if (!gl)
        return nullptr;
    auto* context = new PlatformContext{static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(gl)};
    state->contexts.push_back(context);
    return context;
}

bool WebPlatform::makeCurrent(DeviceContext dc, RenderingContext context)
{
    if (!dc && !context)
        return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS;
    if (!state->known(dc) || !dc->canvas || !state->known(context))
        return false;
    return emscripten_webgl_make_context_current(context->gl) == EMSCRIPTEN_RESULT_SUCCESS;
}

bool WebPlatform::deleteContext(RenderingContext context)
{
    if (!state->known(context))
        return false;
    emscripten_webgl_destroy_context(context->gl);
    state->contexts.erase(std::find(state->contexts.begin(), state->contexts.end(), context));
    delete context;
    return true;
}

void* WebPlatform::getProcAddress(const char* name)
{
    return name ? emscripten_webgl_get_proc_address(name) : nullptr;
}

bool WebPlatform::peekMessage(Message& message)
{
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

bool WebPlatform::waitMessage()
{
    while (!state->messageWaiting())
        web_wait();
    return true;
}

LResult WebPlatform::dispatchMessage(const Message& message)
{
    if (!state->known(message.window) || !message.window->procedure)
        return 0;
    return message.window->procedure(message.window, message.message, message.wParam, message.lParam);
}

void WebPlatform::postQuitMessage(int exitCode)
{
    state->quitPosted = true;
    state->quitCode = exitCode;
}

LResult WebPlatform::defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam)
{
    if (!state->known(window) || !window->procedure)
        return 0;
    const bool altHeld = (static_cast<std::uint32_t>(lParam) & (1u << 29)) != 0;
    if (message == WM_SYSKEYDOWN && wParam == VK_F4 && altHeld)
        return window->procedure(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        return window->procedure(window, WM_CLOSE, 0, 0);
    return 0;
}

int WebPlatform::messageBox(WindowHandle, const MessageText& text, const MessageText& caption, std::uint32_t type)
{
    const std::string& utf8Text = text.utf8();
    const std::string& utf8Caption = caption.utf8();
    std::string line = utf8Caption + ": " + utf8Text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);

    const bool yesNo = (type & MB_BUTTON_MASK) == MB_YESNO;
    int icon = MESSAGE_ICON_INFORMATION;
    switch (type & MB_ICON_MASK) {
    case MB_ICONERROR:
        icon = MESSAGE_ICON_ERROR;
        break;
    case MB_ICONWARNING:
        icon = MESSAGE_ICON_WARNING;
        break;
    case MB_ICONQUESTION:
        icon = MESSAGE_ICON_QUESTION;
        break;
    default:
        break;
    }
    // The box has the keyboard: what was held goes up before it opens.
    state->releaseEverything();
    state->boxOpen = true;
    const int answer = web_message_box(utf8Caption.c_str(), utf8Text.c_str(), yesNo ? 1 : 0, icon);
    state->boxOpen = false;
    if (yesNo)
        return answer == IDYES ? IDYES : IDNO;
    return IDOK;
}

bool WebPlatform::getCursorPos(Point& point)
{
    point = state->cursor;
    return true;
}

bool WebPlatform::setCursorPos(int x, int y)
{
    // The pointer itself stays where the user has it; the program's cursor moves.
    state->cursor = Point{x, y};
    return true;
}

int WebPlatform::showCursor(bool show)
{
    state->cursorCount += show ? 1 : -1;
    state->cursorVisibility();
    return state->cursorCount;
}

bool WebPlatform::queryPerformanceFrequency(std::int64_t& frequency)
{
    frequency = 1000000;  // the counter counts microseconds
    return true;
}

bool WebPlatform::queryPerformanceCounter(std::int64_t& count)
{
    count = static_cast<std::int64_t>(emscripten_get_now() * 1000.0);
    return true;
}

std::uint32_t WebPlatform::timeGetTime()
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}
