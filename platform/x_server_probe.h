// Whether the X server is still there, asked on a connection of its own, so
// that the program's own connection learns nothing from the asking.
#pragma once

// True when the X server that DISPLAY names takes a connection now; false
// when it does not, or when no X display is named. The X library says
// nothing when it cannot connect.
bool xServerAnswers();
