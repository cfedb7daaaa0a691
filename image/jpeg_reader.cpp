// JPEG files through libjpeg (interface version 62). The library's standard
// error manager is used with one change: an error that the library treats as
// fatal (not a JPEG file, an unsupported or damaged stream) still has its
// message written to standard error by the library's own routine, but then
// comes back here instead of ending the process, and the file is refused
// like any unreadable image. Warnings are counted by the library and the
// image is used with whatever samples it produced, so a file that merely
// ends early loads with the rows it has.
//
// A fatal error leaves the library by longjmp. Everything the decoding must
// release lives in a record of the caller's frame, and the function that
// calls setjmp holds no object with a destructor, so the jump skips nothing
// that needs one.
//
// libjpeg delivers the top row first; the rows are turned over at the end so
// that the picture's bottom row comes first, as every texture has it.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>

#include "image/file_handle.h"
#include "image/image_limits.h"
#include "image/image_readers.h"

namespace {

struct RecoverableErrors {
    jpeg_error_mgr standard;  // first: the library's pointer to it is a pointer to this record
    std::jmp_buf recovery;
};

[[noreturn]] void recoverFromFatalError(j_common_ptr library)
{
    (*library->err->output_message)(library);
    std::longjmp(reinterpret_cast<RecoverableErrors*>(library->err)->recovery, 1);
}

// What one decoding holds, released by the caller however it ends.
struct Decoding {
    jpeg_decompress_struct decompressor{};
    RecoverableErrors errors{};
    std::uint8_t* pixels = nullptr;
    JSAMPROW* rows = nullptr;
};

// Decodes the open file into `d.pixels`, top row first, and fills in the
// image's size. False when the library gave up on the file, when the image
// is above the readers' limit, or when memory is refused.
bool decode(Decoding& d, std::FILE* file, ImageData& image)
{
    d.decompressor.err = jpeg_std_error(&d.errors.standard);
    d.errors.standard.error_exit = recoverFromFatalError;
    if (setjmp(d.errors.recovery))
        return false;
    jpeg_CreateDecompress(&d.decompressor, 62, sizeof(jpeg_decompress_struct));
    jpeg_stdio_src(&d.decompressor, file);
    jpeg_read_header(&d.decompressor, TRUE);
    // Checked before the decompression starts, since that is where the
    // library allocates whole-image buffers for a progressive file.
    if (!checkedImageBytes(d.decompressor.image_width, d.decompressor.image_height,
                           static_cast<std::uint64_t>(d.decompressor.num_components > 0 ? d.decompressor.num_components
                                                                                        : 0)))
        return false;
    jpeg_start_decompress(&d.decompressor);

    const int channels = d.decompressor.output_components;
    const std::size_t bytes = checkedImageBytes(d.decompressor.output_width, d.decompressor.output_height,
                                                static_cast<std::uint64_t>(channels > 0 ? channels : 0));
    d.pixels = bytes ? new (std::nothrow) std::uint8_t[bytes] : nullptr;
    d.rows = d.pixels ? new (std::nothrow) JSAMPROW[d.decompressor.output_height] : nullptr;
    if (!d.rows)
        return false;
    const std::size_t rowBytes =
        static_cast<std::size_t>(d.decompressor.output_width) * static_cast<std::size_t>(channels);
    for (JDIMENSION i = 0; i < d.decompressor.output_height; ++i)
        d.rows[i] = d.pixels + static_cast<std::size_t>(i) * rowBytes;
    while (d.decompressor.output_scanline < d.decompressor.output_height) {
        const JDIMENSION done = d.decompressor.output_scanline;
        jpeg_read_scanlines(&d.decompressor, d.rows + done, d.decompressor.output_height - done);
    }
    jpeg_finish_decompress(&d.decompressor);

    image.channels = channels;
    image.width = static_cast<std::int32_t>(d.decompressor.output_width);
    image.height = static_cast<std::int32_t>(d.decompressor.output_height);
    return true;
}

}  // namespace

ImageData readJpeg(const char* fileName)
{
    ImageData result;
    FileHandle file = openForReading(fileName);
    if (!file)
        return result;

    Decoding d;
    ImageData decoded;
    const bool decodedWhole = decode(d, file.get(), decoded);
    // Also after a fatal error, which leaves the library's own memory to this call.
    jpeg_destroy_decompress(&d.decompressor);
    delete[] d.rows;
    if (!decodedWhole) {
        delete[] d.pixels;
        return result;
    }
    file.reset();

    result = decoded;
    result.pixels = d.pixels;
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
