// The browser's keys against the desktop's: a key at one place with one label
// must give the program the same virtual-key code in both. The places pair
// KeyboardEvent.code names with the USB HID usages that they name (the UI
// Events code tables), which are SDL's scancodes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/key_translation.h"
#include "platform/virtual_keys.h"
#include "platform/web_key_translation.h"

namespace {

struct Place {
    const char* code;
    int usage;  // USB HID usage on page 7 = SDL scancode
};

constexpr Place PLACES[] = {
    {"KeyA", 4},           {"KeyB", 5},           {"KeyC", 6},          {"KeyD", 7},          {"KeyE", 8},
    {"KeyF", 9},           {"KeyG", 10},          {"KeyH", 11},         {"KeyI", 12},         {"KeyJ", 13},
    {"KeyK", 14},          {"KeyL", 15},          {"KeyM", 16},         {"KeyN", 17},         {"KeyO", 18},
    {"KeyP", 19},          {"KeyQ", 20},          {"KeyR", 21},         {"KeyS", 22},         {"KeyT", 23},
    {"KeyU", 24},          {"KeyV", 25},          {"KeyW", 26},         {"KeyX", 27},         {"KeyY", 28},
    {"KeyZ", 29},          {"Digit1", 30},        {"Digit2", 31},       {"Digit3", 32},       {"Digit4", 33},
    {"Digit5", 34},        {"Digit6", 35},        {"Digit7", 36},       {"Digit8", 37},       {"Digit9", 38},
    {"Digit0", 39},        {"Enter", 40},         {"Escape", 41},       {"Backspace", 42},    {"Tab", 43},
    {"Space", 44},         {"Minus", 45},         {"Equal", 46},        {"BracketLeft", 47},  {"BracketRight", 48},
    {"Backslash", 49},     {"Semicolon", 51},     {"Quote", 52},        {"Backquote", 53},    {"Comma", 54},
    {"Period", 55},        {"Slash", 56},         {"CapsLock", 57},     {"F1", 58},           {"F2", 59},
    {"F3", 60},            {"F4", 61},            {"F5", 62},           {"F6", 63},           {"F7", 64},
    {"F8", 65},            {"F9", 66},            {"F10", 67},          {"F11", 68},          {"F12", 69},
    {"PrintScreen", 70},   {"ScrollLock", 71},    {"Pause", 72},        {"Insert", 73},       {"Home", 74},
    {"PageUp", 75},        {"Delete", 76},        {"End", 77},          {"PageDown", 78},     {"ArrowRight", 79},
    {"ArrowLeft", 80},     {"ArrowDown", 81},     {"ArrowUp", 82},      {"NumLock", 83},      {"NumpadDivide", 84},
    {"NumpadMultiply", 85}, {"NumpadSubtract", 86}, {"NumpadAdd", 87},  {"NumpadEnter", 88},  {"Numpad1", 89},
    {"Numpad2", 90},       {"Numpad3", 91},       {"Numpad4", 92},      {"Numpad5", 93},      {"Numpad6", 94},
    {"Numpad7", 95},       {"Numpad8", 96},       {"Numpad9", 97},      {"Numpad0", 98},      {"NumpadDecimal", 99},
    {"IntlBackslash", 100}, {"ContextMenu", 101}, {"F13", 104},         {"F14", 105},         {"F20", 111},
    {"F24", 115},          {"ControlLeft", 224},  {"ShiftLeft", 225},   {"AltLeft", 226},     {"MetaLeft", 227},
    {"ControlRight", 228}, {"ShiftRight", 229},   {"AltRight", 230},    {"MetaRight", 231},
};

// What a US layout gives at a place, without and with Shift (the browser's
// `key`), and the desktop's keycode of it (unshifted, as SDL gives it).
struct Label {
    std::string key;
    std::string shifted;
    int keycode;
};

Label usLabel(const Place& place)
{
    const std::string code = place.code;
    if (code.rfind("Key", 0) == 0) {
        const char letter = code[3];
        return {std::string(1, static_cast<char>(letter - 'A' + 'a')), std::string(1, letter), letter - 'A' + 'a'};
    }
    if (code.rfind("Digit", 0) == 0)
        return {std::string(1, code[5]), "!@#$%^&*()"[code[5] == '0' ? 9 : code[5] - '1'] + std::string(), code[5]};
    struct Mark {
        const char* code;
        char key, shifted;
    };
    constexpr Mark MARKS[] = {
        {"Minus", '-', '_'},  {"Equal", '=', '+'},     {"BracketLeft", '[', '{'}, {"BracketRight", ']', '}'},
        {"Backslash", '\\', '|'}, {"Semicolon", ';', ':'}, {"Quote", '\'', '"'}, {"Backquote", '`', '~'},
        {"Comma", ',', '<'},  {"Period", '.', '>'},    {"Slash", '/', '?'},       {"Space", ' ', ' '},
    };
    for (const Mark& mark : MARKS) {
        if (code == mark.code)
            return {std::string(1, mark.key), std::string(1, mark.shifted), mark.key};
    }
    if (code.rfind("Numpad", 0) == 0 && code.size() == 7)
        return {std::string(1, code[6]), std::string(1, code[6]), SDL_SCANCODE_TO_KEYCODE(place.usage)};
    // A named key: its `key` is a name of its own, which no letter or mark rule reads.
    const std::string name = code == "Enter" || code == "NumpadEnter" ? "Enter" : code;
    return {name, name, SDL_SCANCODE_TO_KEYCODE(place.usage)};
}

}  // namespace

TEST(BrowserKeys, EveryPlaceOfAUsKeyboardGivesTheDesktopsCodeWithAndWithoutShift)
{
    for (const Place& place : PLACES) {
        const Label label = usLabel(place);
        const std::uint8_t desktop = virtualKeyOf(place.usage, label.keycode, true);
        SCOPED_TRACE(place.code);
        EXPECT_NE(desktop, 0);
        EXPECT_EQ(virtualKeyOfBrowserKey(place.code, label.key), desktop) << "key \"" << label.key << "\"";
        EXPECT_EQ(virtualKeyOfBrowserKey(place.code, label.shifted), desktop) << "key \"" << label.shifted << "\"";
    }
}

TEST(BrowserKeys, OtherLayoutsGiveTheDesktopsCodeForTheSameLabelAtTheSamePlace)
{
    struct Case {
        const char* layout;
        const char* code;
        int usage;
        const char* key;  // the browser's
        int keycode;      // the desktop's, for the same label
    };
    const Case cases[] = {
        {"QWERTZ", "KeyY", 28, "z", SDLK_z},
        {"QWERTZ", "KeyZ", 29, "y", SDLK_y},
        {"QWERTZ", "Minus", 45, "\xC3\x9F", 0xDF},       // sharp s: by place
        {"AZERTY", "KeyQ", 20, "a", SDLK_a},
        {"AZERTY", "KeyA", 4, "q", SDLK_q},
        {"AZERTY", "KeyM", 16, ",", SDLK_COMMA},         // a mark in a letter place
        {"AZERTY", "Semicolon", 51, "m", SDLK_m},
        {"AZERTY", "Digit1", 30, "&", SDLK_AMPERSAND},   // digits by place
        {"AZERTY", "Digit2", 31, "\xC3\xA9", 0xE9},
        {"Dvorak", "KeyS", 22, "o", SDLK_o},
        {"Dvorak", "Semicolon", 51, "s", SDLK_s},
        {"Dvorak", "KeyW", 26, ",", SDLK_COMMA},
        {"Russian", "KeyQ", 20, "\xD0\xB9", 0x439},      // another script: the letter of the place
        {"Slovak", "Digit2", 31, "\xC4\xBE", 0x13E},
        {"dead key", "BracketRight", 48, "Dead", SDLK_RIGHTBRACKET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.code + " \"" + c.key + "\"");
        EXPECT_EQ(virtualKeyOfBrowserKey(c.code, c.key), virtualKeyOf(c.usage, c.keycode, true));
    }
}

TEST(BrowserKeys, TheKeypadActsAsItsNavigationKeysWithNumLockOff)
{
    struct Case {
        const char* code;
        int usage;
        const char* key;  // with Num Lock off
    };
    const Case cases[] = {
        {"Numpad0", 98, "Insert"}, {"Numpad1", 89, "End"},        {"Numpad2", 90, "ArrowDown"},
        {"Numpad3", 91, "PageDown"}, {"Numpad4", 92, "ArrowLeft"}, {"Numpad5", 93, "Clear"},
        {"Numpad6", 94, "ArrowRight"}, {"Numpad7", 95, "Home"},   {"Numpad8", 96, "ArrowUp"},
        {"Numpad9", 97, "PageUp"}, {"NumpadDecimal", 99, "Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::uint8_t desktop = virtualKeyOf(c.usage, SDL_SCANCODE_TO_KEYCODE(c.usage), false);
        EXPECT_NE(desktop, virtualKeyOf(c.usage, SDL_SCANCODE_TO_KEYCODE(c.usage), true));
        EXPECT_EQ(virtualKeyOfBrowserKey(c.code, c.key), desktop);
    }
    // A decimal key that gives the locale's separator still counts as the decimal key.
    EXPECT_EQ(virtualKeyOfBrowserKey("NumpadDecimal", ","), VK_DECIMAL);
}

TEST(BrowserKeys, PlacesTheProgramHasNoCodeForGiveNone)
{
    for (const char* code : {"IntlRo", "IntlYen", "Lang1", "Fn", "F25", "F0", "F", "Key", "KeyAB", "Digit", "",
                             "AudioVolumeUp"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(virtualKeyOfBrowserKey(code, "Unidentified"), 0);
    }
}
