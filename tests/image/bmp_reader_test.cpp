/*
 * Feeds hand-built BMP files to readBmp and compares the returned pixels byte for byte. Each test
 * describes a file in a BmpShape, bmpFile turns it into bytes, and readBmpBytes writes them to a
 * scratch folder and reads them back. Unpadded 24- and 32-bit rows are expected as stored, blue
 * first; padded and palette images come out packed and red first. The later tests cover headers
 * that contradict the file, and input that must be refused, which shows as a null pixel pointer.
 */
#include <gtest/gtest.h>

#include "image/image_readers.h"
#include "tests/image/image_files.h"
#include "tests/support/scratch_directory.h"

namespace {

// Distinct bytes for every position, so that a misplaced byte shows.
std::string patternRows(std::size_t rowBytes, int rows, int seed = 0)
{
    // rowBytes counts padding too, so padding carries pattern values and is noticed if it leaks
    // into the pixels. Row 2, byte 3 holds 2 * 31 + 3 * 7 = 83.
    std::string out;
    for (int i = 0; i < rows; ++i)
        for (std::size_t k = 0; k < rowBytes; ++k)
            out.push_back(static_cast<char>((i * 31 + static_cast<int>(k) * 7 + seed) & 0xFF));
    return out;
}

OwnedImage readBmpBytes(const ScratchDirectory& dir, const std::string& bytes)
{
    // Each call overwrites the same file, so one folder serves a whole loop of cases.
    dir.write("t.bmp", bytes);
    return OwnedImage(readBmp("t.bmp"));
}

}  // namespace

TEST(BmpReader, TrueColourWithoutPaddingKeepsTheFileRowsBlueFirst)
{
    ScratchDirectory dir;
    for (unsigned depth : {24u, 32u}) {
        BmpShape shape;
        shape.width = 64;
        shape.height = 64;
        shape.depth = depth;
        // 64 pixels make 192 or 256 bytes, both multiples of 4, so the rows have no padding and
        // can be compared with the file as they are.
        shape.rows = patternRows(64 * depth / 8, 64);
        OwnedImage image = readBmpBytes(dir, bmpFile(shape));
        ASSERT_NE(image->pixels, nullptr) << depth;
        EXPECT_EQ(image->channels, static_cast<int>(depth / 8));
        EXPECT_EQ(image->width, 64);
        EXPECT_EQ(image->height, 64);
        EXPECT_EQ(image->bgr, 1);
        EXPECT_EQ(pixelBytes(image.image), shape.rows) << depth;  // the 32-bit fourth byte stays as alpha
    }
}

TEST(BmpReader, PaddedTwentyFourBitRowsComeOutRedFirstAndPacked)
{
    ScratchDirectory dir;
    BmpShape shape;
    shape.width = 63;
    shape.height = 64;
    shape.rows = patternRows(192, 64);  // 189 pixel bytes and 3 of padding per row
    OwnedImage image = readBmpBytes(dir, bmpFile(shape));
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->channels, 3);
    EXPECT_EQ(image->bgr, 0);
    std::string expected;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 63; ++j) {
            // The step of 192 skips the 3 padding bytes after each row's 189 pixel bytes, and the
            // reversed order turns blue-green-red into red-green-blue.
            const char* p = shape.rows.data() + i * 192 + j * 3;
            expected += {p[2], p[1], p[0]};
        }
    EXPECT_EQ(pixelBytes(image.image), expected);
}

TEST(BmpReader, OneBitPixelsRunFromTheMostSignificantBit)
{
    ScratchDirectory dir;
    BmpShape shape;
    shape.width = 9;  // two bytes of bits, so rows of 4 bytes
    shape.height = 2;
    shape.depth = 1;
    shape.palette = {0x000000, 0xFFFFFF};
    // The lengths are given because a zero byte would otherwise end the literal.
    shape.rows = paddedRows({std::string("\x80\x80", 2), std::string("\x01\x00", 2)});
    ASSERT_EQ(shape.rows.size(), 8u);
    OwnedImage image = readBmpBytes(dir, bmpFile(shape));
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->channels, 3);
    EXPECT_EQ(image->bgr, 0);
    std::string expected;
    // Both palette colours have three equal bytes, so this test is about bit order alone; channel
    // order is left to the other palette tests.
    auto put = [&](bool white) { expected.append(3, white ? '\xFF' : '\0'); };
    for (int j = 0; j < 9; ++j)
        put(j == 0 || j == 8);  // first row: 0x80 0x80
    // The lowest bit of the first byte is pixel 7, and pixel 8 is the top bit of the second byte.
    for (int j = 0; j < 9; ++j)
        put(j == 7);  // second row: 0x01 0x00
    EXPECT_EQ(pixelBytes(image.image), expected);
}

TEST(BmpReader, PaletteEntryCountComesFromBiClrUsed)
{
    // 4 bits with biClrUsed 0 reads 16 entries, 8 bits with biClrUsed 16
    // exactly 16; the pixels follow straight on even when bfOffBits says
    // nothing useful (0).
    struct Case {
        unsigned depth;
        std::uint32_t colorsUsed;
        std::size_t entries;
    };
    ScratchDirectory dir;
    // The counts are 16 = 2^4 and 256 = 2^8 where biClrUsed is 0, and otherwise biClrUsed itself,
    // down to a single entry for 1 bit. A wrong count would shift where the pixels are taken from.
    for (const Case c : {Case{4, 0, 16}, Case{8, 16, 16}, Case{8, 0, 256}, Case{1, 1, 1}}) {
        for (std::int64_t offBits : {std::int64_t{-1}, std::int64_t{0}}) {
            BmpShape shape;
            shape.width = 2;
            shape.height = 1;
            shape.depth = c.depth;
            shape.colorsUsed = c.colorsUsed;
            shape.offBits = offBits;
            for (std::size_t k = 0; k < c.entries; ++k)
                shape.palette.push_back(static_cast<std::uint32_t>(0x010203 * (k + 1)));
            // Pixels: the last entry, then the first.
            const unsigned last = static_cast<unsigned>(c.entries - 1);
            // The first pixel sits in the high bits: with 4 bits, 15 << 4 = 0xF0 holds entry 15
            // and then entry 0. The 1-bit case has one entry, so last is 0 and both pixels show
            // it.
            std::string row;
            if (c.depth == 8)
                row = {static_cast<char>(last), 0};
            else if (c.depth == 4)
                row = {static_cast<char>(last << 4)};
            else
                row = {static_cast<char>(last << 7)};
            shape.rows = paddedRows({row});
            OwnedImage image = readBmpBytes(dir, bmpFile(shape));
            ASSERT_NE(image->pixels, nullptr) << c.depth << " bits, " << c.colorsUsed << " used";
            const std::uint32_t a = shape.palette.back(), b = shape.palette.front();
            // Each cast keeps the low byte. Entry 256 is 0x010203 * 256 = 0x01020300, whose colour
            // bytes are 02, 03, 00; the top byte is not part of the colour.
            const std::string expected = {char(a >> 16), char(a >> 8), char(a), char(b >> 16), char(b >> 8), char(b)};
            EXPECT_EQ(pixelBytes(image.image), expected) << c.depth << " bits, " << c.colorsUsed << " used";
        }
    }
}

TEST(BmpReader, PaletteAndPixelsStartWhereAConsistentFileSaysSo)
{
    // Longer information headers and a gap before the pixels, as common
    // tools write them, read the palette after the header and the pixels at
    // bfOffBits.
    struct Case {
        std::uint32_t infoSize;
        std::uint32_t gap;
    };
    ScratchDirectory dir;
    // The palette starts after the 14-byte file header and the information header: at 54, 122 or
    // 138. Its two entries take 8 bytes, so with size 40 and a gap of 6 the pixels begin at 68.
    for (const Case c : {Case{40, 0}, Case{40, 6}, Case{108, 0}, Case{124, 0}, Case{124, 2}}) {
        BmpShape shape;
        shape.width = 2;
        shape.height = 2;
        shape.depth = 8;
        shape.colorsUsed = 2;
        shape.infoSize = c.infoSize;
        shape.gap = c.gap;
        shape.palette = {0x112233, 0x445566};
        // The rows mirror each other, so swapped rows or swapped pixels would both change the
        // result.
        shape.rows = paddedRows({std::string("\x01\x00", 2), std::string("\x00\x01", 2)});
        OwnedImage image = readBmpBytes(dir, bmpFile(shape));
        ASSERT_NE(image->pixels, nullptr) << c.infoSize << " + " << c.gap;
        EXPECT_EQ(pixelBytes(image.image), std::string("\x44\x55\x66\x11\x22\x33\x11\x22\x33\x44\x55\x66", 12))
            << c.infoSize << " + " << c.gap;
    }
}

TEST(BmpReader, InconsistentOffsetsFallBackToThePlainLayout)
{
    // bfOffBits inside the palette, past the end of the file, or inside it
    // but too near its end for the pixels (60 in this 66-byte file), or a
    // biSize below 40: the palette is read at 54 and the pixels after it.
    ScratchDirectory dir;
    BmpShape shape;
    shape.width = 4;
    shape.height = 1;
    shape.depth = 24;
    shape.rows = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C";
    for (std::int64_t offBits : {std::int64_t{20}, std::int64_t{10000}, std::int64_t{66},
                                  std::int64_t{60}}) {
        shape.offBits = offBits;
        const std::string file = bmpFile(shape);
        // 54 header bytes and 12 pixel bytes. From offset 60 the pixels would need 72 bytes, which
        // is why that offset cannot be followed.
        ASSERT_EQ(file.size(), 66u);
        OwnedImage image = readBmpBytes(dir, file);
        ASSERT_NE(image->pixels, nullptr) << offBits;
        EXPECT_EQ(pixelBytes(image.image), shape.rows) << offBits;
    }
    std::string shortHeader = bmpFile(shape);
    // Patches the low bytes of the header fields in the finished file: biSize is at byte 14 and
    // bfOffBits at byte 10.
    shortHeader[14] = 12;  // biSize 12 with the pixels still right after byte 54
    shortHeader[10] = 60;
    OwnedImage image = readBmpBytes(dir, shortHeader);
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(pixelBytes(image.image), shape.rows);
}

TEST(BmpReader, IndicesPastTheSuppliedPaletteStayInsideTheTable)
{
    ScratchDirectory dir;
    BmpShape shape;
    shape.width = 4;
    shape.height = 1;
    shape.depth = 8;
    shape.colorsUsed = 2;
    shape.palette = {0x102030, 0x405060};
    // Index 0xFF is the largest a byte can hold; read as a signed char it would be -1 and point in
    // front of the table.
    shape.rows = std::string("\x01\xFF\x02\x00", 4);
    OwnedImage image = readBmpBytes(dir, bmpFile(shape));
    ASSERT_NE(image->pixels, nullptr);
    const std::string bytes = pixelBytes(image.image);
    EXPECT_EQ(bytes.substr(0, 3), "\x40\x50\x60");
    EXPECT_EQ(bytes.substr(3, 6), std::string(6, '\0'));  // entries the file did not supply are black
    EXPECT_EQ(bytes.substr(9, 3), std::string("\x10\x20\x30", 3));
}

TEST(BmpReader, RejectsWhatItDoesNotRead)
{
    ScratchDirectory dir;
    // 9 pixel bytes padded to 12, twice, after 54 header bytes: a file of 78 bytes, from which the
    // cases below are derived.
    BmpShape good;
    good.width = 3;
    good.height = 2;
    good.depth = 24;
    good.rows = patternRows(12, 2);
    {
        OwnedImage image = readBmpBytes(dir, bmpFile(good));
        ASSERT_NE(image->pixels, nullptr) << "the unchanged file must read";
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Changes a copy, so each case differs from the good file by its own change alone.
    auto variant = [&](auto change) {
        BmpShape shape = good;
        change(shape);
        return bmpFile(shape);
    };
    // The cut at 74 bytes removes the last pixel byte, which is at offset 74, and not just
    // padding.
    const std::vector<Case> cases = {
        {"RLE compression", variant([](BmpShape& s) { s.compression = 1; })},
        {"bit fields", variant([](BmpShape& s) { s.compression = 3; })},
        {"16 bits", variant([](BmpShape& s) { s.depth = 16; })},
        {"2 bits", variant([](BmpShape& s) { s.depth = 2; })},
        {"negative height (top-down)", variant([](BmpShape& s) { s.height = -2; })},
        {"zero width", variant([](BmpShape& s) { s.width = 0; })},
        {"negative width", variant([](BmpShape& s) { s.width = -3; })},
        {"cut off inside the pixel rows", bmpFile(good).substr(0, 54 + 20)},
        {"cut off inside the header", bmpFile(good).substr(0, 40)},
        {"not a bitmap", "GIF89a" + bmpFile(good).substr(6)},
        {"empty", ""},
        {"biClrUsed above 256 for 8 bits",
         variant([](BmpShape& s) {
             // All 257 entries are really in the file, so it is the count that must be refused and
             // not a lack of data.
             s.depth = 8;
             s.colorsUsed = 257;
             s.palette.assign(257, 0);
             s.rows = paddedRows({"abc", "def"});
         })},
        {"biClrUsed 3 for 1 bit",
         variant([](BmpShape& s) {
             s.depth = 1;
             s.colorsUsed = 3;
             s.palette.assign(3, 0);
             s.rows = paddedRows({"a", "b"});
         })},
        {"short palette",
         variant([](BmpShape& s) {
             // biClrUsed 0 asks for 256 entries at this depth, but the file ends after three.
             s.depth = 8;
             s.colorsUsed = 0;
             s.palette.assign(3, 0);
             s.rows = "";
         })},
        {"sides whose size overflows", variant([](BmpShape& s) {
             // The product of the sides and 3 bytes per pixel is about 1.4 * 10^19, beyond a
             // signed 64-bit number.
             s.width = 0x7FFFFFFF;
             s.height = 0x7FFFFFFF;
         })},
        {"more than 256 MiB", variant([](BmpShape& s) {
             // 20000 * 20000 * 3 is 1,200,000,000 bytes, against a limit of 268,435,456.
             s.width = 20000;
             s.height = 20000;
         })},
    };
    for (const Case& c : cases) {
        OwnedImage image = readBmpBytes(dir, c.bytes);
        EXPECT_EQ(image->pixels, nullptr) << c.what;
    }
    // A file that cannot be opened is reported in the same way as a bad one, by null pixels.
    OwnedImage missing(readBmp("no such file.bmp"));
    EXPECT_EQ(missing->pixels, nullptr);
}
