// The data files the generator writes, as the tests of the generated data
// folder find them: in the committed data/ folder of the source tree.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_data.h"

// The committed file `name` of data/.
std::string committedFile(const std::string& name);

// The decoded image (by our readers, chosen by the extension) of a file;
// frees its pixels at the end.
struct DecodedImage {
    ImageData image;
    explicit DecodedImage(const std::string& path);
    ~DecodedImage() { delete[] image.pixels; }
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    bool loaded() const { return image.pixels != nullptr; }
    std::size_t size() const
    {
        return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
               static_cast<std::size_t>(image.channels);
    }
    // Red, green, blue (and alpha) of the pixel at (x, y), y counted from the first row in memory.
    std::uint8_t sample(int x, int y, int channel) const;
};
