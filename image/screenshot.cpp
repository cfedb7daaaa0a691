// The pixel buffer has the layout that glReadPixels gives with a pack
// alignment of 4 and that a BMP file stores: rows bottom first, each padded
// to a multiple of 4 bytes. It is read blue first where the driver offers
// GL_BGR_EXT and swapped on the way otherwise, so the file is the same
// either way. The buffer starts zeroed, so the padding bytes that carry no
// pixel are written as zeros.
//
// A screenshot that cannot be saved (a folder the user may not write to, a
// full disk) says so on standard error, since the user pressed the key and
// would otherwise look for a file that never came; a file left half written
// is removed again.
#include "image/screenshot.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <unistd.h>

#include "state/extensions.h"

namespace {

constexpr int LAST_NUMBER = 998;

void put16(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value)
{
    put16(at, value);
    put16(at + 2, value >> 16);
}

// Names the folder, which is the working folder however the data was found,
// so that the user knows where the file was looked for.
void reportNotSaved(const char* name, int error)
{
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        std::snprintf(folder, sizeof folder, "%s", "the working folder");
    std::fprintf(stderr, "penumbrix: cannot save the screenshot %s in %s: %s\n", name, folder, std::strerror(error));
    std::fflush(stderr);
}

}  // namespace

std::string saveScreenshot(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return {};  // no buffer can be made for such a rectangle
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(height);
    std::uint8_t* buffer = new (std::nothrow) std::uint8_t[imageBytes]();
    if (!buffer) {
        reportNotSaved("of this frame", ENOMEM);
        return {};
    }

    const bool blueFirst = glExtensions.bgra != 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, blueFirst ? GL_BGR_EXT : GL_RGB, GL_UNSIGNED_BYTE, buffer);

    char name[16] = {};
    for (int n = 0; n <= LAST_NUMBER; ++n) {
        std::snprintf(name, sizeof name, "screen%03d.bmp", n);
        std::FILE* existing = std::fopen(name, "rb");
        if (!existing)
            break;
        std::fclose(existing);
    }
    std::FILE* file = std::fopen(name, "wb");
    if (!file) {
        reportNotSaved(name, errno);
        delete[] buffer;
        return {};
    }

    std::uint8_t header[54] = {'B', 'M'};
    put32(header + 2, static_cast<std::uint32_t>(54 + imageBytes));
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, static_cast<std::uint32_t>(width));
    put32(header + 22, static_cast<std::uint32_t>(height));
    put16(header + 26, 1);
    put16(header + 28, 24);
    put32(header + 34, static_cast<std::uint32_t>(imageBytes));
    bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header;

    if (!blueFirst) {
        for (std::int32_t i = 0; i < height; ++i) {
            std::uint8_t* p = buffer + static_cast<std::size_t>(i) * rowBytes;
            for (std::int32_t j = 0; j < width; ++j, p += 3) {
                const std::uint8_t red = p[0];
                p[0] = p[2];
                p[2] = red;
            }
        }
    }
    written = written && std::fwrite(buffer, 1, imageBytes, file) == imageBytes;
    int error = errno;
    delete[] buffer;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(name);
        reportNotSaved(name, error);
        return {};
    }
    return name;
}
