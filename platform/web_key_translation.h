// The one place where keys of a web browser become virtual-key codes.
#pragma once

#include <cstdint>
#include <string_view>

// The virtual-key code of a browser key, given by its KeyboardEvent `code`
// (its place on the keyboard, named as on a US keyboard: "KeyZ", "Digit1",
// "Numpad4") and its `key` (what the active layout gives: "z", "Z", ",",
// "ArrowLeft"), or 0 for a key the program has no code for.
//
// The rules are the desktop's (platform/key_translation.h): letters follow
// the layout, in either case, so the key labelled Z is 'Z' on a QWERTZ or
// AZERTY keyboard too; a key in a letter place that the layout gives a
// punctuation mark takes that mark's code; one that gives a letter of another
// script, a dead key or nothing keeps the letter of its place. Digits and
// every other key go by place. The browser says nothing of Num Lock, but the
// keypad's keys tell it: with Num Lock off their `key` is the navigation key
// printed on them, which they then act as.
//
// A mark's code is the one its key has on a US keyboard, with or without
// Shift (',' and '<' are both VK_OEM_COMMA), since the browser gives the
// shifted mark; a key may thus give another code with Shift held than
// without, so the platform ends a key's press with the code it began with.
std::uint8_t virtualKeyOfBrowserKey(std::string_view code, std::string_view key);
