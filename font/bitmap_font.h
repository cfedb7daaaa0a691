// Text over the 3D picture from one font image cut into 16 x 16 glyph cells.
// Each cell becomes a display list that draws a textured 16 x 16 square and
// steps 11 units right, so a string is one glCallLists call. Text lives in a
// fixed space of 800 x 600 units, origin at the bottom left, whatever the
// window's size.
//
// Two character sets of 128 lists: character c of set k draws glyph
// c - 32 + 128 k, so set 0 takes the characters 32 to 127 from glyphs 0 to
// 95 and set 1 from glyphs 128 to 223. Glyph i is the cell in column i mod 16
// and row i div 16, counted from the top of the picture.
#pragma once

#include <cstdint>

#include "image/texture.h"

class BitmapFont {
public:
    // Loads the image (repeat, filter mode 2, no compression) and compiles
    // the 256 glyph lists. When the image does not load, sets *failed to
    // true and makes no lists.
    BitmapFont(const char* imageFile, bool* failed);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Enters the text state: blending on (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR),
    // the font texture bound, depth test off, both matrices pushed and the
    // projection set to the text space. Texturing and colour are the caller's.
    void beginText();
    // Pops both matrices, depth test on, blending off; modelview current.
    void endText();

    // Text at a column (11 units) and row (16 units, row 0 at the top).
    void print(std::int32_t column, std::int32_t row, const char* text, std::int32_t set);
    void printScaled(std::int32_t column, std::int32_t row, const char* text, std::int32_t set,
                     float scaleX, float scaleY);
    // Text with the lower-left corner of its first glyph at (x, y).
    void printAt(std::int32_t x, std::int32_t y, const char* text, std::int32_t set, float scaleX,
                 float scaleY);

    std::uint32_t listBase = 0;    // first of the 256 glyph lists
    std::uint32_t glyphCount = 0;  // lists compiled; 256 after a successful construction
    Texture texture;

private:
    void callLists(const char* text, std::int32_t set);
};
