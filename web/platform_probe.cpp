// The browser's platform alone, without the scene: a program that makes its
// window and WebGL context through platform/platform.h as the program does,
// runs the program's loop, and shows what it got.
//
// Each frame it clears the canvas to a colour chosen by the keys held: the
// lowest virtual-key code k held gives (k, 255 - k, 128), none gives
// (0, 0, 64), and the answer Yes to its box tints that green (0, 160, 0).
// It says on standard output, each as a line "probe: ...", what changed for
// a frame: the keys held, the mouse buttons, wheel notches, the mouse's turn
// or drag, the focus, the window's size and activation; and what it did:
// its data file, its context, a box's answer, a window made again, a file
// written; and its arguments, apart by '|'. It starts fullscreen when its
// data/init.txt says "fullscreen = y". Its keys:
//   V      the mouse held for looking ("q3") or free for dragging ("3ds"; at the start)
//   M      a Yes/No box; O an OK box with the program's own accented words
//   F1     the window made again, fullscreen or not
//   F12    a file written into the working folder
//   Esc    ends it after the frame, with exit code 0
#include <GLES2/gl2.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/virtual_keys.h"
#include "platform/web_platform.h"
#include "state/key_state.h"

namespace {

constexpr const char* CLASS_NAME = "OpenGL";
constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
constexpr std::uint8_t KEY_V = 'V';
constexpr std::uint8_t KEY_M = 'M';
constexpr std::uint8_t KEY_O = 'O';

InstanceHandle instance = nullptr;
WindowHandle window = nullptr;
DeviceContext deviceContext = nullptr;
RenderingContext renderingContext = nullptr;
bool fullscreen = false;
bool active = true;
bool answeredYes = false;

LResult probeWindowProc(WindowHandle handle, std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case WM_SIZE:
        std::printf("probe: size %u %u%s\n", loWord(static_cast<std::uintptr_t>(lParam)),
                    hiWord(static_cast<std::uintptr_t>(lParam)), wParam == 1 ? " minimised" : "");
        return 0;
    case WM_ACTIVATE:
        active = hiWord(wParam) == 0;
        std::printf("probe: activate %u%s\n", loWord(wParam), active ? "" : " minimised");
        return 0;
    case WM_CLOSE:
        platform().postQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        keyWentDown(static_cast<std::uint8_t>(wParam));
        return 0;
    case WM_KEYUP:
        keyWentUp(static_cast<std::uint8_t>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        std::printf("probe: system key %s %02X\n", message == WM_SYSKEYDOWN ? "down" : "up",
                    static_cast<unsigned>(wParam));
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        std::printf("probe: %s button down at %u %u\n", message == WM_LBUTTONDOWN ? "left" : "right",
                    loWord(static_cast<std::uintptr_t>(lParam)), hiWord(static_cast<std::uintptr_t>(lParam)));
        KeyState[message == WM_LBUTTONDOWN ? VK_LBUTTON : VK_RBUTTON] = 1;
        return 0;
    case WM_LBUTTONUP:
        KeyState[VK_LBUTTON] = 0;
        return 0;
    case WM_RBUTTONUP:
        KeyState[VK_RBUTTON] = 0;
        return 0;
    case WM_MOUSEWHEEL: {
        const int notches = static_cast<std::int16_t>(hiWord(wParam)) / WHEEL_DELTA;
        if (notches == 1)
            KeyState[WHEEL_UP_SLOT] = 1;
        else if (notches == -1)
            KeyState[WHEEL_DOWN_SLOT] = 1;
        break;
    }
    default:
        break;
    }
    return platform().defWindowProc(handle, message, wParam, lParam);
}

void killWindow()
{
    if (fullscreen)
        platform().changeDisplaySettings(nullptr, 0);
    if (renderingContext) {
        platform().makeCurrent(nullptr, nullptr);
        platform().deleteContext(renderingContext);
        renderingContext = nullptr;
    }
    if (deviceContext) {
        platform().releaseDC(window, deviceContext);
        deviceContext = nullptr;
    }
    if (window) {
        platform().destroyWindow(window);
        window = nullptr;
    }
    platform().unregisterClass(CLASS_NAME, instance);
}

// The steps of the program's own window making, told as they go.
bool makeWindow(bool fullscreenWanted)
{
    fullscreen = fullscreenWanted;
    WindowClass windowClass;
    windowClass.size = WINDOW_CLASS_RECORD_SIZE;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.procedure = probeWindowProc;
    windowClass.instance = instance;
    windowClass.className = CLASS_NAME;
    if (!platform().registerClass(windowClass)) {
        std::printf("probe: no window class\n");
        return false;
    }
    std::uint32_t style = WS_OVERLAPPEDWINDOW;
    if (fullscreen) {
        DisplayMode mode;
        mode.size = DISPLAY_MODE_RECORD_SIZE;
        mode.width = WIDTH;
        mode.height = HEIGHT;
        mode.bitsPerPixel = 32;
        mode.fields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        const std::int32_t result = platform().changeDisplaySettings(&mode, CDS_FULLSCREEN);
        std::printf("probe: display mode %dx%d %s\n", WIDTH, HEIGHT,
                    result == DISP_CHANGE_SUCCESSFUL ? "accepted" : "refused");
        if (result == DISP_CHANGE_SUCCESSFUL)
            style = WS_POPUP;
        else
            fullscreen = false;
    }
    window = platform().createWindow(WS_EX_APPWINDOW, CLASS_NAME, "Probe", style, 0, 0, WIDTH, HEIGHT, nullptr,
                                     instance);
    if (!window) {
        std::printf("probe: no window\n");
        return false;
    }
    PixelFormatRequest format;
    format.size = PIXEL_FORMAT_RECORD_SIZE;
    format.version = 1;
    format.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.pixelType = PFD_TYPE_RGBA;
    format.colorBits = 32;
    format.depthBits = 24;
    format.stencilBits = 8;
    deviceContext = platform().getDC(window);
    const int chosen = deviceContext ? platform().choosePixelFormat(deviceContext, format) : 0;
    if (!chosen || !platform().setPixelFormat(deviceContext, chosen, format)) {
        std::printf("probe: no pixel format\n");
        return false;
    }
    renderingContext = platform().createContext(deviceContext);
    if (!renderingContext || !platform().makeCurrent(deviceContext, renderingContext)) {
        std::printf("probe: no context\n");
        return false;
    }
    GLint stencil = 0, depth = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    std::printf("probe: context %s, %d depth bits, %d stencil bits\n",
                reinterpret_cast<const char*>(glGetString(GL_VERSION)), depth, stencil);
    const bool shown = platform().showWindow(window);
    platform().setForegroundWindow(window);
    platform().setFocus(window);
    Rect client;
    platform().getClientRect(window, client);
    std::printf("probe: window %dx%d %s%s\n", client.right, client.bottom, fullscreen ? "fullscreen" : "windowed",
                shown ? "" : " (the fullscreen request was refused)");
    return true;
}

// Says how long data/init.txt is; true when it asks for fullscreen at the
// start ("fullscreen = y" on a line of its own).
bool readDataFile()
{
    std::FILE* file = std::fopen("data/init.txt", "rb");
    if (!file) {
        std::printf("probe: data/init.txt cannot be read\n");
        return false;
    }
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    std::printf("probe: data/init.txt %zu bytes\n", text.size());
    return text.find("\nfullscreen = y\n") != std::string::npos || text.rfind("fullscreen = y\n", 0) == 0;
}

// The first free name of probe000.txt to probe999.txt, with text that names it.
void writeFile(unsigned frame)
{
    char name[16] = {};
    for (int n = 0; n < 1000; ++n) {
        std::snprintf(name, sizeof name, "probe%03d.txt", n);
        std::FILE* existing = std::fopen(name, "rb");
        if (!existing)
            break;
        std::fclose(existing);
    }
    std::FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::printf("probe: %s cannot be written\n", name);
        return;
    }
    const std::string text = std::string(name) + " written in frame " + std::to_string(frame) + "\n";
    std::fputs(text.c_str(), file);
    std::fclose(file);
    std::printf("probe: wrote %s %zu bytes\n", name, text.size());
}

// The mouse as the camera takes it: held at a point while looking, or
// anchored where a drag began; each frame the cursor's way from there is the
// turn, and the cursor goes back.
struct Mouse {
    bool looking = false;
    bool dragging = false;
    Point saved;
    Point anchor;

    void look()
    {
        platform().getCursorPos(saved);
        platform().showCursor(false);
        Rect client;
        platform().getClientRect(window, client);
        anchor = Point{client.right / 2, client.bottom / 2};
        platform().clientToScreen(window, anchor);
        platform().setCursorPos(anchor.x, anchor.y);
        looking = true;
    }

    void stopLooking()
    {
        platform().setCursorPos(saved.x, saved.y);
        platform().showCursor(true);
        looking = false;
    }

    void frame()
    {
        const bool buttons = KeyState[VK_LBUTTON] || KeyState[VK_RBUTTON];
        if (!looking && !dragging && buttons) {
            dragging = true;
            platform().getCursorPos(anchor);
            platform().showCursor(false);
            return;
        }
        if (dragging && !buttons) {
            dragging = false;
            platform().showCursor(true);
            return;
        }
        if (!looking && !dragging)
            return;
        Point cursor = anchor;
        platform().getCursorPos(cursor);
        if (cursor.x != anchor.x || cursor.y != anchor.y)
            std::printf("probe: %s %d %d\n", looking ? "turn" : "drag", cursor.x - anchor.x, cursor.y - anchor.y);
        platform().setCursorPos(anchor.x, anchor.y);
    }
};

std::string heldKeys()
{
    std::string keys;
    for (int key = 3; key < 256; ++key) {
        if (KeyState[key]) {
            char code[4];
            std::snprintf(code, sizeof code, " %02X", key);
            keys += code;
        }
    }
    return keys;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += std::string(i == 1 ? "" : "|") + argv[i];
    std::printf("probe: arguments %s\n", arguments.empty() ? "none" : arguments.c_str());
    WebPlatform web;
    setPlatform(&web);
    instance = web.moduleInstance();
    if (!makeWindow(readDataFile()))
        return 1;

    Mouse mouse;
    std::string lastKeys;
    bool lastLeft = false, lastRight = false;
    WindowHandle lastFocus = window;
    unsigned frame = 0;
    int exitCode = 0;
    bool quitRequested = false;
    for (;;) {
        Message message;
        if (platform().peekMessage(message)) {
            if (message.message == WM_QUIT) {
                exitCode = static_cast<int>(message.wParam);
                break;
            }
            platform().dispatchMessage(message);
            continue;
        }

        if (active) {
            ++frame;
            const std::string keys = heldKeys();
            if (keys != lastKeys)
                std::printf("probe: frame %u keys%s\n", frame, keys.empty() ? " none" : keys.c_str());
            lastKeys = keys;
            const bool left = KeyState[VK_LBUTTON], right = KeyState[VK_RBUTTON];
            if (left != lastLeft || right != lastRight)
                std::printf("probe: buttons%s%s\n", left ? " left" : "", right ? " right" : "");
            lastLeft = left;
            lastRight = right;
            if (platform().getFocus() != lastFocus) {
                lastFocus = platform().getFocus();
                std::printf("probe: focus %s\n", lastFocus ? "yes" : "no");
            }
            for (int slot : {WHEEL_UP_SLOT, WHEEL_DOWN_SLOT}) {
                if (KeyState[slot]) {
                    std::printf("probe: wheel %s\n", slot == WHEEL_UP_SLOT ? "up" : "down");
                    KeyState[slot] = 0;
                }
            }
            mouse.frame();

            if (KeyState[KEY_V]) {
                KeyState[KEY_V] = 0;
                if (mouse.looking)
                    mouse.stopLooking();
                else
                    mouse.look();
                std::printf("probe: mouse %s\n", mouse.looking ? "q3" : "3ds");
            }
            if (KeyState[KEY_M]) {
                KeyState[KEY_M] = 0;
                const int answer = platform().messageBox(window, "Would you like a green canvas?", "Probe",
                                                         MB_YESNO | MB_ICONQUESTION);
                answeredYes = answer == IDYES;
                std::printf("probe: answer %s\n", answer == IDYES ? "yes" : answer == IDNO ? "no" : "other");
            }
            if (KeyState[KEY_O]) {
                KeyState[KEY_O] = 0;
                const int answer = platform().messageBox(nullptr, MessageText("Nen\xE1jden\xFD s\xFA" "bor: ").path("data/\xC4\x8D.bmp"),
                                                         "Nen\xE1jden\xFD s\xFA" "bor", MB_OK | MB_ICONERROR);
                std::printf("probe: answer %s\n", answer == IDOK ? "ok" : "other");
            }
            if (KeyState[VK_F12]) {
                KeyState[VK_F12] = 0;
                writeFile(frame);
            }

            int lowest = 0;
            for (int key = 3; key < 256 && !lowest; ++key) {
                if (KeyState[key] && key != WHEEL_UP_SLOT && key != WHEEL_DOWN_SLOT)
                    lowest = key;
            }
            if (lowest)
                glClearColor(lowest / 255.0f, (255 - lowest) / 255.0f, 128 / 255.0f, 1.0f);
            else if (answeredYes)
                glClearColor(0.0f, 160 / 255.0f, 0.0f, 1.0f);
            else
                glClearColor(0.0f, 0.0f, 64 / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }

        if (KeyState[VK_ESCAPE])
            quitRequested = true;
        else if (active)
            platform().swapBuffers(deviceContext);

        if (KeyState[VK_F1]) {
            KeyState[VK_F1] = 0;
            const bool wasLooking = mouse.looking;
            if (wasLooking)
                mouse.stopLooking();
            killWindow();
            if (!makeWindow(!fullscreen))
                return 1;
            if (wasLooking)
                mouse.look();
        }
        releaseTappedKeys();
        if (quitRequested)
            break;
        if (!active)
            platform().waitMessage();
    }
    if (mouse.looking)
        mouse.stopLooking();
    killWindow();
    std::printf("probe: ended with exit code %d\n", exitCode);
    setPlatform(nullptr);
    return exitCode;
}
