// JPEG files through libjpeg (interface version 62). The library's standard
// error manager is used unchanged: an error that the library treats as fatal
// (not a JPEG file, an unsupported or damaged stream) prints the library's
// message on standard error and ends the process with exit status 1, and the
// caller never regains control. Warnings are counted by the library and the
// image is used with whatever samples it produced.
//
// libjpeg delivers the top row first; the rows are turned over at the end so
// that the picture's bottom row comes first, as every texture has it.
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>

#include "image/file_handle.h"
#include "image/image_limits.h"
#include "image/image_readers.h"

ImageData readJpeg(const char* fileName)
{
    ImageData result;
    FileHandle file = openForReading(fileName);
    if (!file)
        return result;

    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    decompressor.err = jpeg_std_error(&errors);
    jpeg_CreateDecompress(&decompressor, 62, sizeof(jpeg_decompress_struct));
    jpeg_stdio_src(&decompressor, file.get());
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);

    const int channels = decompressor.output_components;
    const int width = static_cast<int>(decompressor.output_width);
    const int height = static_cast<int>(decompressor.output_height);
    const std::size_t bytes = checkedImageBytes(decompressor.output_width, decompressor.output_height,
                                                static_cast<std::uint64_t>(channels > 0 ? channels : 0));
    std::uint8_t* pixels = bytes ? new (std::nothrow) std::uint8_t[bytes] : nullptr;
    JSAMPROW* rows = pixels ? new (std::nothrow) JSAMPROW[static_cast<std::size_t>(height)] : nullptr;
    if (!rows) {
        // Too large or no memory: abandon the decompression.
        delete[] pixels;
        jpeg_destroy_decompress(&decompressor);
        return result;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    for (int i = 0; i < height; ++i)
        rows[i] = pixels + static_cast<std::size_t>(i) * rowBytes;
    while (decompressor.output_scanline < decompressor.output_height) {
        const JDIMENSION done = decompressor.output_scanline;
        jpeg_read_scanlines(&decompressor, rows + done, decompressor.output_height - done);
    }
    delete[] rows;
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    file.reset();

    result.channels = channels;
    result.width = width;
    result.height = height;
    result.pixels = pixels;
    result.bgr = 0;
    flipVertical(result);
    return result;
}

void flipVertical(ImageData& image)
{
    if (!image.pixels)
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.channels);
    const std::size_t height = static_cast<std::size_t>(image.height);
    std::uint8_t* flipped = new (std::nothrow) std::uint8_t[rowBytes * height];
    if (!flipped)
        return;
    for (std::size_t i = 0; i < height; ++i)
        std::memcpy(flipped + i * rowBytes, image.pixels + (height - 1 - i) * rowBytes, rowBytes);
    delete[] image.pixels;
    image.pixels = flipped;
}
