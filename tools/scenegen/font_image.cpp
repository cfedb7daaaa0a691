// The font image: 16 x 16 cells of 16 x 16 pixels, glyph i in column i mod 16
// and row i div 16 from the top. Glyphs 0 to 95 are the characters 32 to 127
// in DejaVu Sans Mono Bold, glyphs 128 to 223 the same characters in DejaVu
// Sans Mono Book; every other cell stays black. Character 127 has no glyph
// in the faces and stays blank.
//
// The program draws each glyph as a 16-unit square and steps 11 units, so
// the faces are rendered wider than tall: an em of EM_WIDTH x EM_HEIGHT
// pixels gives the monospaced advance of about 10 pixels, leaving one pixel
// between neighbours. The pen starts where the advance box is centred in
// the cell, every glyph of both faces shares one baseline, and the height is
// the largest at which all the ink of both faces keeps a black pixel of
// margin to every cell edge (the mipmaps and linear filtering of the font
// texture would otherwise bleed one cell into the next).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

#include "tools/scenegen/bmp_writer.h"
#include "tools/scenegen/picture.h"
#include "tools/scenegen/scene_data.h"

namespace {

constexpr int CELL = 16;
constexpr int MARGIN = 1;
constexpr int INK_ROWS = CELL - 2 * MARGIN;
constexpr int FIRST_CHARACTER = 32;
constexpr int LAST_CHARACTER = 126;  // 127 stays blank
constexpr int SET_GLYPHS = 128;
constexpr int EM_WIDTH = 17;
constexpr int MAX_EM_HEIGHT = 16;

constexpr const char* FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* BOLD_FACE = "DejaVuSansMono-Bold.ttf";
constexpr const char* REGULAR_FACE = "DejaVuSansMono.ttf";

// Ink rows above and below the baseline, over every glyph of a face.
struct Extent {
    int above = 0;
    int below = 0;
};

class FontFaces {
public:
    ~FontFaces()
    {
        for (FT_Face face : faces)
            if (face)
                FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    bool open()
    {
        if (FT_Init_FreeType(&library) != 0) {
            std::fprintf(stderr, "scenegen: FreeType does not start\n");
            return false;
        }
        const char* names[2] = {BOLD_FACE, REGULAR_FACE};
        for (int k = 0; k < 2; ++k) {
            const std::string path = std::string(FONT_FOLDER) + names[k];
            if (FT_New_Face(library, path.c_str(), 0, &faces[k]) != 0) {
                std::fprintf(stderr, "scenegen: cannot open the font %s (Debian package fonts-dejavu-core)\n",
                             path.c_str());
                return false;
            }
        }
        return true;
    }

    bool setHeight(int emHeight)
    {
        for (FT_Face face : faces)
            if (FT_Set_Pixel_Sizes(face, EM_WIDTH, static_cast<FT_UInt>(emHeight)) != 0)
                return false;
        return true;
    }

    // Renders `character` of face `k` anti-aliased; null when it cannot.
    FT_GlyphSlot render(int k, int character)
    {
        if (FT_Load_Char(faces[k], static_cast<FT_ULong>(character), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            return nullptr;
        FT_GlyphSlot slot = faces[k]->glyph;
        return slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? slot : nullptr;
    }

    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
};

bool measure(FontFaces& fonts, Extent& extent)
{
    extent = Extent{};
    for (int k = 0; k < 2; ++k) {
        for (int c = FIRST_CHARACTER; c <= LAST_CHARACTER; ++c) {
            FT_GlyphSlot slot = fonts.render(k, c);
            if (!slot)
                return false;
            if (slot->bitmap.rows == 0)
                continue;
            extent.above = std::max(extent.above, slot->bitmap_top);
            extent.below = std::max(extent.below, static_cast<int>(slot->bitmap.rows) - slot->bitmap_top);
        }
    }
    return true;
}

// Copies one rendered glyph into its cell; false when its ink cannot keep
// the margin.
bool place(Picture& picture, int glyph, FT_GlyphSlot slot, int baseline)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    if (width == 0 || rows == 0)
        return true;
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    int left = (CELL - advance) / 2 + slot->bitmap_left;
    // A glyph whose ink reaches past its advance box moves inside the margin.
    left = std::clamp(left, MARGIN, CELL - MARGIN - width);
    const int top = baseline - slot->bitmap_top;
    if (left < MARGIN || top < MARGIN || top + rows > CELL - MARGIN) {
        std::fprintf(stderr, "scenegen: glyph %d does not fit its cell\n", glyph);
        return false;
    }
    const int cellX = glyph % 16 * CELL;
    const int cellY = glyph / 16 * CELL;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t coverage = bitmap.buffer[y * bitmap.pitch + x];
            std::uint8_t* p = picture.at(cellX + left + x, cellY + top + y);
            p[0] = p[1] = p[2] = coverage;
        }
    }
    return true;
}

}  // namespace

bool writeFontImage(const std::string& folder)
{
    FontFaces fonts;
    if (!fonts.open())
        return false;

    int emHeight = MAX_EM_HEIGHT;
    Extent extent;
    for (;; --emHeight) {
        if (emHeight < 8 || !fonts.setHeight(emHeight) || !measure(fonts, extent)) {
            std::fprintf(stderr, "scenegen: the font faces give no glyphs that fit a %d-pixel cell\n", CELL);
            return false;
        }
        if (extent.above + extent.below <= INK_ROWS)
            break;
    }
    // Centre the ink of the tallest glyphs vertically; a spare row goes below.
    const int baseline = MARGIN + extent.above + (INK_ROWS - extent.above - extent.below + 1) / 2;

    Picture picture(16 * CELL, 16 * CELL, 3);
    for (int k = 0; k < 2; ++k) {
        for (int c = FIRST_CHARACTER; c <= LAST_CHARACTER; ++c) {
            FT_GlyphSlot slot = fonts.render(k, c);
            if (!slot || !place(picture, SET_GLYPHS * k + c - FIRST_CHARACTER, slot, baseline))
                return false;
        }
    }
    return writeBmp24(folder + "/font.bmp", picture);
}
