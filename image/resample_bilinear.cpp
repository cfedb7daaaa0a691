// Bilinear resampling. The source is copied once into 32-bit floats; the
// sample positions and their fractions are taken as 32-bit floats and the
// blends are summed in double precision, so that a uniform image stays
// exactly uniform and truncation toward zero never loses a whole step.
//
// Neither the target nor the float copy may exceed the readers' limit on an
// image: a side just above a power of two nearly doubles when resampled, and
// the copy takes four bytes a sample, so a picture that the readers accept
// could otherwise ask for several times that limit. Such a resampling is
// refused like memory that is not there.
#include <cmath>
#include <cstddef>
#include <new>

#include "image/image_converters.h"
#include "image/image_limits.h"

namespace {

struct Position {
    std::size_t index;  // the source row or column before the sample
    double fraction;    // how far past it, as the 32-bit float gave it
    bool last;          // the index is the last source row or column: no blend
};

// Positions of every target row (or column): i / (target - 1) * side, 0 when
// the target side is 1.
Position* positions(std::int32_t target, std::int32_t side)
{
    Position* table = new (std::nothrow) Position[static_cast<std::size_t>(target)];
    if (!table)
        return nullptr;
    for (std::int32_t i = 0; i < target; ++i) {
        float at = 0.0f;
        if (target > 1)
            at = static_cast<float>(i) / static_cast<float>(target - 1) * static_cast<float>(side);
        const float whole = std::floor(at);
        const auto index = static_cast<std::int64_t>(whole);
        table[i].last = index >= side - 1;
        table[i].index = static_cast<std::size_t>(table[i].last ? side - 1 : index);
        table[i].fraction = static_cast<double>(at - whole);
    }
    return table;
}

}  // namespace

ImageData resampleBilinear(const ImageData& source, std::int32_t targetWidth, std::int32_t targetHeight)
{
    ImageData result;
    if (!source.pixels || source.width <= 0 || source.height <= 0 || source.channels <= 0 || targetWidth <= 0 ||
        targetHeight <= 0)
        return result;
    const std::size_t c = static_cast<std::size_t>(source.channels);
    const std::size_t w = static_cast<std::size_t>(source.width);
    const std::size_t h = static_cast<std::size_t>(source.height);
    const std::size_t tw = static_cast<std::size_t>(targetWidth);
    const std::size_t th = static_cast<std::size_t>(targetHeight);
    const std::size_t targetBytes = checkedImageBytes(tw, th, c);
    if (targetBytes == 0 || checkedImageBytes(w, h, c * sizeof(float)) == 0)
        return result;

    std::uint8_t* target = new (std::nothrow) std::uint8_t[targetBytes];
    if (!target)
        return result;
    float* samples = new (std::nothrow) float[w * h * c];
    Position* rows = samples ? positions(targetHeight, source.height) : nullptr;
    Position* columns = rows ? positions(targetWidth, source.width) : nullptr;
    if (!columns) {
        delete[] rows;
        delete[] samples;
        delete[] target;
        return result;
    }
    for (std::size_t k = 0; k < w * h * c; ++k)
        samples[k] = source.pixels[k];

    const std::size_t stride = w * c;
    std::uint8_t* out = target;
    for (std::size_t i = 0; i < th; ++i) {
        const Position& y = rows[i];
        const float* row0 = samples + y.index * stride;
        const float* row1 = y.last ? row0 : row0 + stride;
        const double fy = y.fraction;
        for (std::size_t j = 0; j < tw; ++j) {
            const Position& x = columns[j];
            const float* p00 = row0 + x.index * c;
            const float* p01 = row1 + x.index * c;
            const double fx = x.fraction;
            for (std::size_t k = 0; k < c; ++k) {
                double value;
                if (!x.last && !y.last) {
                    value = ((1.0 - fx) * p00[k] + fx * p00[c + k]) * (1.0 - fy) +
                            ((1.0 - fx) * p01[k] + fx * p01[c + k]) * fy;
                } else if (!x.last) {
                    value = (1.0 - fx) * p00[k] + fx * p00[c + k];
                } else if (!y.last) {
                    value = (1.0 - fy) * p00[k] + fy * p01[k];
                } else {
                    value = p00[k];
                }
                *out++ = static_cast<std::uint8_t>(value);
            }
        }
    }
    delete[] columns;
    delete[] rows;
    delete[] samples;

    result.channels = source.channels;
    result.width = targetWidth;
    result.height = targetHeight;
    result.pixels = target;
    result.bgr = source.bgr;
    return result;
}
