// Builders of small BMP and TGA files for the reader tests, so that each test
// states the shape of the file it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/image_data.h"

// Little-endian bytes appended to a string.
struct Bytes {
    std::string data;
    Bytes& u8(unsigned value);
    Bytes& u16(unsigned value);
    Bytes& u32(std::uint32_t value);
    Bytes& raw(const std::string& bytes);
    Bytes& fill(std::size_t count, std::uint8_t value);
};

struct BmpShape {
    std::int32_t width = 1;
    std::int32_t height = 1;
    unsigned depth = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t infoSize = 40;                // bytes past 40 are written as zeros
    std::vector<std::uint32_t> palette;         // entries as 0x00RRGGBB
    std::uint32_t gap = 0;                      // bytes between the palette and the pixels
    std::int64_t offBits = -1;                  // -1: where the pixels really start
    std::string rows;                           // the pixel rows as stored, padding included
};

std::string bmpFile(const BmpShape& shape);

// Rows of a `depth`-bit BMP padded to 4 bytes from unpadded row contents.
std::string paddedRows(const std::vector<std::string>& rows);

struct TgaShape {
    unsigned idLength = 0;
    unsigned colourMapType = 0;
    unsigned imageType = 2;
    unsigned colourMapLength = 0;
    unsigned colourMapEntryBits = 0;
    unsigned width = 1;
    unsigned height = 1;
    unsigned depth = 24;
    unsigned descriptor = 0;
    std::string afterHeader;                    // image ID, colour map and pixel data
};

std::string tgaFile(const TgaShape& shape);

// The image's pixel bytes, or "" when it has none.
std::string pixelBytes(const ImageData& image);

// Frees the buffer of an image that a test holds, on every path out of it.
struct OwnedImage {
    ImageData image;
    explicit OwnedImage(const ImageData& taken) : image(taken) {}
    ~OwnedImage() { delete[] image.pixels; }
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;
    const ImageData* operator->() const { return &image; }
};
