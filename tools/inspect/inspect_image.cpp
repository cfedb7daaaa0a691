// penumbrix-inspect image FILE [--fit MAX]
//
// Writes what the texture loader's reader makes of FILE (and, with --fit,
// what fitting it to a maximum texture size of MAX makes of that) as a binary
// PAM file on standard output: rows in memory order, so the first row is the
// texture's bottom row, blue-first pixels turned red first. A file that the
// program would reject ends with exit status 1 and the text of the message
// the program would show. No display is needed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/image_converters.h"
#include "image/image_readers.h"
#include "image/texture.h"
#include "platform/text_encoding.h"
#include "tools/inspect/subcommands.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: penumbrix-inspect image FILE [--fit MAX]\n");
    return 2;
}

const char* tupleType(int channels)
{
    switch (channels) {
    case 1:
        return "GRAYSCALE";
    case 3:
        return "RGB";
    case 4:
        return "RGB_ALPHA";
    default:
        return nullptr;
    }
}

}  // namespace

int inspectImage(int argc, char** argv)
{
    const char* file = nullptr;
    long maxSide = 0;
    bool fit = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fit") == 0 && i + 1 < argc) {
            char* end = nullptr;
            maxSide = std::strtol(argv[++i], &end, 10);
            if (*end || maxSide < 1 || maxSide > 1L << 30)
                return usage();
            fit = true;
        } else if (!file) {
            file = argv[i];
        } else {
            return usage();
        }
    }
    if (!file)
        return usage();

    // The loader's message for an unreadable image: its caption and the name.
    const std::string notFound = utf8FromWindows1250(TEXTURE_NOT_FOUND_CAPTION) + ": " + file + "\n";
    const ImageReader reader = imageReaderFor(file);
    if (!reader) {
        std::fputs(notFound.c_str(), stderr);
        return 1;
    }
    ImageData image = reader(file);
    if (!image.pixels) {
        std::fputs(notFound.c_str(), stderr);
        return 1;
    }
    if (fit && !fitImageToLimits(image, static_cast<std::int32_t>(maxSide))) {
        std::fprintf(stderr, "%s: not enough memory to fit the image to %ld pixels\n", file, maxSide);
        return 1;
    }
    const char* type = tupleType(image.channels);
    if (!type) {
        std::fprintf(stderr, "%s: %d channels per pixel, which no texture takes\n", file, image.channels);
        delete[] image.pixels;
        return 1;
    }
    swapRedBlue(image);
    std::printf("P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", image.width, image.height,
                image.channels, type);
    const std::size_t bytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                              static_cast<std::size_t>(image.channels);
    const bool written = std::fwrite(image.pixels, 1, bytes, stdout) == bytes && std::fflush(stdout) == 0;
    delete[] image.pixels;
    return written ? 0 : 1;
}
