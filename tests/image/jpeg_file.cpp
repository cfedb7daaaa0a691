/*
 * Makes small JPEG files through libjpeg: a picture of two flat colours, and a progressive one
 * whose header is then rewritten to claim sides its data do not have. The second is built on the
 * first, read back as bytes, changed in place and written again. Names are opened as given, so
 * relative ones land in the current directory.
 */
#include "tests/image/jpeg_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <jpeglib.h>

void writeJpeg(const char* name, int width, int height, int components, const std::vector<int>& top,
               const std::vector<int>& bottom, bool progressive)
{
    std::FILE* file = std::fopen(name, "wb");
    if (!file)
        return;
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    // Set before jpeg_create_compress, which already reports its own errors through it.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = components;
    compressor.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space set above, and must come before the quality and the
    // progression, which it would reset.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width * components));
    while (compressor.next_scanline < compressor.image_height) {
        // The half rounds down, so with an odd height the middle row takes the bottom colour.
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

bool writeHugeProgressiveJpeg(const char* name)
{
    writeJpeg(name, 16, 16, 3, {1, 2, 3}, {4, 5, 6}, true);
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The progressive frame header: marker, length (2), precision (1), then height and width.
    const std::size_t frame = bytes.find("\xFF\xC2");
    // The sides are bytes 5 to 8 after the marker. A file that could not be written or read gives
    // no bytes and ends here too.
    if (frame == std::string::npos || bytes.size() < frame + 9)
        return false;
    // 0xFDE8 is 65000, high byte first, once for each side. Four bytes replace four, so nothing
    // after them moves.
    bytes.replace(frame + 5, 4, "\xFD\xE8\xFD\xE8");
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}
