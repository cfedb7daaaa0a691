// penumbrix-inspect image FILE [--fit MAX]
//
// Writes what the texture loader's reader makes of FILE (and, with --fit,
// what fitting it to a maximum texture size of MAX makes of that) as a binary
// PAM file on standard output, top row first as every viewer shows it: the
// texture's top row (its last row in memory) comes first, so the picture is
// the texture as the program draws it, upside down where the program will
// draw it so. Blue-first pixels are turned red first, and a fourth channel
// is written opaque: the program draws its textures without blending, so
// the file's alpha shows nowhere. Standard error carries one line
// "FILE: note" for each way the texture differs from the picture other
// programs show of the file. A file that the program would reject ends with
// exit status 1, the program's message and a line "FILE: verdict: why".
// The picture is binary, so it is not written to a terminal. No display is
// needed.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/image_converters.h"
#include "image/texture.h"
#include "platform/message_text.h"
#include "tools/inspect/image_verdict.h"
#include "tools/inspect/subcommands.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: penumbrix-inspect image FILE [--fit MAX]\n");
    return 2;
}

// The largest side --fit takes; a texture larger than any driver's maximum.
constexpr long LARGEST_FIT = 1L << 30;

// Which argument is wrong and why, then the usage line.
int wrongArgument(const std::string& why)
{
    std::fprintf(stderr, "penumbrix-inspect image: %s\n", why.c_str());
    return usage();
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

// The file name's last part without its extension, for a picture's name.
std::string pictureName(const std::string& file)
{
    std::string name = file.substr(file.rfind('/') + 1);
    const std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return (name.empty() ? "picture" : name) + ".pam";
}

void makeOpaque(ImageData& image)
{
    if (image.channels != 4)
        return;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    for (std::size_t k = 0; k < pixels; ++k)
        image.pixels[4 * k + 3] = 255;
}

// The rows from the last in memory to the first.
bool writePam(const ImageData& image, const char* type)
{
    std::printf("P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", image.width, image.height,
                image.channels, type);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.channels);
    for (std::size_t row = static_cast<std::size_t>(image.height); row-- > 0;) {
        if (std::fwrite(image.pixels + row * rowBytes, 1, rowBytes, stdout) != rowBytes)
            return false;
    }
    return std::fflush(stdout) == 0;
}

}  // namespace

int inspectImage(int argc, char** argv)
{
    const char* file = nullptr;
    long maxSide = 0;
    bool fit = false;
    const std::string fitRange = "the largest texture side, a whole number from 1 to " + std::to_string(LARGEST_FIT);
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--fit") {
            if (i + 1 >= argc)
                return wrongArgument("--fit needs " + fitRange);
            const char* value = argv[++i];
            char* end = nullptr;
            errno = 0;
            maxSide = std::strtol(value, &end, 10);
            if (end == value || *end || errno == ERANGE || maxSide < 1 || maxSide > LARGEST_FIT)
                return wrongArgument("--fit takes " + fitRange + ", not '" + value + "'");
            fit = true;
        } else if (argument.rfind("--", 0) == 0) {
            return wrongArgument("unknown option '" + argument + "'");
        } else if (file) {
            return wrongArgument("one FILE at a time: '" + argument + "' is a second");
        } else {
            file = argv[i];
        }
    }
    if (!file)
        return wrongArgument("no FILE given");
    if (isatty(STDOUT_FILENO)) {
        std::fprintf(stderr,
                     "penumbrix-inspect image: standard output is a terminal, and the picture is binary: "
                     "redirect it to a file, for example\n  penumbrix-inspect image %s > %s\n",
                     file, pictureName(file).c_str());
        return 2;
    }

    ImageVerdict verdict = judgeImage(file, true);
    ImageData image = verdict.image;
    if (!verdict.read()) {
        delete[] image.pixels;
        // The loader's message for a refused image: its caption and the name.
        std::fprintf(stderr, "%s: %s\n", MessageText(TEXTURE_NOT_FOUND_CAPTION).utf8().c_str(), file);
        std::fprintf(stderr, "%s: %s%s%s\n", file, verdict.verdict.c_str(), verdict.why.empty() ? "" : ": ",
                     verdict.why.c_str());
        return 1;
    }
    for (const std::string& note : verdict.notes)
        std::fprintf(stderr, "%s: %s\n", file, note.c_str());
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
    makeOpaque(image);
    const bool written = writePam(image, type);
    delete[] image.pixels;
    return written ? 0 : 1;
}
