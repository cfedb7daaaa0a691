// The program's input state: one flag per virtual-key code, 1 while the key
// is down. The window procedure writes it; the frame and the camera read it.
//
// Keys that work while held are read and left alone. Keys that work once per
// press are cleared by whoever acts on them, so they act again only on the
// next key-down message (auto-repeat sends those while a key is held).
// Slots 1 and 2 are the mouse buttons; slots 124 and 125 are one wheel notch
// away from and toward the user, set by the wheel and cleared by the camera.
//
// A key is read as it stands when a frame starts, and every waiting message
// is handled before a frame, so a key tapped between two frames (a slow
// frame, a remote desktop, an input tool) would go down and up unseen. A key
// that went down since the last frame therefore stays down for the next one
// even when its key-up has come already; that release takes effect after the
// frame. A key held across frames goes up at its key-up, unless some key
// went down since the last frame: then its release waits for the frame too,
// so a combination (Ctrl held, L tapped, both let go) is seen whole.
#pragma once

#include <cstdint>

extern std::uint8_t KeyState[256];

constexpr int WHEEL_UP_SLOT = 124;
constexpr int WHEEL_DOWN_SLOT = 125;

// A key-down message for `key`.
void keyWentDown(std::uint8_t key);
// A key-up message for `key`: up now, or after the next frame when any key
// (this one or another) went down since the last one.
void keyWentUp(std::uint8_t key);
// After every turn of the main loop that may have run a frame: the releases
// that waited for it take effect.
void releaseTappedKeys();
