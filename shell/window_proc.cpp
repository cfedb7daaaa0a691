#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "scene/scene.h"
#include "state/key_state.h"
#include "shell/win_main.h"

LResult windowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case WM_SIZE:
        if (scene)
            scene->resize(loWord(static_cast<std::uintptr_t>(lParam)), hiWord(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_ACTIVATE: {
        // Only minimising stops the drawing; a window that merely loses the focus goes on.
        const bool wasActive = active;
        active = hiWord(wParam) == 0;
        // Restored: the time spent minimised was no frame's, so the next
        // frame measures from now, and the light and the camera go on from
        // where they stood instead of jumping.
        if (active && !wasActive && scene)
            scene->timer.restart();
        return 0;
    }
    case WM_CLOSE:
        platform().postQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (wParam < 256)
            keyWentDown(static_cast<std::uint8_t>(wParam));
        return 0;
    case WM_KEYUP:
        // A key tapped since the last frame stays down for the next one.
        if (wParam < 256)
            keyWentUp(static_cast<std::uint8_t>(wParam));
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER)
            return 0;
        break;
    case WM_LBUTTONDOWN:
        KeyState[VK_LBUTTON] = 1;
        return 0;
    case WM_LBUTTONUP:
        KeyState[VK_LBUTTON] = 0;
        return 0;
    case WM_RBUTTONDOWN:
        KeyState[VK_RBUTTON] = 1;
        return 0;
    case WM_RBUTTONUP:
        KeyState[VK_RBUTTON] = 0;
        return 0;
    case WM_MOUSEWHEEL: {
        // One notch per message counts; several notches at once, or part of one, set nothing.
        int notches = static_cast<std::int16_t>(hiWord(wParam)) / WHEEL_DELTA;
        if (notches == 1)
            KeyState[WHEEL_UP_SLOT] = 1;
        else if (notches == -1)
            KeyState[WHEEL_DOWN_SLOT] = 1;
        break;
    }
    default:
        break;
    }
    return platform().defWindowProc(window, message, wParam, lParam);
}
