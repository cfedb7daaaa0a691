// Why the TGA reader refuses a file, and what it makes of one it takes. The
// reader takes any image type at 16, 24 or 32 bits as uncompressed true
// colour, except type 10 (run-length true colour at 24 or 32 bits), and
// keeps the pixels in file order; so a colour-mapped or greyscale file of
// those depths is taken but shows wrong colours, and a file stored top row
// first is taken but drawn upside down.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/file_handle.h"
#include "image/image_limits.h"
#include "image/file_signature.h"
#include "image/format_findings.h"

namespace {

constexpr long HEADER_BYTES = 18;

std::string bits(int depth)
{
    return std::to_string(depth) + " bits per pixel";
}

// What image types other than plain true colour hold, for the messages.
std::string typeName(int type)
{
    // Types 2 and 10 have no case because the calls below never pass them.
    switch (type) {
    case 0:
        return "no image data (image type 0)";
    case 1:
        return "colour-mapped (image type 1)";
    case 3:
        return "greyscale (image type 3)";
    case 9:
        return "colour-mapped and run-length encoded (image type 9)";
    case 11:
        return "greyscale and run-length encoded (image type 11)";
    default:
        return "image type " + std::to_string(type);
    }
}

// Pixels that the run-length packets from `offset` on produce before the
// file ends, at most `pixels`; as the reader decodes them.
std::uint64_t runLengthPixels(std::FILE* file, std::uint64_t offset, std::uint64_t fileSize, std::uint64_t b,
                              std::uint64_t pixels)
{
    // Only packet bytes are read; pixel data is stepped over. With b = 3, pixels = 10 and 11 bytes
    // left, 0x84 gives 5 pixels from 3 bytes, then 0x02 announces 3 raw pixels but 6 bytes remain,
    // so 2 count and the result is 7. `b` must not be 0, as it divides below.
    std::uint64_t produced = 0;
    std::uint64_t at = offset;
    while (produced < pixels && at < fileSize) {
        if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0)
            break;
        const int packet = std::fgetc(file);
        if (packet == EOF)
            break;
        ++at;
        // The low seven bits hold the count less one, so a packet stands for 1 to 128 pixels.
        std::uint64_t count = (static_cast<unsigned>(packet) & 0x7Fu) + 1u;
        // A packet may run past the last pixel. Clipping it keeps `produced` at or below `pixels`,
        // so the unsigned subtraction cannot wrap.
        if (count > pixels - produced)
            count = pixels - produced;
        if (packet & 0x80) {
            // A run stores one pixel value; if that value is cut short, the whole run produces
            // nothing. `at` is at most fileSize here, so the difference cannot wrap.
            if (fileSize - at < b)
                break;
            at += b;
        } else {
            const std::uint64_t whole = (fileSize - at) / b;
            if (whole < count) {
                produced += whole;
                break;
            }
            at += count * b;
        }
        produced += count;
    }
    return produced;
}

}  // namespace

// Repeats the reader's header checks without decoding the image. Refusals mean that the reader
// gives no image, notes describe one that it takes, and a result holds only one of the two kinds.
// Both lists stay empty when the file cannot be opened or there is nothing to remark on.
FormatFindings tgaFindings(const std::string& path)
{
    FormatFindings found;
    FileHandle file = openForReading(path.c_str());
    if (!file)
        return found;
    // Zeroed first, so that fields a short file lacks count as 0, as they do in the reader. A file
    // of 14 bytes therefore has a height of 0.
    std::uint8_t header[HEADER_BYTES] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, file.get());
    const long length = fileLength(file.get(), 0);
    const std::uint64_t fileSize = length < 0 ? 0 : static_cast<std::uint64_t>(length);

    const int idLength = header[0];
    const int colourMapType = header[1];
    const int type = header[2];
    const std::uint32_t colourMapLength = le16(header + 5);
    const std::uint32_t colourMapEntryBits = header[7];
    const int width = le16(header + 12);
    const int height = le16(header + 14);
    const int depth = header[16];
    const int descriptor = header[17];

    std::vector<std::string> refusals;
    // Tested before the sides, which are also 0 in an empty file and would give less direct
    // reasons.
    if (got == 0) {
        refusals.push_back("an empty file");
    } else if (width == 0 || height == 0) {
        if (got < sizeof header)
            refusals.push_back("too short: " + std::to_string(got) + " bytes, less than the 18 of a TGA header");
        if (width == 0)
            refusals.push_back("a width of 0");
        if (height == 0)
            refusals.push_back("a height of 0");
    } else {
        const bool runLength = type == 10;
        // 16 bits is taken only for uncompressed pixels; the run-length path of the reader needs
        // 24 or 32.
        const bool depthTaken = runLength ? depth == 24 || depth == 32 : depth == 16 || depth == 24 || depth == 32;
        if (!depthTaken) {
            if (runLength)
                refusals.push_back("run-length encoded at " + bits(depth) + ", where the reader takes 24 and 32");
            else if (type == 2)
                refusals.push_back(bits(depth));
            else
                refusals.push_back(typeName(type) + " at " + bits(depth));
        } else if (checkedImageBytes(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                                     depth == 16 ? 3 : static_cast<std::uint64_t>(depth / 8)) == 0) {
            // A 16-bit image is measured at the 3 bytes a pixel it is expanded to: 10000 x 10000
            // takes 200,000,000 bytes in the file but 300,000,000 in memory, over the limit of
            // 268,435,456.
            refusals.push_back("too large: " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels is more than the 256 MiB the reader takes");
        }
    }

    // A file of another format: its header fields mean nothing as TGA's.
    const std::string kind = formatOfHead(std::string(reinterpret_cast<const char*>(header), got));
    // Looked at after the header checks, because they decide whether the foreign file is refused
    // or read as garbage. The header reasons themselves are dropped here, as they come from bytes
    // that are not TGA fields.
    if (!kind.empty()) {
        const std::string what = whatItHolds(kind);
        if (refusals.empty())
            found.notes.push_back("it holds " + what + ", which the TGA reader reads as pixels: the picture is garbage");
        else
            found.refusals.push_back("not a TGA file: it holds " + what);
        return found;
    }
    if (!refusals.empty()) {
        found.refusals = refusals;
        return found;
    }

    // Taken: what the texture will show.
    if (type == 1 || type == 3)
        found.notes.push_back(typeName(type) + ", read as " + bits(depth) + " true colour: its colours are wrong");
    else if (type == 9 || type == 11)
        found.notes.push_back(typeName(type) + ", read as uncompressed " + bits(depth) +
                              " true colour: the picture is garbage");
    else if (type != 2 && type != 10)
        found.notes.push_back(typeName(type) + ", read as uncompressed " + bits(depth) + " true colour");
    if (depth == 32)
        found.notes.push_back(UNUSED_ALPHA);
    if (descriptor & 0x20)
        found.notes.push_back("stored top row first: the program draws it upside down");
    if (descriptor & 0x10)
        found.notes.push_back("stored right to left: the program draws it mirrored");

    // Must match where the reader starts. With an ID of 10 bytes and a map of 256 entries at 24
    // bits, the pixels begin at 18 + 10 + 256 * 3 = 796. Entry sizes round up to whole bytes, so
    // 15 bits take 2.
    std::uint64_t pixelStart = HEADER_BYTES + static_cast<std::uint64_t>(idLength);
    if (colourMapType == 1)
        pixelStart += static_cast<std::uint64_t>(colourMapLength) * ((colourMapEntryBits + 7) / 8);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Other depths have returned by now, so this is 2, 3 or 4 and the divisions by it are never by
    // zero.
    const std::uint64_t b = static_cast<std::uint64_t>(depth / 8);
    std::uint64_t supplied = pixels;
    if (type == 10) {
        supplied = runLengthPixels(file.get(), pixelStart, fileSize, b, pixels);
    } else {
        // Compared before subtracting, since a start beyond the end of the file would wrap to a
        // huge unsigned number.
        const std::uint64_t there = fileSize > pixelStart ? fileSize - pixelStart : 0;
        // A pixel cut in half is not counted, and bytes after the last pixel are ignored. For 100
        // x 100 at 24 bits, 15000 bytes of pixel data supply 5000 of the 10000 pixels.
        if (there / b < pixels)
            supplied = there / b;
    }
    if (supplied < pixels)
        found.notes.push_back("the file ends early: it holds " + std::to_string(supplied) + " of its " +
                              std::to_string(pixels) + " pixels, and the program draws the rest black");
    return found;
}
