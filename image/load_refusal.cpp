/*
 * Works out, after a texture load has failed, the verdict and reasons to show for it. readRefusal
 * checks the file itself, then the reader for its name, then that reader's findings, and stops at
 * the first step that explains the failure; fitRefusal covers an image that was read but not
 * resized. Nothing is kept between calls, so the answer describes the file as it is when asked.
 */
#include "image/load_refusal.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "image/file_signature.h"
#include "image/image_converters.h"

namespace {

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "; ") + part;
    return out;
}

// The system's words for `error`, starting in lower case as the rest of a
// line does.
std::string systemReason(int error)
{
    // The texture loader compares the verdict with these exact words to leave out its line on
    // standard error, so they are fixed here and not taken from strerror.
    if (error == ENOENT)
        return "no such file";
    std::string reason = std::strerror(error);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

}  // namespace

std::string ImageRefusal::text() const
{
    return why.empty() ? verdict : verdict + ": " + why;
}

std::string fileUnreadable(const std::string& file)
{
    struct stat status;
    if (stat(file.c_str(), &status) != 0)
        return systemReason(errno);
    // stat succeeds on a directory and sets no error, so the reason is supplied here.
    if (S_ISDIR(status.st_mode))
        return systemReason(EISDIR);
    // Tested before the open, since opening a pipe that has no writer would block.
    if (!S_ISREG(status.st_mode))
        return "not a regular file";
    // stat needs no read permission on the file itself, so the open is what shows a refusal.
    std::FILE* opened = std::fopen(file.c_str(), "rb");
    if (!opened)
        return systemReason(errno);
    std::fclose(opened);
    return "";
}

ImageRefusal noReaderRefusal(const std::string& file)
{
    ImageRefusal refusal{"no reader for its extension", "the program reads .bmp, .jpg, .jpeg and .tga files"};
    const std::string kind = formatOfHead(fileHead(file));
    if (!kind.empty())
        refusal.why += "; this one holds " + whatItHolds(kind);
    return refusal;
}

FormatFindings formatFindings(const std::string& file, ImageReader reader)
{
    if (reader == readJpeg)
        return jpegFindings(file);
    if (reader == readBmp)
        return bmpFindings(file);
    return tgaFindings(file);
}

ImageRefusal readerRefusal(const FormatFindings& findings)
{
    return {"the reader rejects it", joined(findings.refusals)};
}

ImageRefusal readRefusal(const std::string& file)
{
    const std::string unreadable = fileUnreadable(file);
    if (!unreadable.empty())
        return {unreadable, ""};
    const ImageReader reader = imageReaderFor(file.c_str());
    if (!reader)
        return noReaderRefusal(file);
    return readerRefusal(formatFindings(file, reader));
}

ImageRefusal fitRefusal(std::int64_t width, std::int64_t height)
{
    const std::int64_t toWidth = powerOfTwoTarget(width), toHeight = powerOfTwoTarget(height);
    // Both sides are already their own targets, so no stretch was needed and the failure is put
    // down to halving.
    if (toWidth == width && toHeight == height)
        return {"too large to fit", "no memory to halve " + std::to_string(width) + " x " + std::to_string(height) +
                                        " to the driver's largest texture"};
    return {"too large to fit", std::to_string(width) + " x " + std::to_string(height) + " stretched to " +
                                    std::to_string(toWidth) + " x " + std::to_string(toHeight) +
                                    " needs more than the 256 MiB the program allows"};
}
