// A picture as the generator draws it: rows top first, pixels red first,
// 3 (RGB) or 4 (RGBA) bytes each. The writers turn it into each format's own
// row and byte order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> bytes;  // width * height * channels

    Picture() = default;
    Picture(int w, int h, int c) : width(w), height(h), channels(c), bytes(static_cast<std::size_t>(w * h * c)) {}

    std::uint8_t* at(int x, int y) { return &bytes[static_cast<std::size_t>((y * width + x) * channels)]; }
    const std::uint8_t* at(int x, int y) const { return &bytes[static_cast<std::size_t>((y * width + x) * channels)]; }
};

// A palette picture: one index per pixel, rows top first, and up to 256
// colours as red, green, blue.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;                 // width * height
    std::vector<std::uint8_t> palette;                 // 3 bytes per entry, at most 256 entries
};

// Writes `bytes` to `path` whole; false (after saying why on stderr) when it
// cannot.
bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Little-endian fields appended to a file image.
void append16(std::vector<std::uint8_t>& out, std::uint32_t value);
void append32(std::vector<std::uint8_t>& out, std::uint32_t value);
