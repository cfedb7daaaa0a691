// Blue-first pixels turned red first, for drivers without blue-first formats.
#include <cstddef>

#include "image/image_converters.h"

void swapRedBlue(ImageData& image)
{
    // One-channel images have no red or blue to exchange. Red-first images are left alone, so a
    // second call changes nothing.
    if (!image.bgr || image.channels < 3 || !image.pixels)
        return;
    const std::size_t c = static_cast<std::size_t>(image.channels);
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    std::uint8_t* p = image.pixels;
    for (std::size_t k = 0; k < count; ++k, p += c) {
        const std::uint8_t blue = p[0];
        p[0] = p[2];
        p[2] = blue;
    }
    // Makes formatsFor pick the red-first format for these pixels.
    image.bgr = 0;
}
