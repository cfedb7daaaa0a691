/*
 * Takes medians and saves the back buffer as a BMP: writeBackBufferBmp reads tightly packed RGB
 * rows, which writeBmp pads and reorders for the file.
 */
#include "bench/frame_peer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

double median(std::vector<double> values)
{
    // With no values, n / 2 - 1 below would wrap around.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count averages the middle two: 1, 2, 3, 10 gives 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

bool writeBmp(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // BMP rows fill a multiple of four bytes: a width of 5 needs 15, stored as 16.
    const int row = (width * 3 + 3) / 4 * 4;
    const unsigned size = 54 + static_cast<unsigned>(row * height);
    // Low byte first, whatever the machine's byte order.
    auto put = [&](unsigned value, int bytes) {
        for (int b = 0; b < bytes; ++b)
            std::fputc(static_cast<int>((value >> (8 * b)) & 0xFF), file);
    };
    std::fputs("BM", file);
    put(size, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<unsigned>(width), 4);
    put(static_cast<unsigned>(height), 4);
    put(1, 2);
    put(24, 2);
    for (int k = 0; k < 6; ++k)
        put(0, 4);
    // Reused for each row; the loop leaves its padding bytes at zero.
    std::vector<unsigned char> line(static_cast<std::size_t>(row), 0);
    // glReadPixels gives the bottom row first, as BMP stores it.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // BMP stores blue first.
            line[x * 3 + 0] = p[2];
            line[x * 3 + 1] = p[1];
            line[x * 3 + 2] = p[0];
        }
        std::fwrite(line.data(), 1, line.size(), file);
    }
    return std::fclose(file) == 0;
}

}  // namespace

bool writeBackBufferBmp(const std::string& path, int width, int height)
{
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glReadBuffer(GL_BACK);
    // rgb has no row padding; at alignment 4, rows 5 pixels wide would start 16 bytes apart, not
    // 15, and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return writeBmp(path, width, height, rgb);
}
