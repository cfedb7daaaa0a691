/*
 * Acts on the X server over a connection of its own, so the program under test sees its requests
 * as coming from another client. Check open() first: the other methods use the display without a
 * test for null. Both end in XSync, so the server has handled their requests when they return.
 */
#include "tests/support/desktop.h"

#include <cstdlib>

#include <X11/Xlib.h>

struct DesktopConnection {
    Display* display = nullptr;
    Window other = 0;  // made by the first focusOtherWindow
};

Desktop::Desktop() : connection(std::make_unique<DesktopConnection>())
{
    connection->display = XOpenDisplay(nullptr);
}

Desktop::~Desktop()
{
    // Closing the connection also destroys the window that focusOtherWindow made.
    if (connection->display)
        XCloseDisplay(connection->display);
}

bool Desktop::open() const
{
    return connection->display != nullptr;
}

void Desktop::focusOtherWindow(int x, int y)
{
    Display* display = connection->display;
    // Later calls reuse the first window, so their x and y have no effect.
    if (!connection->other) {
        connection->other = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 40, 30, 0, 0, 0);
        // Only a viewable window takes the focus.
        XSelectInput(display, connection->other, StructureNotifyMask);
        XMapWindow(display, connection->other);
        XEvent event;
        do
            XNextEvent(display, &event);
        while (event.type != MapNotify);
    }
    XSetInputFocus(display, connection->other, RevertToParent, CurrentTime);
    XSync(display, False);
}

void Desktop::clickCloseBox(const std::string& windowId)
{
    Display* display = connection->display;
    // Base 0 takes decimal as well as 0x-prefixed ids.
    const Window target = static_cast<Window>(std::strtoul(windowId.c_str(), nullptr, 0));
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means that the data is read as longs.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window.
    XSendEvent(display, target, False, NoEventMask, &event);
    XSync(display, False);
}
