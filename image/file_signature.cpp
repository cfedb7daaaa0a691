/*
 * Tells a file's format from its opening bytes: jpegFindings passes fileHead's result to
 * formatOfHead, and a non-empty name on to whatItHolds.
 */
#include "image/file_signature.h"

#include <cstdio>

std::string fileHead(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "";
    char bytes[32];
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    // The explicit length keeps zero bytes, which the TIFF signatures contain.
    return std::string(bytes, got);
}

const char* formatOfHead(const std::string& head)
{
    // A head shorter than the prefix compares unequal, so "GIF8" is no GIF.
    auto starts = [&](const std::string& prefix) { return head.compare(0, prefix.size(), prefix) == 0; };
    if (starts("BM") && head.size() >= 14)
        return "BMP";
    if (starts("BA"))
        return "OS/2 bitmap array";
    if (starts("\xFF\xD8\xFF"))
        return "JPEG";
    if (starts("\x89PNG\r\n\x1A\n"))
        return "PNG";
    if (starts("GIF87a") || starts("GIF89a"))
        return "GIF";
    // Must stay ahead of the 3DS test, since big-endian TIFF also begins with "MM".
    if (starts(std::string("II*\0", 4)) || starts(std::string("MM\0*", 4)))
        return "TIFF";
    if (starts("RIFF") && head.compare(8, 4, "WEBP") == 0)
        return "WebP";
    if (starts("MM") && head.size() >= 6)
        return "3DS";
    return "";
}

// An empty format would yield "a  image", so jpegFindings tests for that first.
std::string whatItHolds(const std::string& format)
{
    if (format == "3DS")
        return "a 3DS model";
    if (format == "OS/2 bitmap array")
        return "an OS/2 bitmap array";
    return "a " + format + " image";
}
