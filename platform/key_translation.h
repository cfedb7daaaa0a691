// The one place where keys of the desktop become virtual-key codes.
#pragma once

#include <cstdint>

// The virtual-key code of a key, given by its SDL scancode (its place on the
// keyboard) and its SDL keycode (what the active layout prints on it), or 0
// for a key the program has no code for.
//
// Letters follow the layout, as the desktop's own virtual-key codes do: the
// key labelled Z is 'Z' on a QWERTZ or AZERTY keyboard too. A key in a letter
// place that the layout gives a punctuation mark (',' on AZERTY, where QWERTY
// has M) takes the code of that mark, so no two keys give one letter; one that
// the layout gives a letter of another script keeps the letter of its place.
// Digits and every other key go by place. With Num Lock off the keypad's digit
// keys act as the navigation keys printed on them.
std::uint8_t virtualKeyOf(int scancode, int keycode, bool numLock);
