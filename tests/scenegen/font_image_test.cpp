// The font image as the font cuts it: glyph i is the square of texture
// coordinates s from (i mod 16) / 16 and t from 1 - (i div 16 + 1) / 16, on
// the image as the BMP reader hands it to the upload (first row in memory at
// t = 0). Set 0 (glyphs 0 to 95) is bold, set 1 (glyphs 128 to 223) regular,
// both for the characters 32 to 127.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/scenegen/generated_files.h"
#include "tests/support/scratch_directory.h"

namespace {

constexpr int CELL = 16;

// One glyph's cell, row 0 at its top as it appears on screen.
struct Glyph {
    std::array<std::array<int, CELL>, CELL> value{};

    int ink() const
    {
        int sum = 0;
        for (const auto& row : value)
            for (int v : row)
                sum += v;
        return sum;
    }
    bool inked(int threshold = 1) const { return topRow(threshold) >= 0; }
    // Topmost and bottommost rows, leftmost and rightmost columns with a sample of `threshold` or more (-1: none).
    int topRow(int threshold = 96) const
    {
        for (int y = 0; y < CELL; ++y)
            for (int x = 0; x < CELL; ++x)
                if (value[y][x] >= threshold)
                    return y;
        return -1;
    }
    int bottomRow(int threshold = 96) const
    {
        for (int y = CELL - 1; y >= 0; --y)
            for (int x = 0; x < CELL; ++x)
                if (value[y][x] >= threshold)
                    return y;
        return -1;
    }
    int leftColumn(int threshold = 96) const
    {
        for (int x = 0; x < CELL; ++x)
            for (int y = 0; y < CELL; ++y)
                if (value[y][x] >= threshold)
                    return x;
        return -1;
    }
    int rightColumn(int threshold = 96) const
    {
        for (int x = CELL - 1; x >= 0; --x)
            for (int y = 0; y < CELL; ++y)
                if (value[y][x] >= threshold)
                    return x;
        return -1;
    }
    bool touchesBorder() const
    {
        for (int k = 0; k < CELL; ++k)
            if (value[0][k] || value[CELL - 1][k] || value[k][0] || value[k][CELL - 1])
                return true;
        return false;
    }
};

class FontImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(font.loaded());
        ASSERT_EQ(font.image.width, 256);
        ASSERT_EQ(font.image.height, 256);
        ASSERT_EQ(font.image.channels, 3);
    }

    // The texel rows that the glyph's t range covers, the top one (t just
    // below `top`) first; the colour must be grey, so red stands for all.
    Glyph glyph(int i) const
    {
        const double s0 = (i % 16) / 16.0;
        const double top = 1.0 - (i / 16) / 16.0;
        const int firstColumn = static_cast<int>(s0 * font.image.width);
        const int topRowInMemory = static_cast<int>(top * font.image.height) - 1;
        Glyph g;
        for (int y = 0; y < CELL; ++y) {
            for (int x = 0; x < CELL; ++x) {
                const int r = font.sample(firstColumn + x, topRowInMemory - y, 0);
                EXPECT_EQ(font.sample(firstColumn + x, topRowInMemory - y, 1), r) << "glyph " << i << " is grey";
                EXPECT_EQ(font.sample(firstColumn + x, topRowInMemory - y, 2), r) << "glyph " << i << " is grey";
                g.value[y][x] = r;
            }
        }
        return g;
    }

    static int glyphOf(char character, int set) { return character - 32 + 128 * set; }

    DecodedImage font{committedFile("font.bmp")};
};

}  // namespace

TEST_F(FontImage, IsA24BitBmp)
{
    const std::string bytes = fileBytes(committedFile("font.bmp"));
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[28]), 24);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[29]), 0);
}

TEST_F(FontImage, EveryPrintableGlyphHasInkAndEveryOtherCellIsBlack)
{
    for (int set = 0; set < 2; ++set) {
        EXPECT_FALSE(glyph(glyphOf(' ', set)).inked()) << "space of set " << set;
        for (int c = 33; c <= 126; ++c) {
            const Glyph g = glyph(glyphOf(static_cast<char>(c), set));
            EXPECT_TRUE(g.inked(128)) << "character " << c << " of set " << set << " has no ink";
        }
        for (int i = 96; i < 128; ++i)
            EXPECT_FALSE(glyph(128 * set + i).inked()) << "cell " << 128 * set + i << " is no glyph";
    }
}

TEST_F(FontImage, NoInkTouchesItsCellsBorder)
{
    for (int i = 0; i < 256; ++i)
        EXPECT_FALSE(glyph(i).touchesBorder()) << "glyph " << i;
}

TEST_F(FontImage, SetZeroIsBoldAndSetOneRegular)
{
    int bold = 0, regular = 0, different = 0;
    for (int c = 33; c <= 126; ++c) {
        const Glyph b = glyph(glyphOf(static_cast<char>(c), 0));
        const Glyph r = glyph(glyphOf(static_cast<char>(c), 1));
        bold += b.ink();
        regular += r.ink();
        different += b.value != r.value;
    }
    EXPECT_GE(bold, regular * 6 / 5) << "set 0 carries at least a fifth more ink";
    EXPECT_GE(different, 90) << "of the 94 glyphs";
}

TEST_F(FontImage, GlyphsStandUprightOnOneBaselineCentredInTheirCells)
{
    for (int set = 0; set < 2; ++set) {
        const int baseline = glyph(glyphOf('H', set)).bottomRow();
        for (char c : std::string("ABEHKLMNTXZacemnorsuxz"))
            EXPECT_EQ(glyph(glyphOf(c, set)).bottomRow(), baseline) << c << " of set " << set;
        // Centred: a symmetric glyph has as many columns free on the left as on the right, give or take one.
        for (char c : std::string("AHMNOTUVWXYmnouvwx=|")) {
            const Glyph g = glyph(glyphOf(c, set));
            EXPECT_LE(std::abs(g.leftColumn() - (CELL - 1 - g.rightColumn())), 1) << c << " of set " << set;
        }
        EXPECT_EQ(glyph(glyphOf('A', 0)).bottomRow(), glyph(glyphOf('A', 1)).bottomRow()) << "one baseline for both";
        const Glyph capital = glyph(glyphOf('H', set));
        EXPECT_GE(baseline - capital.topRow() + 1, 8) << "capitals of at least 8 pixels";
        // Upright: the underscore and descenders hang below the baseline,
        // the caret and the grave accent sit above the lower-case letters.
        EXPECT_GT(glyph(glyphOf('_', set)).bottomRow(), baseline);
        EXPECT_GT(glyph(glyphOf('g', set)).bottomRow(), baseline);
        EXPECT_GT(glyph(glyphOf('p', set)).bottomRow(), baseline);
        EXPECT_LT(glyph(glyphOf('^', set)).topRow(), glyph(glyphOf('x', set)).topRow());
        EXPECT_LT(glyph(glyphOf('^', set)).bottomRow(), baseline - 2);
        EXPECT_LT(glyph(glyphOf('`', set)).bottomRow(), glyph(glyphOf('x', set)).topRow());
        // Wide letters fill about 10 of the 11 units that the pen advances.
        for (char c : std::string("MW")) {
            const Glyph g = glyph(glyphOf(c, set));
            const int width = g.rightColumn(1) - g.leftColumn(1) + 1;
            EXPECT_GE(width, 9) << c << " of set " << set;
            EXPECT_LE(width, 12) << c << " of set " << set;
        }
    }
}
