/*
 * Tries a short-lived Xlib connection to learn whether the server answers.
 */
#include "platform/x_server_probe.h"

#include <X11/Xlib.h>

#include <cstdlib>

bool xServerAnswers()
{
    const char* name = std::getenv("DISPLAY");
    // Set but empty counts as unset.
    if (!name || !*name)
        return false;
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}
