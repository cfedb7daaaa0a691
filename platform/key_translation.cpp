/*
 * Turns an SDL key into a virtual-key code in one stateless function that tries its rules in a
 * fixed order and returns at the first match. The layout's keycode decides first, for Latin
 * letters anywhere and for punctuation on letter places. After that only the scancode counts:
 * contiguous runs (letters, digits, function keys) are computed by offset, and the rest is looked
 * up in constant tables by linear search. The Num Lock state matters only to the keypad table.
 */
#include "platform/key_translation.h"

#include <SDL.h>

#include "platform/virtual_keys.h"

namespace {

struct KeyEntry {
    SDL_Scancode scancode;
    std::uint8_t key;
};

// Keys whose code depends on place alone. Left and right Shift, Ctrl and Alt share one code, as do
// both Enter keys, so a caller cannot tell them apart by the result. Each scancode appears once,
// so the order of the rows is free.
constexpr KeyEntry KEYS[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};

// The keypad's digit keys and its decimal key, with Num Lock on and off.
struct KeypadEntry {
    SDL_Scancode scancode;
    std::uint8_t withNumLock;
    std::uint8_t withoutNumLock;
};

constexpr KeypadEntry KEYPAD[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_INSERT},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x0C},  // the keypad's centre key ("clear")
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

// Punctuation marks by the character a layout prints on the key, with the
// codes their keys have on a US keyboard.
struct MarkEntry {
    SDL_Keycode keycode;
    std::uint8_t key;
};

// Searched only for keys in letter places; a mark printed on another key gets its code through
// KEYS by scancode.
constexpr MarkEntry MARKS[] = {
    {SDLK_SEMICOLON, VK_OEM_1},  {SDLK_EQUALS, VK_OEM_PLUS},    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},  {SDLK_PERIOD, VK_OEM_PERIOD},  {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},  {SDLK_LEFTBRACKET, VK_OEM_4},  {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},
};

}  // namespace

std::uint8_t virtualKeyOf(int scancode, int keycode, bool numLock)
{
    // Tested before any scancode, and not only for letter places: on AZERTY the key in the
    // semicolon place prints m, and must give 'M' rather than VK_OEM_1.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<std::uint8_t>('A' + (keycode - SDLK_a));
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        for (const MarkEntry& entry : MARKS) {
            if (entry.keycode == keycode)
                return entry.key;
        }
        // Neither a Latin letter nor a listed mark, such as a Cyrillic letter: the place decides,
        // so the third letter scancode gives 'A' + 2 = 'C'.
        return static_cast<std::uint8_t>('A' + (scancode - SDL_SCANCODE_A));
    }
    // SDL numbers 0 after 9, while the character '0' comes before '1', so zero needs its own case
    // below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<std::uint8_t>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0)
        return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<std::uint8_t>(VK_F1 + (scancode - SDL_SCANCODE_F1));
    // A second range because SDL's scancodes for F13 to F24 do not follow directly on F12.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return static_cast<std::uint8_t>(VK_F13 + (scancode - SDL_SCANCODE_F13));
    for (const KeypadEntry& entry : KEYPAD) {
        if (entry.scancode == scancode)
            return numLock ? entry.withNumLock : entry.withoutNumLock;
    }
    for (const KeyEntry& entry : KEYS) {
        if (entry.scancode == scancode)
            return entry.key;
    }
    return 0;
}
