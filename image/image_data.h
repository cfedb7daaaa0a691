// A decoded image: what every reader returns and every converter takes and
// returns. Rows are `width` * `channels` bytes, back to back, and the first
// row in memory becomes the texture's bottom row. Null `pixels` means "no
// image" and is how readers and converters report failure. Whoever holds the
// record owns the buffer and frees it (with delete[]) exactly once; copying
// the record copies only the reference.
#pragma once

#include <cstdint>

struct ImageData {
    std::int32_t channels = 0;        // bytes per pixel: 1 (uploaded as alpha), 3, or 4
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels = nullptr;   // width * height * channels bytes, or null
    std::uint8_t bgr = 0;             // 3 and 4 channels: blue first (B, G, R, A) when set
};
