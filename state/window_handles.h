// The handles of the program's one window and its OpenGL context. They live
// apart from the code that makes them, so that code which only needs the main
// window (as the owner of a message box, or for its client size) does not
// pull in the making of windows and scenes.
#pragma once

#include "platform/platform.h"

extern InstanceHandle instance;
extern WindowHandle window;
extern DeviceContext deviceContext;
extern RenderingContext renderingContext;

// The pixel format asked for; filled by the first createGLWindow and reused
// by every later one.
extern PixelFormatRequest pixelFormat;
