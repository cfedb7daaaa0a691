/*
 * Builds a whole PNG image in memory from a Picture and hands it to writeWholeFile in one call.
 * writePng gathers the rows, storedZlib wraps them as a zlib stream, and appendChunk frames each
 * part with its length and CRC. Two checksums are at work: Adler-32 covers the raw rows inside the
 * stream, CRC-32 each chunk around it. Chunk lengths and both checksums are big-endian, while the
 * block lengths inside the stream are little-endian.
 */
#include "tools/scenegen/png_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    // Built on the first call and kept for later ones. Each entry holds the effect of eight bit
    // steps, so the loop over the data advances a byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data)
{
    std::uint32_t a = 1, b = 0;
    // Reducing at every step keeps both sums below 65521, so b fits the upper 16 bits of the
    // result.
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void appendBig32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data, and the CRC of type and data.
void appendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data)
{
    appendBig32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, so that the CRC starts at the type.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBig32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored deflate blocks of at most 65,535 bytes each.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw)
{
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t at = 0;
    // The test comes last so that empty input still gets one final block. 70,000 bytes give blocks
    // of 65,535 and 4,465, the second flagged as last.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
        append16(out, static_cast<std::uint32_t>(length));
        append16(out, static_cast<std::uint32_t>(~length & 0xFFFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    appendBig32(out, adler32(raw));
    return out;
}

}  // namespace

bool writePng(const std::string& path, const Picture& picture)
{
    if (picture.channels != 3 && picture.channels != 4)
        return false;
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    appendBig32(header, static_cast<std::uint32_t>(picture.width));
    appendBig32(header, static_cast<std::uint32_t>(picture.height));
    header.push_back(8);                                // bits a sample
    header.push_back(picture.channels == 4 ? 6 : 2);    // colour type: RGBA or RGB
    header.push_back(0);                                // deflate
    header.push_back(0);                                // adaptive filtering
    header.push_back(0);                                // no interlacing
    appendChunk(file, "IHDR", header);

    // Each row after its filter type, 0: none.
    std::vector<std::uint8_t> rows;
    // A 64-pixel RGBA row is 256 bytes, 257 with its filter byte; 64 such rows make 16,448 and fit
    // one stored block.
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * picture.channels;
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), picture.at(0, y), picture.at(0, y) + rowBytes);
    }
    appendChunk(file, "IDAT", storedZlib(rows));
    appendChunk(file, "IEND", {});
    return writeWholeFile(path, file);
}
