// The settings of data/init.txt, read before any window exists.
#pragma once

#include <cstdint>
#include <cstdio>

struct Settings {
    std::int32_t width = 800;       // client width, and fullscreen mode width
    std::int32_t height = 600;      // client height, and fullscreen mode height
    std::int32_t colorBits = 16;    // display mode and pixel format colour depth
    bool fullscreen = true;         // the window uses a fullscreen display mode (also set by the question and F1)
    bool english = true;            // texts in English, else Slovak (Ctrl+L switches it at run time)
};

extern Settings settings;

// The settings file, in the data folder.
constexpr const char* SETTINGS_FILE = "init.txt";
constexpr int SETTINGS_LINE_SIZE = 100;

// Opens a settings file for reading ("rb") past a UTF-8 byte-order mark at
// its start; null when it cannot be opened.
std::FILE* openSettingsFile(const char* fileName);

// Reads one line of at most size - 1 characters into `line` and splits it into
// `key` and `value` (each of `size` bytes). Returns false when the file is done.
bool readSettingsLine(char* line, std::FILE* file, char* key, char* value, int size);

// The number at the start of a settings value: an optional sign and decimal
// digits; 0 when the value starts with anything else.
std::int32_t settingsNumber(const char* value);

// What a value of the fullscreen key says, in any case: "y", "yes", "true",
// "1", "on" or "a" fullscreen; "n", "no", "false", "0" or "off" a window; "m"
// ask at the start. A carriage return at its end (a CR LF file) is not part
// of the word.
enum class FullscreenWord { Fullscreen, Window, Ask, NotUnderstood };
FullscreenWord readFullscreenWord(const char* value);

// Reads width, height, colour bits, fullscreen and language from init.txt of
// the data folder into `settings`; a width or height of zero or less keeps its
// default. The last fullscreen line decides; a word it does not understand is
// named on standard error, and the user is asked. Without a fullscreen line
// `settings.fullscreen` keeps its default, fullscreen. Returns whether to ask
// the user about fullscreen: also when the file is missing, or is there but
// cannot be read (no permission, a folder in its place), which is taken as
// missing after a line on standard error that says why.
bool readSettings();
