#include "state/settings.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "state/data_folder.h"

Settings settings;

bool readSettingsLine(char* line, std::FILE* file, char* key, char* value, int size)
{
    // A size below 2 leaves no room for a character beside the terminator, so the reading loop
    // could make no progress.
    if (!file || size < 2 || !std::fgets(line, size, file))
        return false;
    int keyLength = 0;
    int valueLength = 0;
    bool inValue = false;
    // fgets stops after size - 1 characters or a line feed; a NUL byte in the
    // file ends what can be seen of that piece.
    for (int i = 0; i < size - 1 && line[i] != '\0'; ++i) {
        char c = line[i];
        if (c == ' ' || c == '\t')
            continue;
        // A single slash starts a remark: "Width = 640 // wide" gives the key "Width" and the
        // value "640".
        if (c == '\n' || c == '/')
            break;
        // Later equals signs are dropped too, so "a=b=c" gives the value "bc".
        if (c == '=') {
            inValue = true;
            continue;
        }
        if (inValue)
            value[valueLength++] = c;
        else
            key[keyLength++] = c;
    }
    // At most size - 1 characters were copied in all, so both terminators fit.
    key[keyLength] = '\0';
    value[valueLength] = '\0';
    return true;
}

std::int32_t settingsNumber(const char* value)
{
    const char* p = value;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Saturates instead of overflowing on absurdly long numbers.
    long long number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        number = number * 10 + (*p - '0');
        if (number > static_cast<long long>(INT_MAX) + 1)
            number = static_cast<long long>(INT_MAX) + 1;
    }
    // The cap is one above INT_MAX so that -2147483648 survives the negation; the positive case is
    // brought down to 2147483647 below.
    if (negative)
        number = -number;
    if (number > INT_MAX)
        number = INT_MAX;
    return static_cast<std::int32_t>(number);
}

namespace {

bool sameWord(const char* value, std::size_t length, const char* word)
{
    if (std::strlen(word) != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = value[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// Without the carriage return of a CR LF line.
std::size_t wordLength(const char* value)
{
    std::size_t length = std::strlen(value);
    if (length > 0 && value[length - 1] == '\r')
        --length;
    return length;
}

// The value as the user wrote it (blanks are dropped as the file is read),
// with control bytes, quotes and backslashes written as \xNN, so that the
// line shows what is in the file and a terminal takes nothing in it as a
// command.
void tellFullscreenWordNotUnderstood(const char* value)
{
    std::string shown;
    for (const char* c = value; c < value + wordLength(value); ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7F || *c == '"' || *c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += *c;
        }
    }
    std::fprintf(stderr,
                 "penumbrix: %s: fullscreen = \"%s\" is not understood, so the program asks "
                 "(y, yes, true, 1, on, a: fullscreen; n, no, false, 0, off: a window; m: ask)\n",
                 dataFile(SETTINGS_FILE).c_str(), shown.c_str());
    std::fflush(stderr);
}

}  // namespace

FullscreenWord readFullscreenWord(const char* value)
{
    const std::size_t length = wordLength(value);
    for (const char* word : {"y", "yes", "true", "1", "on", "a"})
        if (sameWord(value, length, word))
            return FullscreenWord::Fullscreen;
    for (const char* word : {"n", "no", "false", "0", "off"})
        if (sameWord(value, length, word))
            return FullscreenWord::Window;
    if (sameWord(value, length, "m"))
        return FullscreenWord::Ask;
    return FullscreenWord::NotUnderstood;
}

std::FILE* openSettingsFile(const char* fileName)
{
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file)
        return nullptr;
    // Editors on some systems start a UTF-8 file with a byte-order mark,
    // which would otherwise become part of the first key.
    unsigned char start[3] = {};
    const std::size_t got = std::fread(start, 1, sizeof start, file);
    // Rewinding also clears the end-of-file state left by a file shorter than three bytes.
    if (got != sizeof start || start[0] != 0xEF || start[1] != 0xBB || start[2] != 0xBF)
        std::rewind(file);
    return file;
}

namespace {

// A settings file that is there but cannot be read counts as missing, and
// the user learns why the settings were not taken.
bool tellUnreadable(int error)
{
    std::string reason = std::strerror(error);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    std::fprintf(stderr,
                 "penumbrix: %s: cannot be read (%s); the program goes on as without it, with the default "
                 "settings and the question about fullscreen\n",
                 dataFile(SETTINGS_FILE).c_str(), reason.c_str());
    std::fflush(stderr);
    return true;
}

}  // namespace

bool readSettings()
{
    const Settings before = settings;
    std::FILE* file = openSettingsFile(dataFile(SETTINGS_FILE).c_str());
    if (!file)
        return errno == ENOENT ? true : tellUnreadable(errno);

    bool fullscreenLine = false;
    char fullscreenValue[SETTINGS_LINE_SIZE] = {};
    char line[SETTINGS_LINE_SIZE];
    char key[SETTINGS_LINE_SIZE];
    char value[SETTINGS_LINE_SIZE];
    while (readSettingsLine(line, file, key, value, SETTINGS_LINE_SIZE)) {
        for (char* c = key; *c; ++c) {
            if (*c >= 'A' && *c <= 'Z')
                *c = static_cast<char>(*c - 'A' + 'a');
        }
        if (std::strcmp(key, "width") == 0) {
            settings.width = settingsNumber(value);
        } else if (std::strcmp(key, "height") == 0) {
            settings.height = settingsNumber(value);
        } else if (std::strcmp(key, "colorbit") == 0) {
            settings.colorBits = settingsNumber(value);
        } else if (std::strcmp(key, "fullscreen") == 0) {
            fullscreenLine = true;
            std::strcpy(fullscreenValue, value);
        } else if (std::strcmp(key, "language") == 0) {
            std::int32_t language = settingsNumber(value);
            if (language == 0)
                settings.english = true;
            else if (language == 1)
                settings.english = false;
        }
    }
    // A folder in the file's place opens, but reading it fails.
    const int readError = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (readError) {
        settings = before;
        return tellUnreadable(readError);
    }

    bool askFullscreen = false;
    if (fullscreenLine) {
        switch (readFullscreenWord(fullscreenValue)) {
        case FullscreenWord::Fullscreen:
            settings.fullscreen = true;
            break;
        case FullscreenWord::Window:
            settings.fullscreen = false;
            break;
        case FullscreenWord::Ask:
            askFullscreen = true;
            break;
        case FullscreenWord::NotUnderstood:
            tellFullscreenWordNotUnderstood(fullscreenValue);
            askFullscreen = true;
            break;
        }
    }

    // No window can be made with a side of zero or less.
    if (settings.width <= 0)
        settings.width = 800;
    if (settings.height <= 0)
        settings.height = 600;
    if (settings.colorBits == 0)
        settings.colorBits = 16;
    return askFullscreen;
}
