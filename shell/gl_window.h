// The program's one window with its display mode, device context, pixel
// format and OpenGL rendering context. Making the window ends by building the
// scene, so a window exists only together with a working scene.
#pragma once

#include "state/window_handles.h"

constexpr const char* WINDOW_CLASS_NAME = "OpenGL";

// True when window, context and scene are ready. Sets `settings.fullscreen`
// to `fullscreenWanted`; falling back to a window clears it again.
bool createGLWindow(const char* title, int width, int height, int colorBits, bool fullscreenWanted);

// Set when the last createGLWindow returned false because the user, asked
// whether to go on in a window, said No: the program then ends as the user
// chose, not because something failed.
extern bool windowDeclined;

// Releases whatever exists of display mode, context, device context, window
// and window class.
void killGLWindow();
