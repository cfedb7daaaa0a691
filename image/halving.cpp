// Halving by integer averages, the fraction dropped: the maximum-size step
// of fitting an image to a texture.
#include <cstddef>
#include <new>

#include "image/image_converters.h"

namespace {

// A result of the given size with an unfilled buffer, or null pixels.
ImageData allocateLike(const ImageData& source, std::int32_t width, std::int32_t height)
{
    ImageData result;
    // The result is never larger than the source, whose buffer already exists, so this product
    // needs no limit check of its own.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(source.channels);
    result.pixels = new (std::nothrow) std::uint8_t[bytes];
    // The sizes are still zero here; callers test only the pixels.
    if (!result.pixels)
        return result;
    result.channels = source.channels;
    result.width = width;
    result.height = height;
    result.bgr = source.bgr;
    return result;
}

// A side that is to be halved needs at least 2, since 1 / 2 would give an image with no rows or
// columns; the other side needs only 1.
bool halvable(const ImageData& source, bool across, bool down)
{
    return source.pixels && source.channels > 0 && source.width >= (across ? 2 : 1) &&
           source.height >= (down ? 2 : 1);
}

}  // namespace

ImageData halveWidth(const ImageData& source)
{
    if (!halvable(source, true, false))
        return ImageData{};
    // Width 5 gives 2: columns 0 and 1 make the first, 2 and 3 the second, and column 4 is never
    // read.
    ImageData result = allocateLike(source, source.width / 2, source.height);
    if (!result.pixels)
        return result;
    const std::size_t c = static_cast<std::size_t>(source.channels);
    // Taken from the source width, not twice the result's, so that each row starts in the right
    // place when an odd column is dropped.
    const std::size_t stride = static_cast<std::size_t>(source.width) * c;
    std::uint8_t* out = result.pixels;
    for (std::int32_t i = 0; i < result.height; ++i) {
        const std::uint8_t* row = source.pixels + static_cast<std::size_t>(i) * stride;
        // Stepping by two pixels pairs the same channel of both neighbours. The sum is an int, so
        // 255 + 255 does not wrap; 10 and 13 give 23 >> 1 = 11.
        for (std::int32_t j = 0; j < result.width; ++j, row += 2 * c)
            for (std::size_t k = 0; k < c; ++k)
                *out++ = static_cast<std::uint8_t>((row[k] + row[c + k]) >> 1);
    }
    return result;
}

ImageData halveHeight(const ImageData& source)
{
    if (!halvable(source, false, true))
        return ImageData{};
    ImageData result = allocateLike(source, source.width, source.height / 2);
    if (!result.pixels)
        return result;
    // Both rows keep their full width, so samples pair up by position and channels need no loop of
    // their own.
    const std::size_t stride = static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.channels);
    std::uint8_t* out = result.pixels;
    for (std::int32_t i = 0; i < result.height; ++i) {
        // 2 * i is at most the source height minus 2, which keeps the lower row inside the buffer.
        const std::uint8_t* upper = source.pixels + static_cast<std::size_t>(2 * i) * stride;
        const std::uint8_t* lower = upper + stride;
        for (std::size_t k = 0; k < stride; ++k)
            *out++ = static_cast<std::uint8_t>((upper[k] + lower[k]) >> 1);
    }
    return result;
}

// Sums all four samples before dropping the fraction once, so it can differ from halving each way
// in turn: 1, 0 over 1, 2 gives 4 >> 2 = 1 here, but 0 and 1, then 0, in two steps.
ImageData halveBoth(const ImageData& source)
{
    if (!halvable(source, true, true))
        return ImageData{};
    ImageData result = allocateLike(source, source.width / 2, source.height / 2);
    if (!result.pixels)
        return result;
    const std::size_t c = static_cast<std::size_t>(source.channels);
    const std::size_t stride = static_cast<std::size_t>(source.width) * c;
    std::uint8_t* out = result.pixels;
    for (std::int32_t i = 0; i < result.height; ++i) {
        const std::uint8_t* upper = source.pixels + static_cast<std::size_t>(2 * i) * stride;
        const std::uint8_t* lower = upper + stride;
        for (std::int32_t j = 0; j < result.width; ++j, upper += 2 * c, lower += 2 * c)
            for (std::size_t k = 0; k < c; ++k)
                *out++ = static_cast<std::uint8_t>((upper[k] + upper[c + k] + lower[k] + lower[c + k]) >> 2);
    }
    return result;
}
