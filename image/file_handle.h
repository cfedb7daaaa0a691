// An open C stream that closes itself, so that every path out of a reader
// closes its file exactly once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

inline FileHandle openForReading(const char* fileName)
{
    return FileHandle(fileName ? std::fopen(fileName, "rb") : nullptr);
}

// Little-endian fields of a header already in memory.
inline std::uint16_t le16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t le32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The length of an open file in bytes, or -1 when it cannot be told. The
// position is left at `restoreTo`.
inline long fileLength(std::FILE* file, long restoreTo)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long length = std::ftell(file);
    if (std::fseek(file, restoreTo, SEEK_SET) != 0)
        return -1;
    return length;
}
