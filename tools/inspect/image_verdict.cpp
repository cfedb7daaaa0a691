// The reader's own answer decides; the findings only put it in words. A JPEG
// file is decoded once by the findings first, which keep libjpeg's message
// for the verdict; a file they found undecodable is not read again, so the
// library's line is not printed a second time.
#include "tools/inspect/image_verdict.h"

#include "image/image_converters.h"
#include "image/image_readers.h"
#include "image/load_refusal.h"

namespace {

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

void refuse(ImageVerdict& result, const ImageRefusal& refusal)
{
    result.verdict = refusal.verdict;
    result.why = refusal.why;
}

}  // namespace

ImageVerdict judgeImage(const std::string& file, bool keepPixels)
{
    ImageVerdict result{file, "read", "", {}, ImageData()};
    const std::string unreadable = fileUnreadable(file);
    if (!unreadable.empty()) {
        result.verdict = unreadable;
        return result;
    }
    const ImageReader reader = imageReaderFor(file.c_str());
    if (!reader) {
        refuse(result, noReaderRefusal(file));
        return result;
    }
    const FormatFindings findings = formatFindings(file, reader);
    ImageData image;
    if (reader != readJpeg || findings.refusals.empty())
        image = reader(file.c_str());
    if (!image.pixels) {
        refuse(result, readerRefusal(findings));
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
        refuse(result, fitRefusal(image.width, image.height));
        return result;
    }
    if (stretched)
        result.notes.push_back("its sides are not powers of two: the program stretches it to " +
                               std::to_string(width) + " x " + std::to_string(height));
    return result;
}
