// The reader's own answer decides; the findings only put it in words. A JPEG
// file is decoded once by the findings first, which keep libjpeg's message
// for the verdict; a file they found undecodable is not read again, so the
// library's line is not printed a second time.
#include "tools/inspect/image_verdict.h"

#include <filesystem>

#include "image/image_converters.h"
#include "image/image_readers.h"
#include "tools/inspect/file_signature.h"
#include "tools/inspect/format_findings.h"

namespace {

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "; ") + part;
    return out;
}

// Whether the stretch to `width` x `height` succeeds: the one step of
// fitting that can fail (the halving to the driver's maximum only ever
// shrinks the image). It is the resampling that fitImageToLimits runs first,
// tried on its own so that the image stays as it was read.
bool stretchFits(const ImageData& image, std::int64_t width, std::int64_t height)
{
    if (width > INT32_MAX || height > INT32_MAX)
        return false;
    const ImageData stretched =
        resampleBilinear(image, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    const bool made = stretched.pixels != nullptr;
    delete[] stretched.pixels;
    return made;
}

}  // namespace

ImageVerdict judgeImage(const std::string& file, bool keepPixels)
{
    ImageVerdict result{file, "read", "", {}, ImageData()};
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        result.verdict = "no such file";
        return result;
    }
    const ImageReader reader = imageReaderFor(file.c_str());
    if (!reader) {
        result.verdict = "no reader for its extension";
        result.why = "the program reads .bmp, .jpg, .jpeg and .tga files";
        const std::string kind = formatOfHead(fileHead(file));
        if (!kind.empty())
            result.why += "; this one holds " + whatItHolds(kind);
        return result;
    }
    const FormatFindings findings = reader == readJpeg ? jpegFindings(file)
                                    : reader == readBmp ? bmpFindings(file)
                                                        : tgaFindings(file);
    ImageData image;
    if (reader != readJpeg || findings.refusals.empty())
        image = reader(file.c_str());
    if (!image.pixels) {
        result.verdict = "the reader rejects it";
        result.why = joined(findings.refusals);
        return result;
    }
    result.notes = findings.notes;
    for (const std::string& refusal : findings.refusals)
        result.notes.push_back("the reader takes it, though its header says " + refusal);

    const std::int64_t width = powerOfTwoTarget(image.width), height = powerOfTwoTarget(image.height);
    const bool stretched = width != image.width || height != image.height;
    const bool fitted = !stretched || stretchFits(image, width, height);
    if (!keepPixels) {
        delete[] image.pixels;
        image.pixels = nullptr;
    }
    result.image = image;
    if (!fitted) {
        result.verdict = "too large to fit";
        result.why = "stretching " + std::to_string(image.width) + " x " + std::to_string(image.height) + " to " +
                     std::to_string(width) + " x " + std::to_string(height) + " needs more than the 256 MiB the program allows";
        return result;
    }
    if (stretched)
        result.notes.push_back("its sides are not powers of two: the program stretches it to " +
                               std::to_string(width) + " x " + std::to_string(height));
    return result;
}
