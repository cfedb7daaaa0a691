// Size limits shared by the readers. Every image file is outside input, so a
// header's sizes are checked before anything is allocated: the product of
// the sides and the bytes per pixel must not overflow and must stay within
// MAX_IMAGE_BYTES, a limit far above any texture the program loads.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint64_t MAX_IMAGE_BYTES = 256u * 1024u * 1024u;

// width * height * bytesPerPixel when every factor is positive and the
// product stays within MAX_IMAGE_BYTES; 0 otherwise. The factors are at most
// 32 bits each, so the checks are made before each multiplication.
inline std::size_t checkedImageBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel)
{
    if (width == 0 || height == 0 || bytesPerPixel == 0)
        return 0;
    if (width > MAX_IMAGE_BYTES || height > MAX_IMAGE_BYTES || bytesPerPixel > MAX_IMAGE_BYTES)
        return 0;
    std::uint64_t pixels = width * height;  // both below 2^28: no overflow
    if (pixels > MAX_IMAGE_BYTES)
        return 0;
    std::uint64_t bytes = pixels * bytesPerPixel;
    if (bytes > MAX_IMAGE_BYTES)
        return 0;
    return static_cast<std::size_t>(bytes);
}
