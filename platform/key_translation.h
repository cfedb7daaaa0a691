// The one place where keys of the desktop become virtual-key codes.
#pragma once

#include <cstdint>

// The virtual-key code of an SDL scancode, or 0 for a key the program has no
// code for. Keys are taken by their place on the keyboard, so letters and
// digits do not move with the keyboard layout. With Num Lock off the keypad's
// digit keys act as the navigation keys printed on them.
std::uint8_t virtualKeyFromScancode(int scancode, bool numLock);
