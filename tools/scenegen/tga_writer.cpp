// Run-length packets never cross a row, as the format asks of type 10
// files: a run packet stands for 2 to 128 equal pixels, a raw packet carries
// 1 to 128 pixels that no run takes.
#include "tools/scenegen/tga_writer.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint8_t UNCOMPRESSED_TRUE_COLOUR = 2;
constexpr std::uint8_t RUN_LENGTH_TRUE_COLOUR = 10;
constexpr int MAX_PACKET = 128;

// The file's bytes of the pixel at (x, y): blue, green, red (, alpha).
void appendPixel(std::vector<std::uint8_t>& out, const Picture& picture, int x, int y)
{
    const std::uint8_t* p = picture.at(x, y);
    out.insert(out.end(), {p[2], p[1], p[0]});
    if (picture.channels == 4)
        out.push_back(p[3]);
}

bool samePixel(const Picture& picture, int x0, int x1, int y)
{
    return std::memcmp(picture.at(x0, y), picture.at(x1, y), static_cast<std::size_t>(picture.channels)) == 0;
}

void appendRunLengthRow(std::vector<std::uint8_t>& out, const Picture& picture, int y)
{
    int x = 0;
    while (x < picture.width) {
        int run = 1;
        while (x + run < picture.width && run < MAX_PACKET && samePixel(picture, x, x + run, y))
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            appendPixel(out, picture, x, y);
            x += run;
            continue;
        }
        // A raw packet up to the next pair of equal pixels.
        int count = 1;
        while (x + count < picture.width && count < MAX_PACKET &&
               !(x + count + 1 < picture.width && samePixel(picture, x + count, x + count + 1, y)))
            ++count;
        out.push_back(static_cast<std::uint8_t>(count - 1));
        for (int k = 0; k < count; ++k)
            appendPixel(out, picture, x + k, y);
        x += count;
    }
}

}  // namespace

bool writeTga(const std::string& path, const Picture& picture, TgaPacking packing)
{
    if ((picture.channels != 3 && picture.channels != 4) || picture.width <= 0 || picture.height <= 0 ||
        picture.width > 0xFFFF || picture.height > 0xFFFF) {
        std::fprintf(stderr, "scenegen: %s: a TGA needs a 3- or 4-channel picture of at most 65535 pixels a side\n",
                     path.c_str());
        return false;
    }
    const bool runLength = packing == TgaPacking::RunLength;
    std::vector<std::uint8_t> out = {
        0,  // no image ID
        0,  // no colour map
        runLength ? RUN_LENGTH_TRUE_COLOUR : UNCOMPRESSED_TRUE_COLOUR,
        0, 0, 0, 0, 0,  // colour-map origin, length and entry size
    };
    append16(out, 0);  // x origin
    append16(out, 0);  // y origin
    append16(out, static_cast<std::uint32_t>(picture.width));
    append16(out, static_cast<std::uint32_t>(picture.height));
    out.push_back(static_cast<std::uint8_t>(8 * picture.channels));
    out.push_back(picture.channels == 4 ? 8 : 0);  // alpha bits; origin bottom left
    for (int y = picture.height - 1; y >= 0; --y) {
        if (runLength) {
            appendRunLengthRow(out, picture, y);
        } else {
            for (int x = 0; x < picture.width; ++x)
                appendPixel(out, picture, x, y);
        }
    }
    return writeWholeFile(path, out);
}
