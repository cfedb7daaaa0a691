/*
 * Builds BMP and TGA files as strings in memory and turns decoded images back into comparable
 * bytes. The Bytes methods append to one string and return the object, so a chain of calls reads
 * in file order. bmpFile and tgaFile write a shape's values without checking them, which lets a
 * test describe a contradictory file; BMP rows must arrive already padded, for instance by
 * paddedRows.
 */
#include "tests/image/image_files.h"

Bytes& Bytes::u8(unsigned value)
{
    data.push_back(static_cast<char>(value & 0xFF));
    return *this;
}

Bytes& Bytes::u16(unsigned value)
{
    return u8(value).u8(value >> 8);
}

Bytes& Bytes::u32(std::uint32_t value)
{
    return u16(value & 0xFFFF).u16(value >> 16);
}

Bytes& Bytes::raw(const std::string& bytes)
{
    data += bytes;
    return *this;
}

Bytes& Bytes::fill(std::size_t count, std::uint8_t value)
{
    data.append(count, static_cast<char>(value));
    return *this;
}

std::string bmpFile(const BmpShape& shape)
{
    // 54 with the default shape (14 + 40); a palette of 2 entries makes it 62. The file size field
    // uses it even when offBits overrides the stored offset.
    const std::uint32_t pixelStart =
        14 + shape.infoSize + static_cast<std::uint32_t>(shape.palette.size()) * 4 + shape.gap;
    const std::uint32_t offBits = shape.offBits < 0 ? pixelStart : static_cast<std::uint32_t>(shape.offBits);
    Bytes b;
    b.raw("BM").u32(pixelStart + static_cast<std::uint32_t>(shape.rows.size())).u16(0).u16(0).u32(offBits);
    b.u32(shape.infoSize)
        .u32(static_cast<std::uint32_t>(shape.width))
        .u32(static_cast<std::uint32_t>(shape.height))
        .u16(1)
        .u16(shape.depth)
        .u32(shape.compression)
        .u32(static_cast<std::uint32_t>(shape.rows.size()))
        .u32(2835)
        .u32(2835)
        .u32(shape.colorsUsed)
        .u32(0);
    if (shape.infoSize > 40)
        b.fill(shape.infoSize - 40, 0);
    // Lowest byte first puts blue first: 0x00112233 becomes 33 22 11 00.
    for (std::uint32_t entry : shape.palette)
        b.u8(entry).u8(entry >> 8).u8(entry >> 16).u8(0);
    b.fill(shape.gap, 0xEE);
    b.raw(shape.rows);
    return b.data;
}

std::string paddedRows(const std::vector<std::string>& rows)
{
    std::string out;
    for (const std::string& row : rows) {
        out += row;
        // The outer % 4 keeps full rows unchanged: 5 bytes gain 3, 8 gain none.
        out.append((4 - row.size() % 4) % 4, '\0');
    }
    return out;
}

std::string tgaFile(const TgaShape& shape)
{
    Bytes b;
    b.u8(shape.idLength).u8(shape.colourMapType).u8(shape.imageType);
    b.u16(0).u16(shape.colourMapLength).u8(shape.colourMapEntryBits);
    b.u16(0).u16(0).u16(shape.width).u16(shape.height).u8(shape.depth).u8(shape.descriptor);
    b.raw(shape.afterHeader);
    return b.data;
}

std::string pixelBytes(const ImageData& image)
{
    if (!image.pixels)
        return "";
    return std::string(reinterpret_cast<const char*>(image.pixels),
                       static_cast<std::size_t>(image.width) * image.height * image.channels);
}
