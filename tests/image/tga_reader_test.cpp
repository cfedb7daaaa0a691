/*
 * Feeds hand-built TGA files to readTga and compares the returned size, channel count, bgr flag
 * and pixel bytes with expected values. Each test fills in a TgaShape, turns it into bytes with
 * tgaFile and passes them through readTgaBytes, which goes by way of a real file in a scratch
 * directory. The cases cover uncompressed, run-length and 16-bit pixels, the data skipped before
 * the first pixel, files that end early, and headers for which no image may come back.
 */
#include <gtest/gtest.h>

#include "image/image_readers.h"
#include "tests/image/image_files.h"
#include "tests/support/scratch_directory.h"

namespace {

// Writes the bytes and reads them back under the same bare name, so the scratch directory has to
// be the working directory. A second call in one test overwrites t.tga, which is fine because the
// pixels are already in memory. The returned OwnedImage holds the image, or a null pixels pointer
// on rejection.
OwnedImage readTgaBytes(const ScratchDirectory& dir, const std::string& bytes)
{
    dir.write("t.tga", bytes);
    return OwnedImage(readTga("t.tga"));
}

// All twelve bytes differ and none is zero, so a swapped, lost or zero-filled byte shows up in a
// comparison, and the plain literal is not cut short.
const std::string twelve = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C";

}  // namespace

TEST(TgaReader, UncompressedTrueColourKeepsTheFileBytesBlueFirst)
{
    struct Case {
        unsigned depth, width, height;
    };
    ScratchDirectory dir;
    // Both shapes use up exactly the twelve bytes: 2 x 2 pixels of 3 bytes, and 3 x 1 pixels of 4
    // bytes.
    for (const Case c : {Case{24, 2, 2}, Case{32, 3, 1}}) {
        TgaShape shape;
        shape.width = c.width;
        shape.height = c.height;
        shape.depth = c.depth;
        shape.afterHeader = twelve;
        OwnedImage image = readTgaBytes(dir, tgaFile(shape));
        ASSERT_NE(image->pixels, nullptr) << c.depth;
        EXPECT_EQ(image->channels, static_cast<int>(c.depth / 8));
        EXPECT_EQ(image->width, static_cast<int>(c.width));
        EXPECT_EQ(image->height, static_cast<int>(c.height));
        EXPECT_EQ(image->bgr, 1);
        EXPECT_EQ(pixelBytes(image.image), twelve);
    }
}

TEST(TgaReader, RunLengthPacketsComeOutRedFirst)
{
    struct Case {
        const char* what;
        unsigned width, height, depth;
        std::string data, expected;
    };
    // A packet's first byte has the run flag in its top bit and the pixel count less one in the
    // other seven: 0x81 repeats one pixel twice, 0x83 four times, and 0x01 is followed by two
    // separate pixels. Data strings are given with their length because a zero byte would end a
    // plain literal.
    const std::vector<Case> cases = {
        {"run of two", 2, 1, 24, std::string("\x81\x0A\x14\x1E", 4), "\x1E\x14\x0A\x1E\x14\x0A"},
        {"raw packet 0x00 holds one pixel", 2, 1, 24, std::string("\x00\x01\x02\x03\x00\x04\x05\x06", 8),
         "\x03\x02\x01\x06\x05\x04"},
        {"32 bits keep alpha last", 2, 1, 32, std::string("\x01\x01\x02\x03\x04\x05\x06\x07\x08", 9),
         "\x03\x02\x01\x04\x07\x06\x05\x08"},
        {"a run crosses rows", 2, 2, 24, std::string("\x83\x09\x08\x07", 4),
         "\x07\x08\x09\x07\x08\x09\x07\x08\x09\x07\x08\x09"},
    };
    ScratchDirectory dir;
    for (const Case& c : cases) {
        TgaShape shape;
        shape.imageType = 10;
        shape.width = c.width;
        shape.height = c.height;
        shape.depth = c.depth;
        shape.afterHeader = c.data;
        OwnedImage image = readTgaBytes(dir, tgaFile(shape));
        ASSERT_NE(image->pixels, nullptr) << c.what;
        EXPECT_EQ(image->channels, static_cast<int>(c.depth / 8)) << c.what;
        EXPECT_EQ(image->bgr, 0) << c.what;
        EXPECT_EQ(pixelBytes(image.image), c.expected) << c.what;
    }
}

TEST(TgaReader, PacketsNeverWritePastTheLastPixel)
{
    // Run and raw packets longer than the image, and data ending inside a
    // packet: the image keeps its size, unsupplied pixels are zero, and
    // AddressSanitizer sees nothing written outside the buffer.
    struct Case {
        const char* what;
        std::string data, expected;
    };
    // Two 24-bit pixels make a buffer of 6 bytes, while 0xFF and 0x7F each announce 128 pixels. A
    // pixel whose bytes are cut off stays wholly zero: in the third case the lone 0x04 of the
    // second pixel does not reach the output.
    const std::vector<Case> cases = {
        {"run of 128 for 2 pixels", std::string("\xFF\x01\x02\x03", 4), "\x03\x02\x01\x03\x02\x01"},
        {"raw packet of 128 for 2 pixels", std::string("\x7F\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10),
         "\x03\x02\x01\x06\x05\x04"},
        {"data ends inside a raw packet", std::string("\x01\x01\x02\x03\x04", 5),
         std::string("\x03\x02\x01\x00\x00\x00", 6)},
        {"data ends inside a run packet", std::string("\x81\x01", 2), std::string(6, '\0')},
        {"no data", "", std::string(6, '\0')},
    };
    ScratchDirectory dir;
    for (const Case& c : cases) {
        TgaShape shape;
        shape.imageType = 10;
        shape.width = 2;
        shape.depth = 24;
        shape.afterHeader = c.data;
        OwnedImage image = readTgaBytes(dir, tgaFile(shape));
        ASSERT_NE(image->pixels, nullptr) << c.what;
        EXPECT_EQ(pixelBytes(image.image), c.expected) << c.what;
    }
}

TEST(TgaReader, SixteenBitPixelsExpandFiveBitsEach)
{
    ScratchDirectory dir;
    TgaShape shape;
    shape.width = 3;
    shape.depth = 16;
    // Each five-bit part is shifted up by three, so 31 becomes 0xF8 and the parts 1, 2, 3 become
    // 0x08, 0x10, 0x18. The lowest five bits are blue and come out last, as 0x001F shows; the top
    // bit 0x8000 has no effect.
    shape.afterHeader = Bytes().u16(0x7FFF).u16(0x001F).u16(0x8000 | (1 << 10) | (2 << 5) | 3).data;
    OwnedImage image = readTgaBytes(dir, tgaFile(shape));
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->channels, 3);
    EXPECT_EQ(image->bgr, 0);
    EXPECT_EQ(pixelBytes(image.image), std::string("\xF8\xF8\xF8\x00\x00\xF8\x08\x10\x18", 9));
}

TEST(TgaReader, PixelsStartAfterTheImageIdAndAnyColourMap)
{
    struct Case {
        const char* what;
        unsigned idLength, colourMapType, colourMapLength, entryBits;
        std::size_t skipped;
    };
    // The skipped column is the ID plus the map, with entry bits rounded up to whole bytes: a
    // 15-bit entry takes 2 bytes, so 4 + 2 * 2 = 8. With colourMapType 0 the length and entry size
    // count for nothing.
    const std::vector<Case> cases = {
        {"ID of 5 bytes: first pixel at offset 23", 5, 0, 0, 0, 5},
        {"colour map of 3 24-bit entries", 0, 1, 3, 24, 9},
        {"colour map of 2 15-bit entries after an ID", 4, 1, 2, 15, 8},
        {"colour-map fields without a map", 0, 0, 7, 24, 0},
    };
    ScratchDirectory dir;
    for (const Case& c : cases) {
        TgaShape shape;
        shape.idLength = c.idLength;
        shape.colourMapType = c.colourMapType;
        shape.colourMapLength = c.colourMapLength;
        shape.colourMapEntryBits = c.entryBits;
        shape.width = 2;
        shape.afterHeader = std::string(c.skipped, '\x55') + "\x01\x02\x03\x04\x05\x06";
        const std::string bytes = tgaFile(shape);
        // Checks the test file itself: the header takes 18 bytes, so the first pixel has to lie
        // right behind the filler.
        EXPECT_EQ(bytes[18 + c.skipped], '\x01');
        OwnedImage image = readTgaBytes(dir, bytes);
        ASSERT_NE(image->pixels, nullptr) << c.what;
        EXPECT_EQ(pixelBytes(image.image), "\x01\x02\x03\x04\x05\x06") << c.what;
    }
}

TEST(TgaReader, KeepsFileOrderWhateverTheOriginBitsSay)
{
    ScratchDirectory dir;
    // Bit 0x20 marks rows stored from the top and 0x10 columns stored from the right. A reader
    // that turned the rows round would give 04 05 06 first.
    for (unsigned descriptor : {0x00u, 0x20u, 0x30u}) {
        TgaShape shape;
        shape.width = 1;
        shape.height = 2;
        shape.descriptor = descriptor;
        shape.afterHeader = "\x01\x02\x03\x04\x05\x06";
        OwnedImage image = readTgaBytes(dir, tgaFile(shape));
        ASSERT_NE(image->pixels, nullptr) << descriptor;
        EXPECT_EQ(pixelBytes(image.image), "\x01\x02\x03\x04\x05\x06") << descriptor;
    }
}

TEST(TgaReader, AShortFileGivesTheFullSizeWithZeros)
{
    ScratchDirectory dir;
    TgaShape shape;
    shape.width = 2;
    shape.height = 2;
    // Four of the twelve bytes are there. Unlike in a run-length packet, the single byte of the
    // second pixel is kept, and zeros begin at the fifth byte.
    shape.afterHeader = "\x01\x02\x03\x04";
    OwnedImage image = readTgaBytes(dir, tgaFile(shape));
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(pixelBytes(image.image), std::string("\x01\x02\x03\x04", 4) + std::string(8, '\0'));
}

TEST(TgaReader, RejectsWhatItDoesNotRead)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Starts from a file that reads well and applies one change, so a rejection can be put down to
    // that change. The 16 data bytes are enough for 2 x 2 pixels at up to 32 bits, which rules out
    // missing data as the cause.
    auto with = [](auto change) {
        TgaShape shape;
        shape.width = 2;
        shape.height = 2;
        shape.afterHeader = std::string(16, '\x7F');
        change(shape);
        return tgaFile(shape);
    };
    const std::vector<Case> cases = {
        {"width 0", with([](TgaShape& s) { s.width = 0; })},
        {"height 0", with([](TgaShape& s) { s.height = 0; })},
        {"colour-mapped, 8 bits", with([](TgaShape& s) {
             s.imageType = 1;
             s.depth = 8;
         })},
        {"greyscale, 8 bits", with([](TgaShape& s) {
             s.imageType = 3;
             s.depth = 8;
         })},
        {"uncompressed 15 bits", with([](TgaShape& s) { s.depth = 15; })},
        {"run-length 16 bits", with([](TgaShape& s) {
             s.imageType = 10;
             s.depth = 16;
         })},
        {"run-length 8 bits", with([](TgaShape& s) {
             s.imageType = 10;
             s.depth = 8;
         })},
        {"more than 256 MiB", with([](TgaShape& s) {
             // These sides ask for about 17 GB, a product that does not fit in 32 bits, so the
             // size has to be worked out in a wider type before it is compared with the limit.
             s.width = 65535;
             s.height = 65535;
             s.depth = 32;
         })},
        {"more than 256 MiB, run-length", with([](TgaShape& s) {
             s.imageType = 10;
             s.width = 65535;
             s.height = 65535;
             s.depth = 32;
         })},
        {"header only half there", with([](TgaShape&) {}).substr(0, 13)},
        {"empty", ""},
    };
    ScratchDirectory dir;
    {
        // Without this control every rejection below could come from a fault in the shared
        // starting file.
        OwnedImage image = readTgaBytes(dir, with([](TgaShape&) {}));
        ASSERT_NE(image->pixels, nullptr) << "the unchanged file must read";
    }
    for (const Case& c : cases) {
        OwnedImage image = readTgaBytes(dir, c.bytes);
        EXPECT_EQ(image->pixels, nullptr) << c.what;
    }
    OwnedImage missing(readTga("no such file.tga"));
    EXPECT_EQ(missing->pixels, nullptr);
}
