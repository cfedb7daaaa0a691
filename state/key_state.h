// The program's input state: one flag per virtual-key code, 1 while the key
// is down. The window procedure writes it; the frame and the camera read it.
//
// Keys that work while held are read and left alone. Keys that work once per
// press are cleared by whoever acts on them, so they act again only on the
// next key-down message (auto-repeat sends those while a key is held).
// Slots 1 and 2 are the mouse buttons; slots 124 and 125 are one wheel notch
// away from and toward the user, set by the wheel and cleared by the camera.
#pragma once

#include <cstdint>

extern std::uint8_t KeyState[256];

constexpr int WHEEL_UP_SLOT = 124;
constexpr int WHEEL_DOWN_SLOT = 125;
