// Screenshots from a real frame on Mesa: the file names, the header, and the
// pixels read back through the BMP reader.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "image/image_readers.h"
#include "image/screenshot.h"
#include "state/extensions.h"
#include "tests/image/image_files.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"

namespace {

// Builds the value byte by byte, so neither alignment nor the host's byte order matters: 36 00 00
// 00 gives 54. Each char goes through uint8_t first, because a signed char of 0x80 or more would
// spread its sign over the higher bits. The caller must make sure that at + 3 is inside the
// string.
std::uint32_t le32At(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint8_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

unsigned le16At(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

class ScreenshotGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context must be ready before the extensions are queried and the frame is drawn. The
        // driver's real flags are kept in `found`, so a test may overwrite glExtensions and
        // TearDown puts them back.
        ASSERT_GL_READY(gl);
        queryExtensions();
        found = glExtensions;
        drawQuarters();
    }
    void TearDown() override { glExtensions = found; }

    // Four coloured quarters of the 641 x 480 back buffer, so that every
    // corner of a screenshot has its own colour.
    void drawQuarters()
    {
        struct Quarter {
            int x, y;
            float r, g, b;
        };
        glEnable(GL_SCISSOR_TEST);
        // Each rectangle is 321 wide, so the right-hand ones reach the last column, 320 + 321 =
        // 641. Left and right overlap in column 320, where the right-hand colour wins because it
        // is cleared later.
        for (const Quarter q : {Quarter{0, 0, 1, 0, 0}, Quarter{320, 0, 0, 1, 0}, Quarter{0, 240, 0, 0, 1},
                                Quarter{320, 240, 1, 1, 0.5f}}) {
            // glClear obeys the scissor box, which is what confines each colour to its quarter.
            glScissor(q.x, q.y, 321, 240);
            glClearColor(q.r, q.g, q.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        glFinish();
    }

    // The odd width is needed for the padding tests: 641 pixels take 1923 bytes, which is not a
    // multiple of four.
    GlTestWindow gl{641, 480};
    GlExtensions found;
};

}  // namespace

TEST_F(ScreenshotGl, TakesTheFirstFreeNumberAndOverwritesTheLastWhenAllExist)
{
    ScratchDirectory dir;
    saveScreenshot(0, 0, 8, 8);
    EXPECT_TRUE(dir.exists("screen000.bmp"));
    saveScreenshot(0, 0, 8, 8);
    EXPECT_TRUE(dir.exists("screen001.bmp"));
    // Number 001 still exists, so the next save must fill the gap at 000 and not go on to 002.
    std::remove("screen000.bmp");
    saveScreenshot(0, 0, 8, 8);
    EXPECT_TRUE(dir.exists("screen000.bmp"));
    EXPECT_FALSE(dir.exists("screen002.bmp"));

    char name[32];
    // With 000 to 998 taken, the next save has to replace 998 and leave 999 unused. The five-byte
    // filler makes a replaced file easy to tell by its size: 8 pixels make 24 bytes a row, so a
    // real one has 54 + 192 = 246 bytes.
    for (int n = 0; n <= 998; ++n) {
        std::snprintf(name, sizeof name, "screen%03d.bmp", n);
        dir.write(name, "taken");
    }
    saveScreenshot(0, 0, 8, 8);
    EXPECT_FALSE(dir.exists("screen999.bmp"));
    EXPECT_EQ(dir.read("screen998.bmp").size(), 54u + 24u * 8u);
    EXPECT_EQ(dir.read("screen997.bmp"), "taken");
}

TEST_F(ScreenshotGl, HeaderDescribesBottomUpRowsPaddedToFourBytes)
{
    struct Case {
        int width;
        // Rows are rounded up to four bytes: 640 x 3 = 1920 stays as it is, 641 x 3 = 1923 becomes
        // 1924.
        std::uint32_t rowBytes;
    };
    for (const Case c : {Case{640, 1920}, Case{641, 1924}}) {
        // A fresh directory for each width makes the numbering start at screen000.bmp again.
        ScratchDirectory dir;
        saveScreenshot(0, 0, c.width, 480);
        const std::string file = dir.read("screen000.bmp");
        ASSERT_EQ(file.size(), 54u + c.rowBytes * 480u) << c.width;
        EXPECT_EQ(file.substr(0, 2), "BM");
        EXPECT_EQ(le32At(file, 2), file.size()) << "bfSize";
        EXPECT_EQ(le32At(file, 6), 0u) << "reserved";
        EXPECT_EQ(le32At(file, 10), 54u) << "bfOffBits";
        EXPECT_EQ(le32At(file, 14), 40u) << "biSize";
        EXPECT_EQ(le32At(file, 18), static_cast<std::uint32_t>(c.width));
        // A positive height is how a BMP says that its rows run from the bottom up.
        EXPECT_EQ(le32At(file, 22), 480u);
        EXPECT_EQ(le16At(file, 26), 1u) << "planes";
        EXPECT_EQ(le16At(file, 28), 24u) << "bits";
        EXPECT_EQ(le32At(file, 30), 0u) << "compression";
        EXPECT_EQ(le32At(file, 34), c.rowBytes * 480u) << "biSizeImage";
        for (std::size_t at = 38; at < 54; at += 4)
            EXPECT_EQ(le32At(file, at), 0u) << "field at " << at;
    }
}

TEST_F(ScreenshotGl, ReadsBackThroughTheBmpReaderWithTheFramesPixels)
{
    for (int width : {640, 641}) {
        ScratchDirectory dir;
        saveScreenshot(0, 0, width, 480);
        OwnedImage image(readBmp("screen000.bmp"));
        ASSERT_NE(image->pixels, nullptr) << width;
        EXPECT_EQ(image->width, width);
        EXPECT_EQ(image->height, 480);
        EXPECT_EQ(image->channels, 3);
        // The four corners, then the two pixels that meet diagonally at the centre: (319, 239) is
        // the last of the red quarter and (320, 240) the first of the one opposite. A shift of one
        // pixel there changes the colour.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{0, 479},
                                   std::pair{width - 1, 479}, std::pair{319, 239}, std::pair{320, 240}}) {
            // The index has no row padding, so at width 641 the reader must have dropped the
            // filler byte of each 1924-byte row.
            const std::uint8_t* p = image->pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            const auto frame = gl.pixel(x, y);
            const int red = image->bgr ? p[2] : p[0];
            const int blue = image->bgr ? p[0] : p[2];
            EXPECT_EQ(red, frame[0]) << width << ": " << x << "," << y;
            EXPECT_EQ(p[1], frame[1]) << width << ": " << x << "," << y;
            EXPECT_EQ(blue, frame[2]) << width << ": " << x << "," << y;
        }
    }
}

TEST_F(ScreenshotGl, BothPixelFormatPathsWriteTheSameFile)
{
    if (!found.bgra)
        GTEST_SKIP() << "the driver has no GL_EXT_bgra";
    ScratchDirectory dir;
    glExtensions.bgra = 1;
    saveScreenshot(0, 0, 641, 480);
    glExtensions.bgra = 0;
    saveScreenshot(0, 0, 641, 480);
    const std::string blueFirst = dir.read("screen000.bmp");
    // Checked before the comparison, so that two files cut short in the same way cannot pass as
    // equal.
    ASSERT_EQ(blueFirst.size(), 54u + 1924u * 480u);
    EXPECT_TRUE(blueFirst == dir.read("screen001.bmp"));
    // The bottom-left pixel is red: stored blue, green, red.
    EXPECT_EQ(blueFirst.substr(54, 3), std::string("\x00\x00\xFF", 3));
}
