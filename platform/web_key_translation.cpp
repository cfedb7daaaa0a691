/*
 * Turns a browser key event into one virtual-key byte by trying rules in turn, where the first
 * match wins: the Latin letter typed, the letter place, the digit row, function keys, the keypad
 * and last a table of named places. It keeps no state: the tables are constant, and the small
 * parsers return 0 for no match, which cannot be mistaken for a letter or a function key number.
 */
#include "platform/web_key_translation.h"

#include "platform/virtual_keys.h"

namespace {

// Maps one place on the keyboard to its code; several places may share a code, as the two Enter
// keys do.
struct KeyEntry {
    std::string_view code;
    std::uint8_t key;
};

// Places whose code does not depend on the layout or on Num Lock. Each name appears once, so the
// order of the rows does not matter.
constexpr KeyEntry KEYS[] = {
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"PrintScreen", VK_SNAPSHOT},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"MetaLeft", VK_LWIN},
    {"MetaRight", VK_RWIN},
    {"OSLeft", VK_LWIN},  // older browsers' names of the two
    {"OSRight", VK_RWIN},
    {"ContextMenu", VK_APPS},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDivide", VK_DIVIDE},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    {"Semicolon", VK_OEM_1},
    {"Equal", VK_OEM_PLUS},
    {"Comma", VK_OEM_COMMA},
    {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
    {"Backquote", VK_OEM_3},
    {"BracketLeft", VK_OEM_4},
    {"Backslash", VK_OEM_5},
    {"BracketRight", VK_OEM_6},
    {"Quote", VK_OEM_7},
    {"IntlBackslash", VK_OEM_102},
};

// The keypad's digit keys and its decimal key: the code with Num Lock on,
// and with it off, when the key is the navigation key named.
struct KeypadEntry {
    std::string_view code;
    std::uint8_t withNumLock;
    // Compared whole with the event's key; anything else, such as a digit or a decimal comma,
    // counts as Num Lock on.
    std::string_view navigationKey;
    std::uint8_t withoutNumLock;
};

// For example, Numpad4 with key "4" gives 0x64, and with key "ArrowLeft" gives VK_LEFT.
constexpr KeypadEntry KEYPAD[] = {
    {"Numpad0", VK_NUMPAD0 + 0, "Insert", VK_INSERT},
    {"Numpad1", VK_NUMPAD0 + 1, "End", VK_END},
    {"Numpad2", VK_NUMPAD0 + 2, "ArrowDown", VK_DOWN},
    {"Numpad3", VK_NUMPAD0 + 3, "PageDown", VK_NEXT},
    {"Numpad4", VK_NUMPAD0 + 4, "ArrowLeft", VK_LEFT},
    {"Numpad5", VK_NUMPAD0 + 5, "Clear", 0x0C},  // the keypad's centre key ("clear")
    {"Numpad6", VK_NUMPAD0 + 6, "ArrowRight", VK_RIGHT},
    {"Numpad7", VK_NUMPAD0 + 7, "Home", VK_HOME},
    {"Numpad8", VK_NUMPAD0 + 8, "ArrowUp", VK_UP},
    {"Numpad9", VK_NUMPAD0 + 9, "PageUp", VK_PRIOR},
    {"NumpadDecimal", VK_DECIMAL, "Delete", VK_DELETE},
};

// Punctuation marks by the character a layout gives, with the codes their
// keys have on a US keyboard, unshifted and shifted.
struct MarkEntry {
    char mark;
    std::uint8_t key;
};

// Consulted only for keys in letter places; punctuation places go through KEYS.
constexpr MarkEntry MARKS[] = {
    {';', VK_OEM_1},      {':', VK_OEM_1},      {'=', VK_OEM_PLUS},   {'+', VK_OEM_PLUS},
    {',', VK_OEM_COMMA},  {'<', VK_OEM_COMMA},  {'-', VK_OEM_MINUS},  {'_', VK_OEM_MINUS},
    {'.', VK_OEM_PERIOD}, {'>', VK_OEM_PERIOD}, {'/', VK_OEM_2},      {'?', VK_OEM_2},
    {'`', VK_OEM_3},      {'~', VK_OEM_3},      {'[', VK_OEM_4},      {'{', VK_OEM_4},
    {'\\', VK_OEM_5},     {'|', VK_OEM_5},      {']', VK_OEM_6},      {'}', VK_OEM_6},
    {'\'', VK_OEM_7},     {'"', VK_OEM_7},
};

// "KeyA" to "KeyZ": the letter of the place, else 0.
char letterPlace(std::string_view code)
{
    // The size is tested first, so that code[3] exists when it is read.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return code[3];
    return 0;
}

// A `key` that is one ASCII letter, as an upper-case letter, else 0.
char letterKey(std::string_view key)
{
    // The size is in bytes: names such as "Enter" fail here, and so does a letter outside ASCII,
    // which takes two or more bytes in UTF-8.
    if (key.size() != 1)
        return 0;
    const char c = key[0];
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return c;
    return 0;
}

// "F1" to "F24": the number, else 0.
int functionKeyNumber(std::string_view code)
{
    // At most two characters can follow the F, so the number below stays under 100 and cannot
    // overflow.
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F')
        return 0;
    int number = 0;
    for (char c : code.substr(1)) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    // A leading zero is refused, so "F0" and "F01" give 0, as does "F25".
    return code[1] == '0' || number > 24 ? 0 : number;
}

}  // namespace

std::uint8_t virtualKeyOfBrowserKey(std::string_view code, std::string_view key)
{
    // Comes before any look at the place, so a letter counts wherever the layout puts it: on
    // AZERTY the Semicolon place gives "m" and becomes 'M'.
    if (const char letter = letterKey(key))
        return static_cast<std::uint8_t>(letter);
    if (const char place = letterPlace(code)) {
        // On AZERTY the KeyM place gives ",", which becomes VK_OEM_COMMA; without this step it
        // would be taken for the letter M.
        if (key.size() == 1) {
            for (const MarkEntry& entry : MARKS) {
                if (entry.mark == key[0])
                    return entry.key;
            }
        }
        // Reached by letters of other scripts and by names such as "Dead", so shortcuts still work
        // by place.
        return static_cast<std::uint8_t>(place);
    }
    // The typed character is ignored: AZERTY's Digit1 gives "&" unshifted and is still '1', 0x31.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<std::uint8_t>(code[5]);
    if (const int number = functionKeyNumber(code))
        return static_cast<std::uint8_t>(VK_F1 + number - 1);
    for (const KeypadEntry& entry : KEYPAD) {
        if (entry.code == code)
            return key == entry.navigationKey ? entry.withoutNumLock : entry.withNumLock;
    }
    for (const KeyEntry& entry : KEYS) {
        if (entry.code == code)
            return entry.key;
    }
    // The web platform's key handler takes 0 as a key that is not the program's and leaves it to
    // the browser.
    return 0;
}
