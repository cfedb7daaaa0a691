/*
 * Defines the shared handles, initially null, and the pixel format request.
 */
#include "state/window_handles.h"

InstanceHandle instance = nullptr;
WindowHandle window = nullptr;
DeviceContext deviceContext = nullptr;
RenderingContext renderingContext = nullptr;
PixelFormatRequest pixelFormat;
