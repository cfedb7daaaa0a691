// Uncompressed Windows BMP files with the 40-byte information header or one
// of its longer successors (108 and 124 bytes), bottom-up, 1, 4, 8, 24 or 32
// bits per pixel.
//
// Where the palette and the pixels start: a consistent file says so itself,
// the palette right after the information header (14 + biSize) and the
// pixels at bfOffBits. Files that common tools write with the longer headers,
// or with a gap before the pixels, need that. When the two values do not fit
// together (biSize below 40, bfOffBits inside the palette, or so near the end
// of the file that the pixel rows would not fit after it) the reader falls
// back to the plain layout: palette at 54, pixels straight after it, which is
// what a 40-byte header without a gap means.
//
// The header's sizes are outside input: biClrUsed above the depth's palette
// size and images of more than MAX_IMAGE_BYTES are rejected, and the pixel
// data must be in the file before its buffer is allocated.
#include <cstring>
#include <new>

#include "image/file_handle.h"
#include "image/image_limits.h"
#include "image/image_readers.h"

namespace {

constexpr long FILE_HEADER_BYTES = 14;
constexpr long PLAIN_HEADERS_BYTES = 54;  // file header and the 40-byte information header

bool readAt(std::FILE* file, std::uint64_t offset, void* target, std::size_t bytes)
{
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(target, 1, bytes, file) == bytes;
}

// Palette images: every pixel's index looked up in the table, written red,
// green, blue. The table always has 256 entries, so no index can leave it;
// entries the file did not supply are black.
void expandPalette(const std::uint8_t* rows, std::size_t rowBytes, int width, int height, int depth,
                   const std::uint8_t (&palette)[256][4], std::uint8_t* out)
{
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* row = rows + static_cast<std::size_t>(i) * rowBytes;
        for (int j = 0; j < width; ++j) {
            unsigned index;
            if (depth == 1)
                index = (row[j / 8] >> (7 - j % 8)) & 1u;
            else if (depth == 4)
                index = (j % 2 == 0) ? row[j / 2] >> 4 : row[j / 2] & 0x0Fu;
            else
                index = row[j];
            const std::uint8_t* entry = palette[index];
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
            out += 3;
        }
    }
}

}  // namespace

ImageData readBmp(const char* fileName)
{
    const ImageData none;
    FileHandle file = openForReading(fileName);
    if (!file)
        return none;

    std::uint8_t header[PLAIN_HEADERS_BYTES];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return none;
    if (header[0] != 'B' || header[1] != 'M')
        return none;
    const std::uint32_t offBits = le32(header + 10);
    const std::uint32_t infoSize = le32(header + 14);
    const std::int32_t width = static_cast<std::int32_t>(le32(header + 18));
    const std::int32_t height = static_cast<std::int32_t>(le32(header + 22));
    const int depth = le16(header + 28);
    const std::uint32_t compression = le32(header + 30);
    const std::uint32_t colorsUsed = le32(header + 46);

    if (compression != 0)
        return none;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32)
        return none;
    if (width <= 0 || height <= 0)
        return none;

    const bool paletted = depth <= 8;
    std::uint32_t paletteEntries = 0;
    if (paletted) {
        const std::uint32_t tableSize = 1u << depth;
        if (colorsUsed > tableSize)
            return none;
        paletteEntries = colorsUsed ? colorsUsed : tableSize;
    }
    const int channels = paletted ? 3 : depth / 8;

    // Rows in the file: whole bytes, padded to a multiple of 4.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * depth + 31) / 32 * 4;
    const std::size_t fileBytes = checkedImageBytes(rowBytes, static_cast<std::uint64_t>(height), 1);
    const std::size_t outBytes = checkedImageBytes(width, height, channels);
    if (fileBytes == 0 || outBytes == 0)
        return none;

    const long length = fileLength(file.get(), PLAIN_HEADERS_BYTES);
    if (length < 0)
        return none;
    const std::uint64_t fileSize = static_cast<std::uint64_t>(length);
    const std::uint64_t paletteBytes = static_cast<std::uint64_t>(paletteEntries) * 4;
    std::uint64_t paletteOffset = PLAIN_HEADERS_BYTES;
    std::uint64_t pixelOffset = PLAIN_HEADERS_BYTES + paletteBytes;
    const std::uint64_t paletteEnd = FILE_HEADER_BYTES + static_cast<std::uint64_t>(infoSize) + paletteBytes;
    if (infoSize >= 40 && offBits >= paletteEnd && offBits < fileSize && fileSize - offBits >= fileBytes) {
        paletteOffset = FILE_HEADER_BYTES + infoSize;
        pixelOffset = offBits;
    }
    if (pixelOffset > fileSize || fileSize - pixelOffset < fileBytes)
        return none;  // the pixel rows would come up short

    std::uint8_t palette[256][4] = {};
    if (paletted && !readAt(file.get(), paletteOffset, palette, paletteBytes))
        return none;

    std::uint8_t* rows = new (std::nothrow) std::uint8_t[fileBytes];
    if (!rows)
        return none;
    if (!readAt(file.get(), pixelOffset, rows, fileBytes)) {
        delete[] rows;
        return none;
    }
    file.reset();

    ImageData image;
    image.channels = channels;
    image.width = width;
    image.height = height;
    const std::size_t packedRow = static_cast<std::size_t>(width) * channels;
    if (!paletted && packedRow == rowBytes) {
        // No padding: the rows as read are the image, blue first.
        image.pixels = rows;
        image.bgr = 1;
        return image;
    }
    std::uint8_t* out = new (std::nothrow) std::uint8_t[outBytes];
    if (!out) {
        delete[] rows;
        return none;
    }
    if (paletted) {
        expandPalette(rows, rowBytes, width, height, depth, palette, out);
    } else {
        // 24 bits with padded rows: drop the padding, turn blue first into red first.
        for (int i = 0; i < height; ++i) {
            const std::uint8_t* from = rows + static_cast<std::size_t>(i) * rowBytes;
            std::uint8_t* to = out + static_cast<std::size_t>(i) * packedRow;
            for (int j = 0; j < width; ++j, from += 3, to += 3) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
    }
    delete[] rows;
    image.pixels = out;
    image.bgr = 0;
    return image;
}
