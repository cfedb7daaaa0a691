/*
 * Writes finished byte buffers to disk and appends the integer fields that go into them.
 */
#include "tools/scenegen/picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "scenegen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered data, so a write error may surface only here; it also runs after a
    // short write, to release the file.
    const bool closed = std::fclose(file) == 0;
    if (!whole || !closed) {
        std::fprintf(stderr, "scenegen: writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

void append16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void append32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Low half first: 0x11223344 is stored as 44 33 22 11.
    append16(out, value);
    append16(out, value >> 16);
}
