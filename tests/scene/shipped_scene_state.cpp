/*
 * Resets globals that outlive a single test; the two functions are meant to bracket each one.
 */
#include "tests/scene/shipped_scene_state.h"

#include <cstring>

#include "scene/frame_state.h"
#include "state/key_state.h"
#include "state/scene_failed.h"
#include "state/settings.h"
#include "state/window_handles.h"

void startSceneState(WindowHandle handle, int width, int height)
{
    sceneFailed = false;
    std::memset(KeyState, 0, sizeof KeyState);
    window = handle;
    settings.fullscreen = false;
    settings.width = width;
    settings.height = height;
}

void endSceneState()
{
    std::memset(KeyState, 0, sizeof KeyState);
    // Restored here because startSceneState leaves it alone: a stopped light would carry over into
    // the next test.
    lightRotating = true;
    window = nullptr;
}
