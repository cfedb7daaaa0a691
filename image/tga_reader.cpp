// Truevision TGA files holding true-colour pixels: uncompressed at 16, 24 or
// 32 bits, or run-length encoded (image type 10) at 24 or 32 bits. Every
// image type other than 10 is read as uncompressed. The pixels are kept in
// file order; the descriptor's origin bits are not looked at, so a file
// stored bottom row first (the format's default) comes out as the texture
// wants it and one stored top row first comes out upside down.
//
// A colour map that a file carries (colour-map type 1) is skipped before the
// pixels. The header's sizes are outside input: images of more than
// MAX_IMAGE_BYTES are rejected, a run-length packet never writes past the
// last pixel, and pixels that a short file does not supply are zero.
#include <cstring>
#include <new>

#include "image/file_handle.h"
#include "image/image_limits.h"
#include "image/image_readers.h"

namespace {

constexpr int HEADER_BYTES = 18;
constexpr int RUN_LENGTH_TRUE_COLOUR = 10;

// Reads up to `bytes` into `target`; what the file does not supply is zero.
void readOrZero(std::FILE* file, std::uint8_t* target, std::size_t bytes)
{
    std::size_t got = std::fread(target, 1, bytes, file);
    std::memset(target + got, 0, bytes - got);
}

// Decodes run-length packets of `pixelBytes`-byte pixels from `data` into
// `out`, writing each pixel's bytes as third, second, first (then fourth):
// the file's blue-first pixels become red first. Stops at the last pixel or
// where the data ends; the caller has zeroed what is not written.
void decodeRuns(const std::uint8_t* data, std::size_t size, int pixelBytes, std::uint8_t* out, std::size_t pixels)
{
    const std::uint8_t* end = data + size;
    const std::size_t b = static_cast<std::size_t>(pixelBytes);
    std::size_t produced = 0;
    while (produced < pixels && data < end) {
        const std::uint8_t packet = *data++;
        std::size_t count = (packet & 0x7Fu) + 1u;
        if (count > pixels - produced)
            count = pixels - produced;
        if (packet & 0x80u) {
            if (static_cast<std::size_t>(end - data) < b)
                return;
            std::uint8_t pixel[4] = {data[2], data[1], data[0], b == 4 ? data[3] : std::uint8_t(0)};
            data += b;
            for (std::size_t k = 0; k < count; ++k, out += b)
                std::memcpy(out, pixel, b);
        } else {
            const std::size_t whole = static_cast<std::size_t>(end - data) / b;
            const bool cut = whole < count;
            if (cut)
                count = whole;
            for (std::size_t k = 0; k < count; ++k, data += b, out += b) {
                out[0] = data[2];
                out[1] = data[1];
                out[2] = data[0];
                if (b == 4)
                    out[3] = data[3];
            }
            if (cut)
                return;  // the data ended inside this packet
        }
        produced += count;
    }
}

}  // namespace

ImageData readTga(const char* fileName)
{
    const ImageData none;
    FileHandle file = openForReading(fileName);
    if (!file)
        return none;

    // Fields that a file too short to hold them does not supply count as 0.
    std::uint8_t header[HEADER_BYTES];
    readOrZero(file.get(), header, sizeof header);
    const int idLength = header[0];
    const int colourMapType = header[1];
    const int imageType = header[2];
    const std::uint32_t colourMapLength = le16(header + 5);
    const std::uint32_t colourMapEntryBits = header[7];
    const int width = le16(header + 12);
    const int height = le16(header + 14);
    const int depth = header[16];
    if (width == 0 || height == 0)
        return none;

    long pixelStart = HEADER_BYTES + idLength;
    if (colourMapType == 1)
        pixelStart += static_cast<long>(colourMapLength * ((colourMapEntryBits + 7) / 8));
    if (std::fseek(file.get(), pixelStart, SEEK_SET) != 0)
        return none;

    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    ImageData image;
    image.width = width;
    image.height = height;

    if (imageType == RUN_LENGTH_TRUE_COLOUR) {
        if (depth != 24 && depth != 32)
            return none;
        const int b = depth / 8;
        const std::size_t bytes = checkedImageBytes(width, height, b);
        if (bytes == 0)
            return none;
        // The longest encoding of the image is one raw packet per pixel; the
        // file is read at most that far, in one piece.
        const std::size_t mostEncoded = pixels * (b + 1);
        long available = fileLength(file.get(), pixelStart);
        std::size_t encodedBytes = 0;
        if (available > pixelStart)
            encodedBytes = static_cast<std::size_t>(available - pixelStart);
        if (encodedBytes > mostEncoded)
            encodedBytes = mostEncoded;
        std::uint8_t* out = new (std::nothrow) std::uint8_t[bytes]();
        std::uint8_t* encoded = new (std::nothrow) std::uint8_t[encodedBytes ? encodedBytes : 1];
        if (!out || !encoded) {
            delete[] out;
            delete[] encoded;
            return none;
        }
        encodedBytes = std::fread(encoded, 1, encodedBytes, file.get());
        decodeRuns(encoded, encodedBytes, b, out, pixels);
        delete[] encoded;
        image.channels = b;
        image.pixels = out;
        image.bgr = 0;
        return image;
    }

    if (depth == 16) {
        const std::size_t bytes = checkedImageBytes(width, height, 3);
        if (bytes == 0)
            return none;
        std::uint8_t* packed = new (std::nothrow) std::uint8_t[pixels * 2];
        std::uint8_t* out = new (std::nothrow) std::uint8_t[bytes];
        if (!packed || !out) {
            delete[] packed;
            delete[] out;
            return none;
        }
        readOrZero(file.get(), packed, pixels * 2);
        for (std::size_t k = 0; k < pixels; ++k) {
            const unsigned v = le16(packed + 2 * k);
            out[3 * k + 0] = static_cast<std::uint8_t>((v >> 7) & 0xF8u);
            out[3 * k + 1] = static_cast<std::uint8_t>((v >> 2) & 0xF8u);
            out[3 * k + 2] = static_cast<std::uint8_t>((v & 0x1Fu) << 3);
        }
        delete[] packed;
        image.channels = 3;
        image.pixels = out;
        image.bgr = 0;
        return image;
    }

    if (depth != 24 && depth != 32)
        return none;
    const int b = depth / 8;
    const std::size_t bytes = checkedImageBytes(width, height, b);
    if (bytes == 0)
        return none;
    // Rows carry no padding, so all of them are one read.
    std::uint8_t* out = new (std::nothrow) std::uint8_t[bytes];
    if (!out)
        return none;
    readOrZero(file.get(), out, bytes);
    image.channels = b;
    image.pixels = out;
    image.bgr = 1;
    return image;
}
