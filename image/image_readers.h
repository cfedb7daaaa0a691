// The image file readers. Each takes a file name and returns a decoded image;
// null `pixels` means the file could not be opened or was rejected (the
// record's other fields then mean nothing). None of them shows anything.
//
// readBmp:  uncompressed Windows BMP of 1, 4, 8, 24 or 32 bits, bottom-up.
//           Palette images come out red first, 24-bit images blue first
//           (`bgr`) when their rows carry no padding and red first otherwise,
//           32-bit images blue first with the fourth byte as alpha.
// readTga:  true-colour TGA, uncompressed (16, 24, 32 bits) or run-length
//           (image type 10; 24 and 32 bits), in file order: the origin bits
//           of the descriptor are not looked at. Pixels a short file does not
//           supply are zero.
// readJpeg: any JPEG that libjpeg decodes, bottom row first, red first. A
//           stream that libjpeg finds fatally broken is rejected after the
//           library's message on standard error; one that merely ends early
//           gives the rows the library made of it.
#pragma once

#include "image/image_data.h"

ImageData readBmp(const char* fileName);
ImageData readTga(const char* fileName);
ImageData readJpeg(const char* fileName);

// Reverses the order of the rows in place. An image without pixels is left
// alone, and so is one whose new buffer cannot be had.
void flipVertical(ImageData& image);

// The reader for a file name, chosen by its extension: the text after the
// last '.', at most its first four characters, in any case. "bmp" reads BMP,
// "jpg" and "jpeg" (so also ".jpegx") JPEG, "tga" TGA; anything else, or no
// '.' at all, has no reader (null).
using ImageReader = ImageData (*)(const char* fileName);
ImageReader imageReaderFor(const char* fileName);
