// Fitting an image to OpenGL 1.x texture rules: power-of-two sides first,
// then halving until no side exceeds the maximum texture size.
#include <new>

#include "image/image_converters.h"

namespace {

bool powerOfTwo(std::int64_t side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

// Takes `next` in place of the image, freeing the old buffer.
bool replace(ImageData& image, const ImageData& next)
{
    delete[] image.pixels;
    image = next;
    return image.pixels != nullptr;
}

}  // namespace

// 2 to the power of the side's number of significant bits: the next power
// of two above it (0 gives 1).
std::int64_t powerOfTwoTarget(std::int64_t side)
{
    if (powerOfTwo(side))
        return side;
    int bits = 0;
    for (std::int64_t rest = side; rest > 0; rest >>= 1)
        ++bits;
    return std::int64_t{1} << bits;
}

bool fitImageToLimits(ImageData& image, std::int32_t maxSide)
{
    if (!image.pixels)
        return false;
    if (!powerOfTwo(image.width) || !powerOfTwo(image.height)) {
        const std::int64_t width = powerOfTwoTarget(image.width);
        const std::int64_t height = powerOfTwoTarget(image.height);
        if (width > INT32_MAX || height > INT32_MAX)
            return replace(image, ImageData{});
        if (!replace(image, resampleBilinear(image, static_cast<std::int32_t>(width),
                                             static_cast<std::int32_t>(height))))
            return false;
    }
    while (image.width > maxSide && image.height > maxSide)
        if (!replace(image, halveBoth(image)))
            return false;
    while (image.width > maxSide)
        if (!replace(image, halveWidth(image)))
            return false;
    while (image.height > maxSide)
        if (!replace(image, halveHeight(image)))
            return false;
    return true;
}
