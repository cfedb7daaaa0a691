// The legend rows of the count, overdraw and method views: a black band
// across the text space's width behind one text row, and on it each colour
// as a swatch two columns wide followed by what it means. The overdraw
// view's heat scale is a bar of cells three columns wide and a little
// taller than the row, each with its level's number in black or white,
// whichever stands out on the cell.
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "font/bitmap_font.h"
#include "scene/count_views.h"

namespace {

constexpr int ADVANCE = 11;       // text units per column
constexpr int TOP_ROW_Y = 584;    // bottom of row 0's glyphs
constexpr int ROW_HEIGHT = 16;
constexpr int SWATCH_COLUMNS = 2;
constexpr int CELL_COLUMNS = 3;
constexpr int FONT_SET = 0;

struct LegendItem {
    const ViewColour* swatch;  // none: a text alone
    const char* text;
};

constexpr LegendItem COUNT_ENGLISH[] = {
    {nullptr, "count:"}, {&COUNT_BELOW_ZERO, "below 0"}, {nullptr, "0: lit"},
    {&COUNT_ONE, "+1"},  {&COUNT_TWO, "+2"},             {&COUNT_THREE_OR_MORE, "+3 and more"},
};
constexpr LegendItem COUNT_SLOVAK[] = {
    {nullptr, "pocet:"}, {&COUNT_BELOW_ZERO, "pod 0"}, {nullptr, "0: osvetlene"},
    {&COUNT_ONE, "+1"},  {&COUNT_TWO, "+2"},           {&COUNT_THREE_OR_MORE, "+3 a viac"},
};
constexpr LegendItem METHOD_ENGLISH[] = {
    {&SHADOW_BY_Z_FAIL_ONLY, "shadow by z-fail only"},
    {&SHADOW_BY_Z_PASS_ONLY, "shadow by z-pass only"},
};
constexpr LegendItem METHOD_SLOVAK[] = {
    {&SHADOW_BY_Z_FAIL_ONLY, "tien iba pri z-fail"},
    {&SHADOW_BY_Z_PASS_ONLY, "tien iba pri z-pass"},
};

int rowBottom(int row)
{
    return TOP_ROW_Y - ROW_HEIGHT * row;
}

// An opaque rectangle of the text space, untextured and unblended; leaves
// texturing and blending on for the glyphs.
void fill(int left, int bottom, int right, int top, const ViewColour& colour)
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glLoadIdentity();
    glColor4f(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2i(left, bottom);
    glVertex2i(right, bottom);
    glVertex2i(right, top);
    glVertex2i(left, top);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

// The band behind the row, reaching the window's bottom edge from the last row.
void band(int row)
{
    const int bottom = rowBottom(row);
    fill(0, bottom > 8 ? bottom - 4 : 0, 800, bottom + ROW_HEIGHT + 4, ViewColour{0, 0, 0});
}

// A swatch in the glyph square's height, two columns wide from `column`.
void swatch(int column, int row, const ViewColour& colour)
{
    const int bottom = rowBottom(row);
    fill(ADVANCE * column, bottom + 1, ADVANCE * (column + SWATCH_COLUMNS), bottom + ROW_HEIGHT - 1, colour);
}

// The items from column 1 on; returns the column after the last.
template <std::size_t N>
int drawItems(BitmapFont& font, int row, const LegendItem (&items)[N])
{
    int column = 1;
    for (const LegendItem& item : items) {
        if (item.swatch) {
            swatch(column, row, *item.swatch);
            column += SWATCH_COLUMNS + 1;
        }
        font.print(column, row, item.text, FONT_SET);
        column += static_cast<int>(std::strlen(item.text)) + 2;
    }
    return column;
}

bool bright(const ViewColour& colour)
{
    return 0.2126 * colour.red + 0.7152 * colour.green + 0.0722 * colour.blue > 140.0;
}

// Text that darkens what lies under it: black glyphs.
void printDark(BitmapFont& font, int x, int y, const char* text)
{
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    font.printAt(x, y, text, FONT_SET, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
}

}  // namespace

void drawCountLegend(BitmapFont& font, bool english, int row)
{
    band(row);
    if (english)
        drawItems(font, row, COUNT_ENGLISH);
    else
        drawItems(font, row, COUNT_SLOVAK);
}

void drawMethodLegend(BitmapFont& font, bool english, int row)
{
    band(row);
    if (english)
        drawItems(font, row, METHOD_ENGLISH);
    else
        drawItems(font, row, METHOD_SLOVAK);
}

void drawOverdrawLegend(BitmapFont& font, bool english, int row, double mean, int maximum)
{
    band(row);
    const int bottom = rowBottom(row);
    const LegendItem title[] = {{nullptr, english ? "fragments:" : "fragmenty:"}};
    int column = drawItems(font, row, title) - 1;
    for (int level = 0; level < HEAT_LEVELS; ++level) {
        const HeatLevel& heat = HEAT_SCALE[level];
        const int left = ADVANCE * column;
        const int right = ADVANCE * (column + CELL_COLUMNS);
        fill(left, bottom - 2, right, bottom + ROW_HEIGHT + 2, heat.colour);
        char number[8];
        std::snprintf(number, sizeof number, level + 1 < HEAT_LEVELS ? "%d" : "%d+", heat.from);
        const int x = left + (right - left - ADVANCE * static_cast<int>(std::strlen(number))) / 2;
        if (bright(heat.colour))
            printDark(font, x, bottom, number);
        else
            font.printAt(x, bottom, number, FONT_SET, 1.0f, 1.0f);
        column += CELL_COLUMNS;
    }
    char figures[48];
    std::snprintf(figures, sizeof figures, english ? "mean %.2f  max %d" : "priemer %.2f  max %d", mean, maximum);
    font.print(column + 1, row, figures, FONT_SET);
}
