// The program's shared state around a test that builds the shipped scene in
// its own window.
#pragma once

#include "platform/platform.h"

// No failure recorded, no key down, `handle` as the program's window and a
// windowed `width` x `height` in the settings.
void startSceneState(WindowHandle handle, int width, int height);
// No key down, the light turning as at a program's start, no window.
void endSceneState();
