// Why the BMP reader refuses a file. The reader takes uncompressed files of
// 1, 4, 8, 24 and 32 bits stored bottom row first, with the 40-byte header
// or a longer one; this reads the same fields and names every one of them
// that is outside that, and where the pixel rows would come up short it
// finds them where the reader does. Of a file it takes, it says that a
// 32-bit file's alpha is not used.
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/file_handle.h"
#include "image/image_limits.h"
#include "image/file_signature.h"
#include "image/format_findings.h"

namespace {

constexpr std::uint64_t FILE_HEADER_BYTES = 14;
constexpr std::uint64_t PLAIN_HEADERS_BYTES = 54;

std::string compressionName(std::uint32_t compression, std::uint32_t infoSize)
{
    // The OS/2 2.x header (64 bytes) gives 3 and 4 other meanings.
    const bool os2 = infoSize == 64;
    switch (compression) {
    case 1:
        return "run-length compression (RLE8)";
    case 2:
        return "run-length compression (RLE4)";
    case 3:
        return os2 ? "Huffman compression" : "bit-field compression (BI_BITFIELDS)";
    case 4:
        return os2 ? "run-length compression (RLE24)" : "a JPEG image inside the bitmap";
    case 5:
        return "a PNG image inside the bitmap";
    case 6:
        return "bit-field compression with alpha (BI_ALPHABITFIELDS)";
    default:
        return "compression type " + std::to_string(compression);
    }
}

}  // namespace

FormatFindings bmpFindings(const std::string& path)
{
    FormatFindings found;
    FileHandle file = openForReading(path.c_str());
    if (!file)
        return found;
    std::uint8_t header[PLAIN_HEADERS_BYTES] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, file.get());
    const long length = fileLength(file.get(), 0);
    file.reset();

    const std::string head(reinterpret_cast<const char*>(header), got < 32 ? got : 32);
    const std::string kind = formatOfHead(head);
    if (got == 0) {
        found.refusals.push_back("an empty file");
        return found;
    }
    if (got < 2 || header[0] != 'B' || header[1] != 'M') {
        if (kind.empty())
            found.refusals.push_back("not a BMP file: it does not start with \"BM\"");
        else if (kind == "OS/2 bitmap array")
            found.refusals.push_back("an OS/2 bitmap array (\"BA\"), not a single bitmap");
        else
            found.refusals.push_back("not a BMP file: it holds " + whatItHolds(kind));
        return found;
    }
    const std::uint32_t infoSize = got >= 18 ? le32(header + 14) : 0;
    if (infoSize == 12) {
        found.refusals.push_back("the old 12-byte OS/2 header");
        return found;
    }
    if (got < PLAIN_HEADERS_BYTES) {
        found.refusals.push_back("too short: " + std::to_string(got) + " bytes, less than the 54 of its two headers");
        return found;
    }
    if (infoSize < 40) {
        // The fields past its end are palette or pixels, read as header.
        found.refusals.push_back("a " + std::to_string(infoSize) +
                                 "-byte information header, where the reader needs at least 40 bytes");
        return found;
    }

    const std::uint32_t offBits = le32(header + 10);
    const std::int32_t width = static_cast<std::int32_t>(le32(header + 18));
    const std::int32_t height = static_cast<std::int32_t>(le32(header + 22));
    const std::uint32_t depth = le16(header + 28);
    const std::uint32_t compression = le32(header + 30);
    const std::uint32_t colorsUsed = le32(header + 46);

    const bool depthKnown = depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32;
    if (compression != 0)
        found.refusals.push_back(compressionName(compression, infoSize));
    // A bitmap that holds a JPEG or PNG image gives its depth as 0.
    const bool embedded = (compression == 4 || compression == 5) && infoSize != 64;
    if (!depthKnown && !(embedded && depth == 0))
        found.refusals.push_back(std::to_string(depth) + " bits per pixel");
    if (height < 0)
        found.refusals.push_back("rows stored top row first (negative height)");
    if (height == 0)
        found.refusals.push_back("a height of 0");
    if (width <= 0)
        found.refusals.push_back("a width of " + std::to_string(width));
    if (!found.refusals.empty())
        return found;

    const bool paletted = depth <= 8;
    std::uint64_t paletteEntries = 0;
    if (paletted) {
        const std::uint32_t tableSize = 1u << depth;
        if (colorsUsed > tableSize) {
            found.refusals.push_back(std::to_string(colorsUsed) + " palette entries, more than the " +
                                     std::to_string(tableSize) + " that " + std::to_string(depth) +
                                     "-bit pixels can name");
            return found;
        }
        paletteEntries = colorsUsed ? colorsUsed : tableSize;
    }
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * depth + 31) / 32 * 4;
    const std::uint64_t channels = paletted ? 3 : depth / 8;
    if (checkedImageBytes(rowBytes, static_cast<std::uint64_t>(height), 1) == 0 ||
        checkedImageBytes(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), channels) == 0) {
        found.refusals.push_back("too large: " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels is more than the 256 MiB the reader takes");
        return found;
    }
    // Where the reader looks for the pixels: at bfOffBits when the headers
    // agree with it and the rows fit after it, else straight after a
    // palette at offset 54.
    const std::uint64_t fileBytes = rowBytes * static_cast<std::uint64_t>(height);
    const std::uint64_t fileSize = length < 0 ? 0 : static_cast<std::uint64_t>(length);
    const std::uint64_t paletteBytes = paletteEntries * 4;
    std::uint64_t pixelOffset = PLAIN_HEADERS_BYTES + paletteBytes;
    const std::uint64_t paletteEnd = FILE_HEADER_BYTES + infoSize + paletteBytes;
    if (offBits >= paletteEnd && offBits < fileSize && fileSize - offBits >= fileBytes)
        pixelOffset = offBits;
    if (pixelOffset > fileSize || fileSize - pixelOffset < fileBytes) {
        const std::uint64_t there = pixelOffset > fileSize ? 0 : fileSize - pixelOffset;
        found.refusals.push_back("the pixel rows end early: they need " + std::to_string(fileBytes) +
                                 " bytes and the file holds " + std::to_string(there) + " after its " +
                                 (paletted ? "palette" : "headers"));
        return found;
    }
    if (depth == 32)
        found.notes.push_back(UNUSED_ALPHA);
    return found;
}
