// The library's standard error manager stays in place: the compressor's only
// fatal errors are misuse of the library, which end the generator with the
// library's message.
#include "tools/scenegen/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

bool writeJpeg(const std::string& path, const Picture& picture, int quality)
{
    if (picture.channels != 3 || picture.width <= 0 || picture.height <= 0) {
        std::fprintf(stderr, "scenegen: %s: a JPEG needs a 3-channel picture\n", path.c_str());
        return false;
    }
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    // Must be set before jpeg_create_compress, which can already report errors through it.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);

    unsigned char* encoded = nullptr;
    unsigned long encodedBytes = 0;
    // With a null buffer the library allocates one itself and enlarges it as needed; it is ours to
    // free.
    jpeg_mem_dest(&compressor, &encoded, &encodedBytes);

    compressor.image_width = static_cast<JDIMENSION>(picture.width);
    compressor.image_height = static_cast<JDIMENSION>(picture.height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // Needs the colour space set above, and resets the other parameters, so the choices below must
    // follow it.
    jpeg_set_defaults(&compressor);
    // TRUE limits the quantization values to 255, as baseline JPEG requires.
    jpeg_set_quality(&compressor, quality, TRUE);
    compressor.dct_method = JDCT_ISLOW;
    compressor.optimize_coding = FALSE;
    compressor.density_unit = 1;  // dots per inch
    compressor.X_density = 72;
    compressor.Y_density = 72;

    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        // libjpeg takes a non-const row although it just reads it; next_scanline advances with
        // each row written.
        JSAMPROW row = const_cast<JSAMPROW>(picture.at(0, static_cast<int>(compressor.next_scanline)));
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    // Flushes the remaining data and sets the final buffer address and size, so encoded is read
    // after this.
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);

    const std::vector<std::uint8_t> bytes(encoded, encoded + encodedBytes);
    std::free(encoded);
    return writeWholeFile(path, bytes);
}
