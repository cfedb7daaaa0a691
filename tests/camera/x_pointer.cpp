/*
 * Holds one X connection for the object's lifetime to read and move the pointer; open() must be
 * true before position() or moveTo(), which use the display unchecked.
 */
#include "tests/camera/x_pointer.h"

#include <X11/Xlib.h>

struct XServerConnection {
    Display* display = nullptr;
};

XServerPointer::XServerPointer() : connection(std::make_unique<XServerConnection>())
{
    connection->display = XOpenDisplay(nullptr);
}

XServerPointer::~XServerPointer()
{
    if (connection->display)
        XCloseDisplay(connection->display);
}

bool XServerPointer::open() const
{
    return connection->display != nullptr;
}

void XServerPointer::position(int& x, int& y) const
{
    x = y = -1;
    Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned int mask = 0;
    Display* display = connection->display;
    // False means the pointer is on another screen; x and y may then hold that screen's
    // coordinates, so both are reset.
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask))
        x = y = -1;
}

void XServerPointer::moveTo(int x, int y) const
{
    Display* display = connection->display;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    // Xlib buffers the warp; this sends it and waits until the server has processed it, keeping
    // queued events.
    XSync(display, False);
}
