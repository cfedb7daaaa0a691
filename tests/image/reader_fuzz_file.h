// The fuzz targets hand their input to a reader as a file, as the program
// does; one scratch file per process is rewritten for every input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "image/image_data.h"

inline const std::string& fuzzFilePath(const char* extension)
{
    static const std::string path = [extension] {
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder && *folder ? folder : "/tmp") + "/penumbrix-fuzz-" +
                           std::to_string(getpid()) + extension;
        return name;
    }();
    return path;
}

inline bool writeFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Touches every byte of a decoded image, so that a buffer shorter than its
// sides say shows under AddressSanitizer; a bad record ends the run.
inline void checkImage(const ImageData& image)
{
    if (!image.pixels)
        return;
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4))
        std::abort();
    const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * image.channels;
    unsigned sum = 0;
    for (std::size_t k = 0; k < bytes; ++k)
        sum += image.pixels[k];
    volatile unsigned sink = sum;
    (void)sink;
}
