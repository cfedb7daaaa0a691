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

std::string bmpFile(const BmpSpec& spec)
{
    const std::uint32_t pixelStart =
        14 + spec.infoSize + static_cast<std::uint32_t>(spec.palette.size()) * 4 + spec.gap;
    const std::uint32_t offBits = spec.offBits < 0 ? pixelStart : static_cast<std::uint32_t>(spec.offBits);
    Bytes b;
    b.raw("BM").u32(pixelStart + static_cast<std::uint32_t>(spec.rows.size())).u16(0).u16(0).u32(offBits);
    b.u32(spec.infoSize)
        .u32(static_cast<std::uint32_t>(spec.width))
        .u32(static_cast<std::uint32_t>(spec.height))
        .u16(1)
        .u16(spec.depth)
        .u32(spec.compression)
        .u32(static_cast<std::uint32_t>(spec.rows.size()))
        .u32(2835)
        .u32(2835)
        .u32(spec.colorsUsed)
        .u32(0);
    if (spec.infoSize > 40)
        b.fill(spec.infoSize - 40, 0);
    for (std::uint32_t entry : spec.palette)
        b.u8(entry).u8(entry >> 8).u8(entry >> 16).u8(0);
    b.fill(spec.gap, 0xEE);
    b.raw(spec.rows);
    return b.data;
}

std::string paddedRows(const std::vector<std::string>& rows)
{
    std::string out;
    for (const std::string& row : rows) {
        out += row;
        out.append((4 - row.size() % 4) % 4, '\0');
    }
    return out;
}

std::string tgaFile(const TgaSpec& spec)
{
    Bytes b;
    b.u8(spec.idLength).u8(spec.colourMapType).u8(spec.imageType);
    b.u16(0).u16(spec.colourMapLength).u8(spec.colourMapEntryBits);
    b.u16(0).u16(0).u16(spec.width).u16(spec.height).u8(spec.depth).u8(spec.descriptor);
    b.raw(spec.afterHeader);
    return b.data;
}

std::string pixelBytes(const ImageData& image)
{
    if (!image.pixels)
        return "";
    return std::string(reinterpret_cast<const char*>(image.pixels),
                       static_cast<std::size_t>(image.width) * image.height * image.channels);
}
