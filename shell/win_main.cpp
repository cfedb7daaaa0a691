#include "shell/win_main.h"

#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "scene/scene.h"
#include "shell/gl_window.h"
#include "state/key_state.h"
#include "state/settings.h"

bool active = true;
Scene* scene = nullptr;

namespace {

// Every failure to start or to rebuild ends with 1, so that a script or a
// launcher sees it; the user's own ending (Esc, the close box, a quit
// message, or No to going on in a window) with 0.
constexpr int EXIT_FAILURE_CODE = 1;

void destroyScene()
{
    delete scene;
    scene = nullptr;
}

// No window: the user said No to going on in a window (0), or a step failed
// and its box has told which (1).
int noWindowCode()
{
    return windowDeclined ? 0 : EXIT_FAILURE_CODE;
}

}  // namespace

int WinMain(InstanceHandle moduleInstance, InstanceHandle, char*, int)
{
    instance = moduleInstance;

    if (readSettings()) {
        int answer = settings.english
            ? platform().messageBox(nullptr, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                                    MB_YESNO | MB_ICONQUESTION)
            : platform().messageBox(nullptr, "Cela obrazovka?", "Nastavenie obrazovky (pocas behu pomocou F1)",
                                    MB_YESNO | MB_ICONQUESTION);
        settings.fullscreen = answer == IDYES;
    }

    if (!createGLWindow(WINDOW_TITLE, settings.width, settings.height, settings.colorBits, settings.fullscreen))
        return noWindowCode();

    int exitCode = 0;
    bool quitRequested = false;
    for (;;) {
        // Every waiting message is handled before the next frame.
        Message message;
        if (platform().peekMessage(message)) {
            if (message.message == WM_QUIT) {
                exitCode = static_cast<int>(message.wParam);
                break;
            }
            platform().dispatchMessage(message);
            continue;
        }

        if (active && scene)
            scene->frame();

        // Esc ends the program after this frame, which is never shown. A
        // minimised window has nothing new to show.
        if (KeyState[VK_ESCAPE])
            quitRequested = true;
        else if (active)
            platform().swapBuffers(deviceContext);

        if (KeyState[VK_F1]) {
            KeyState[VK_F1] = 0;
            destroyScene();
            killGLWindow();
            if (!createGLWindow(WINDOW_TITLE, settings.width, settings.height, settings.colorBits,
                                !settings.fullscreen))
                return noWindowCode();
        }

        // Keys tapped before this frame have been seen by it: their key-ups count now.
        releaseTappedKeys();

        if (quitRequested)
            break;

        // Minimised, the program sleeps until the next message (the window
        // restored, a key, the quit) instead of turning round at once; the
        // restore starts the frame timer afresh (window_proc.cpp).
        if (!active)
            platform().waitMessage();
    }

    destroyScene();
    killGLWindow();
    return exitCode;
}
