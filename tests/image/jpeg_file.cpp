#include "tests/image/jpeg_file.h"

#include <cstdio>

#include <jpeglib.h>

void writeJpeg(const char* name, int width, int height, int components, const std::vector<int>& top,
               const std::vector<int>& bottom, bool progressive)
{
    std::FILE* file = std::fopen(name, "wb");
    if (!file)
        return;
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = components;
    compressor.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width * components));
    while (compressor.next_scanline < compressor.image_height) {
        const std::vector<int>& colour = compressor.next_scanline < JDIMENSION(height / 2) ? top : bottom;
        for (int j = 0; j < width; ++j)
            for (int k = 0; k < components; ++k)
                row[static_cast<std::size_t>(j * components + k)] = static_cast<JSAMPLE>(colour[k]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::fclose(file);
}
