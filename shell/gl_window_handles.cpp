// The window and context handles live apart from the code that makes them,
// so that code which only needs the main window (as the owner of a message
// box) does not pull in the making of windows and scenes.
#include "shell/gl_window.h"

InstanceHandle instance = nullptr;
WindowHandle window = nullptr;
DeviceContext deviceContext = nullptr;
RenderingContext renderingContext = nullptr;
PixelFormatRequest pixelFormat;
