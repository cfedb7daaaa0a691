// Any bytes as data/init.txt: the line reader must stay inside its buffers
// and hand out keys and values of at most 99 characters, and the number and
// the fullscreen word of any value are read within it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    char line[SETTINGS_LINE_SIZE];
    char key[SETTINGS_LINE_SIZE];
    char value[SETTINGS_LINE_SIZE];
    int lines = 0;
    while (readSettingsLine(line, file, key, value, SETTINGS_LINE_SIZE)) {
        if (std::strlen(key) >= SETTINGS_LINE_SIZE || std::strlen(value) >= SETTINGS_LINE_SIZE)
            std::abort();
        settingsNumber(value);
        readFullscreenWord(value);
        // Each call consumes at least one byte, so the reader cannot loop forever.
        if (++lines > static_cast<int>(size))
            std::abort();
    }
    std::fclose(file);
    return 0;
}
