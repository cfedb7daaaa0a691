// Reading the scene's text back from the picture. The font image of
// glyphIndexFont gives every glyph cell one flat colour: green full, red and
// blue the glyph's index. Over a black picture a pixel that only one glyph
// covers then reads back as the index of that glyph, so a test decodes whole
// rows of text from the pixels and compares them with the texts a user must
// see. The picture is read from the current back buffer at the text space's
// own size, 800 x 600, where one unit is one pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 256 x 256 BMP: 16 x 16 cells of 16 x 16 pixels, one per glyph.
std::string glyphIndexFont();

constexpr char EMPTY = '\x01';

// A line of text as read back: the characters and, for each, its glyph set
// ('0' or '1'); EMPTY and '-' where no glyph is.
struct Line {
    std::string text;
    std::string sets;
};

// Writes `text` into a row reading from `column` on, as far as the row goes.
void put(Line& line, std::int32_t column, const std::string& text, char set);

// What a line of `text` in glyph set `set` starting at `column` reads as
// across the 73 columns that reach into the text space (72 only partly).
Line expectedRow(std::int32_t column, const std::string& text, char set);

// The expected reading of GlyphPicture::line for a text in one set.
Line expectedLine(float x0, float scaleX, const std::string& text, char set);

class GlyphPicture {
public:
    // Reads the 800 x 600 pixels at the bottom left of the back buffer.
    GlyphPicture();

    const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * 800 + x) * 4]; }

    // The glyph whose square alone covers the pixel, or -1 for none.
    int glyph(int x, int y) const;

    // Row `row` of the print layout, read in each column at a pixel that
    // neither neighbouring glyph overlaps (the middle of the 6-unit gap
    // between the squares); column 72 only has its first 3 pixels on screen.
    Line row(std::int32_t row) const;

    // `count` characters of a line placed at (x0, y0) and scaled, plus one
    // more place past its end; places past the right edge are left out.
    Line line(float x0, float y0, float scaleX, float scaleY, std::size_t count) const;

private:
    void decode(int x, int y, char& character, char& set) const;

    std::vector<std::uint8_t> pixels;
};

#define EXPECT_LINE(actual, expected)               \
    do {                                            \
        const Line a = (actual), e = (expected);    \
        EXPECT_EQ(a.text, e.text);                  \
        EXPECT_EQ(a.sets, e.sets);                  \
    } while (0)
