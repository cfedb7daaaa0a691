/*
 * Turns rendered text back into characters by way of colour. A scene drawn with the font from
 * glyphIndexFont leaves each glyph's number in the pixels; GlyphPicture copies the frame when
 * constructed, and its row and line pick one pixel per character place and decode it. The expected
 * builders produce a Line of the same shape for comparison. The copy needs a current GL context
 * and does not follow later frames, so a new one is made after each frame to be read.
 */
#include "tests/scene/glyph_picture.h"

#include <GL/gl.h>

#include <cmath>

#include "tests/image/image_files.h"

std::string glyphIndexFont()
{
    std::vector<std::string> rows;
    for (int stored = 0; stored < 256; ++stored) {
        // The first stored row is the bottom one: (255 - 0) / 16 = 15, the cells of glyphs 240 to
        // 255.
        const int cellRow = (255 - stored) / 16;  // BMP rows run bottom up
        std::string row;
        for (int x = 0; x < 256; ++x) {
            const auto index = static_cast<char>(cellRow * 16 + x / 16);
            // Red and blue hold the same value, so the file's blue-first order does not matter.
            row += {index, '\xFF', index};
        }
        rows.push_back(row);
    }
    BmpShape shape;
    shape.width = 256;
    shape.height = 256;
    shape.rows = paddedRows(rows);
    return bmpFile(shape);
}

void put(Line& line, std::int32_t column, const std::string& text, char set)
{
    // The sum is unsigned, so a negative column becomes huge and nothing is written.
    for (std::size_t n = 0; n < text.size() && column + n < line.text.size(); ++n) {
        line.text[column + n] = text[n];
        line.sets[column + n] = set;
    }
}

Line expectedRow(std::int32_t column, const std::string& text, char set)
{
    Line line{std::string(73, EMPTY), std::string(73, '-')};
    put(line, column, text, set);
    return line;
}

Line expectedLine(float x0, float scaleX, const std::string& text, char set)
{
    Line out;
    for (std::size_t n = 0; n <= text.size(); ++n) {
        // The same sampling point and limit as in GlyphPicture::line, so both stop at the same
        // place and the lengths agree.
        if (std::floor(x0 + 11.0f * scaleX * n + 8.0f * scaleX) >= 800)
            break;
        out.text += n < text.size() ? text[n] : EMPTY;
        out.sets += n < text.size() ? set : '-';
    }
    return out;
}

GlyphPicture::GlyphPicture() : pixels(800 * 600 * 4)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

int GlyphPicture::glyph(int x, int y) const
{
    const std::uint8_t* p = at(x, y);
    // Full green marks a glyph; without that test, glyph 0 could not be told from the black
    // background.
    return p[1] >= 128 ? p[2] : -1;
}

void GlyphPicture::decode(int x, int y, char& character, char& set) const
{
    const int g = glyph(x, y);
    if (g < 0) {
        character = EMPTY;
        set = '-';
    } else if (g % 128 < 96) {
        // Each set has 128 glyphs and starts at the space: 33 gives 'A' in set 0, and 161 = 128 +
        // 33 gives 'A' in set 1.
        character = static_cast<char>(g % 128 + 32);
        set = static_cast<char>('0' + g / 128);
    } else {
        character = '?';  // a glyph no printable character reaches
        set = '?';
    }
}

Line GlyphPicture::row(std::int32_t row) const
{
    Line line{std::string(73, ' '), std::string(73, ' ')};
    const int y = 584 - 16 * row + 8;
    for (int column = 0; column < 73; ++column) {
        // Squares are 16 wide but only 11 apart, so column n is alone from 11n + 5 to 11n + 10.
        // For column 72 the usual point would be 800, just off the picture; 798 is still in its
        // own gap.
        const int x = column < 72 ? 11 * column + 8 : 798;
        decode(x, y, line.text[column], line.sets[column]);
    }
    return line;
}

Line GlyphPicture::line(float x0, float y0, float scaleX, float scaleY, std::size_t count) const
{
    Line out;
    const int y = static_cast<int>(std::floor(y0 + 8.0f * scaleY));
    // One place more than count, so text running on past its expected end is noticed.
    for (std::size_t n = 0; n <= count; ++n) {
        const int x = static_cast<int>(std::floor(x0 + 11.0f * scaleX * n + 8.0f * scaleX));
        if (x >= 800)
            break;
        char character, set;
        decode(x, y, character, set);
        out.text += character;
        out.sets += set;
    }
    return out;
}
