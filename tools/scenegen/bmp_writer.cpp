// The palette follows the headers directly and the pixels follow the
// palette, so bfOffBits always equals what a reader that reads straight on
// from the headers finds.
#include "tools/scenegen/bmp_writer.h"

#include <cstdio>

namespace {

// The file header takes 14 bytes and the information header 40; the palette, or the pixels without
// one, starts right after them.
constexpr std::uint32_t HEADERS_BYTES = 14 + 40;

// Builds both headers as one byte run to which the callers append palette and pixels. imageBytes
// must already count the row padding, as it goes into the file size as well.
std::vector<std::uint8_t> headers(int width, int height, int depth, std::uint32_t paletteEntries,
                                  std::uint32_t imageBytes)
{
    // A palette entry takes 4 bytes in the file, so 256 entries put the pixels at 54 + 1024 =
    // 1078.
    const std::uint32_t offBits = HEADERS_BYTES + 4 * paletteEntries;
    std::vector<std::uint8_t> out = {'B', 'M'};
    append32(out, offBits + imageBytes);
    append32(out, 0);  // reserved
    append32(out, offBits);
    append32(out, 40);
    append32(out, static_cast<std::uint32_t>(width));
    // A positive height means bottom row first, which is why both writers count y downwards.
    append32(out, static_cast<std::uint32_t>(height));
    append16(out, 1);  // planes
    append16(out, static_cast<std::uint32_t>(depth));
    append32(out, 0);  // no compression
    append32(out, imageBytes);
    // The field counts pixels per metre: 72 / 0.0254 is about 2835.
    append32(out, 2835);  // 72 dots per inch
    append32(out, 2835);
    append32(out, paletteEntries);
    append32(out, 0);  // every colour is important
    return out;
}

// Rounds up to a multiple of 4: 15 bytes become 16, and 16 stay 16.
std::size_t paddedRow(std::size_t bytes)
{
    return (bytes + 3) / 4 * 4;
}

}  // namespace

bool writeBmp24(const std::string& path, const Picture& picture)
{
    if (picture.channels != 3 || picture.width <= 0 || picture.height <= 0) {
        std::fprintf(stderr, "scenegen: %s: a 24-bit BMP needs a 3-channel picture\n", path.c_str());
        return false;
    }
    const std::size_t rowBytes = paddedRow(static_cast<std::size_t>(picture.width) * 3);
    std::vector<std::uint8_t> out =
        headers(picture.width, picture.height, 24, 0, static_cast<std::uint32_t>(rowBytes * picture.height));
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.at(x, y);
            // BMP stores blue first, so the channels are swapped.
            out.insert(out.end(), {p[2], p[1], p[0]});
        }
        // Adds the 0 to 3 zero bytes of padding: a row 5 pixels wide has 15 bytes and gets one.
        out.resize(out.size() + rowBytes - static_cast<std::size_t>(picture.width) * 3, 0);
    }
    return writeWholeFile(path, out);
}

bool writeBmp8(const std::string& path, const IndexedPicture& picture)
{
    const std::size_t entries = picture.palette.size() / 3;
    // A pixel is one byte, hence at most 256 entries; the palette holds three bytes for each.
    if (entries == 0 || entries > 256 || picture.palette.size() % 3 != 0 || picture.width <= 0 ||
        picture.height <= 0) {
        std::fprintf(stderr, "scenegen: %s: an 8-bit BMP needs 1 to 256 palette entries\n", path.c_str());
        return false;
    }
    // Checked before any output is built, so a bad index leaves no file behind.
    for (std::uint8_t index : picture.indices) {
        if (index >= entries) {
            std::fprintf(stderr, "scenegen: %s: a pixel names no palette entry\n", path.c_str());
            return false;
        }
    }
    const std::size_t rowBytes = paddedRow(static_cast<std::size_t>(picture.width));
    std::vector<std::uint8_t> out = headers(picture.width, picture.height, 8, static_cast<std::uint32_t>(entries),
                                            static_cast<std::uint32_t>(rowBytes * picture.height));
    for (std::size_t k = 0; k < entries; ++k) {
        const std::uint8_t* c = &picture.palette[3 * k];
        // The fourth byte of an entry is reserved and stays 0.
        out.insert(out.end(), {c[2], c[1], c[0], 0});
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        const auto row = picture.indices.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        out.insert(out.end(), row, row + picture.width);
        out.resize(out.size() + rowBytes - static_cast<std::size_t>(picture.width), 0);
    }
    return writeWholeFile(path, out);
}
