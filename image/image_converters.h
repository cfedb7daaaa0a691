// Converters that make an image fit what OpenGL 1.x takes. Each reads its
// source and returns a new image with a buffer of its own, carrying the
// source's `channels` and `bgr`; the source is never changed or freed (the
// caller frees it). Null `pixels` in the result means the input was refused
// (no pixels, a side too small) or the memory could not be had. They work on
// 1 to 4 channels of 8-bit samples and know nothing of their meaning.
#pragma once

#include <cstdint>

#include "image/image_data.h"

// Bilinear stretch to any size. Target row i samples source row
// i / (H' - 1) * H (column likewise), so the first and last target rows land
// exactly on the first row and one step past the last; samples that reach
// the last source row or column take it without blending across. Values are
// truncated toward zero, never rounded.
ImageData resampleBilinear(const ImageData& source, std::int32_t targetWidth, std::int32_t targetHeight);

// Integer averages of 2 neighbours (across or down) or of 2 x 2 blocks, the
// fraction dropped; an odd last column or row is dropped.
ImageData halveWidth(const ImageData& source);
ImageData halveHeight(const ImageData& source);
ImageData halveBoth(const ImageData& source);

// Blue-first images (3 or 4 channels with `bgr` set) become red first;
// anything else is left alone.
void swapRedBlue(ImageData& image);

// The side that fitImageToLimits stretches `side` to: the side itself when
// it is a power of two, else the next power of two above it.
std::int64_t powerOfTwoTarget(std::int64_t side);

// Makes both sides powers of two (by resampling to the next power of two
// above each side that is not one) and then at most `maxSide` (by halving).
// Each step frees the buffer it replaces; on failure the image is left
// without pixels. False when the image has no pixels or a step fails.
bool fitImageToLimits(ImageData& image, std::int32_t maxSide);
