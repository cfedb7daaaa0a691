// Virtual-key codes: the indices of the program's key-state table.
#pragma once

#include <cstdint>

// Numbers keys and mouse buttons with the values Windows gives them, so that one byte names a key
// and 0 stays free to mean no key. The browser key translation returns these codes, and the web
// platform posts them as the parameter of key messages. Some codes are reached by arithmetic from
// the first of a run, so the values inside a run must stay consecutive.
constexpr std::uint8_t VK_LBUTTON = 0x01;
constexpr std::uint8_t VK_RBUTTON = 0x02;
constexpr std::uint8_t VK_MBUTTON = 0x04;
constexpr std::uint8_t VK_BACK = 0x08;
constexpr std::uint8_t VK_TAB = 0x09;
constexpr std::uint8_t VK_RETURN = 0x0D;
// Left and right Shift both arrive as this one code from the browser tables; Control and Alt are
// merged in the same way.
constexpr std::uint8_t VK_SHIFT = 0x10;
constexpr std::uint8_t VK_CONTROL = 0x11;
constexpr std::uint8_t VK_MENU = 0x12;  // Alt
constexpr std::uint8_t VK_PAUSE = 0x13;
constexpr std::uint8_t VK_CAPITAL = 0x14;
constexpr std::uint8_t VK_ESCAPE = 0x1B;
constexpr std::uint8_t VK_SPACE = 0x20;
constexpr std::uint8_t VK_PRIOR = 0x21;  // Page Up
constexpr std::uint8_t VK_NEXT = 0x22;   // Page Down
constexpr std::uint8_t VK_END = 0x23;
constexpr std::uint8_t VK_HOME = 0x24;
constexpr std::uint8_t VK_LEFT = 0x25;
constexpr std::uint8_t VK_UP = 0x26;
constexpr std::uint8_t VK_RIGHT = 0x27;
constexpr std::uint8_t VK_DOWN = 0x28;
constexpr std::uint8_t VK_SNAPSHOT = 0x2C;
constexpr std::uint8_t VK_INSERT = 0x2D;
constexpr std::uint8_t VK_DELETE = 0x2E;
// Digits and letters are their ASCII codes: '0' to '9' and 'A' to 'Z'.
constexpr std::uint8_t VK_LWIN = 0x5B;
// Unlike Shift, the two sides keep separate codes here.
constexpr std::uint8_t VK_RWIN = 0x5C;
constexpr std::uint8_t VK_APPS = 0x5D;
// The keypad table adds the digit to this base: keypad 7 is 0x60 + 7 = 0x67.
constexpr std::uint8_t VK_NUMPAD0 = 0x60;  // to VK_NUMPAD0 + 9
constexpr std::uint8_t VK_MULTIPLY = 0x6A;
constexpr std::uint8_t VK_ADD = 0x6B;
constexpr std::uint8_t VK_SUBTRACT = 0x6D;
constexpr std::uint8_t VK_DECIMAL = 0x6E;
constexpr std::uint8_t VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1, so F12 is 0x70 + 11 = 0x7B.
constexpr std::uint8_t VK_F1 = 0x70;  // F1 to F24 follow each other
constexpr std::uint8_t VK_F4 = 0x73;
// The web platform sends this key as a system key even without Alt.
constexpr std::uint8_t VK_F10 = 0x79;
constexpr std::uint8_t VK_F12 = 0x7B;
constexpr std::uint8_t VK_F13 = 0x7C;
constexpr std::uint8_t VK_F14 = 0x7D;
constexpr std::uint8_t VK_F24 = 0x87;
constexpr std::uint8_t VK_NUMLOCK = 0x90;
constexpr std::uint8_t VK_SCROLL = 0x91;
constexpr std::uint8_t VK_OEM_1 = 0xBA;       // ;:
constexpr std::uint8_t VK_OEM_PLUS = 0xBB;    // =+
constexpr std::uint8_t VK_OEM_COMMA = 0xBC;
constexpr std::uint8_t VK_OEM_MINUS = 0xBD;
constexpr std::uint8_t VK_OEM_PERIOD = 0xBE;
constexpr std::uint8_t VK_OEM_2 = 0xBF;       // /?
constexpr std::uint8_t VK_OEM_3 = 0xC0;       // `~
constexpr std::uint8_t VK_OEM_4 = 0xDB;       // [{
constexpr std::uint8_t VK_OEM_5 = 0xDC;       // \|
constexpr std::uint8_t VK_OEM_6 = 0xDD;       // ]}
constexpr std::uint8_t VK_OEM_7 = 0xDE;       // '"
constexpr std::uint8_t VK_OEM_102 = 0xE2;     // the extra key beside left Shift
