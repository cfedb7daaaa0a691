// The legend rows of the count, overdraw and method views in real frames,
// read back from the picture: a scene whose font image gives each glyph its
// own colour (glyph_picture.h), in a window of the text space's size. Each
// legend names its colours in the order of the counts, in the help's
// language (Ctrl+L switches it in the same frame), on a black band at the
// bottom of the window; the overdraw view's gives the mean and the maximum
// of the counts it shows.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "scene/count_views.h"
#include "state/key_state.h"
#include "tests/scene/glyph_picture.h"
#include "font/bitmap_font.h"
#include "tests/scene/scene_fixture.h"

namespace {

// A legend's item: a swatch two columns wide, or a text, from `column`.
struct Item {
    int column;
    const ViewColour* swatch;
    const char* text;
};

const Item COUNT_ENGLISH[] = {
    {1, nullptr, "count:"},  {9, &COUNT_BELOW_ZERO, nullptr}, {12, nullptr, "below 0"},
    {21, nullptr, "0: lit"}, {29, &COUNT_ONE, nullptr},       {32, nullptr, "+1"},
    {36, &COUNT_TWO, nullptr}, {39, nullptr, "+2"},           {43, &COUNT_THREE_OR_MORE, nullptr},
    {46, nullptr, "+3 and more"},
};
const Item COUNT_SLOVAK[] = {
    {1, nullptr, "pocet:"},        {9, &COUNT_BELOW_ZERO, nullptr}, {12, nullptr, "pod 0"},
    {19, nullptr, "0: osvetlene"}, {33, &COUNT_ONE, nullptr},       {36, nullptr, "+1"},
    {40, &COUNT_TWO, nullptr},     {43, nullptr, "+2"},             {47, &COUNT_THREE_OR_MORE, nullptr},
    {50, nullptr, "+3 a viac"},
};
const Item METHOD_ENGLISH[] = {
    {1, &SHADOW_BY_Z_FAIL_ONLY, nullptr},
    {4, nullptr, "shadow by z-fail only"},
    {27, &SHADOW_BY_Z_PASS_ONLY, nullptr},
    {30, nullptr, "shadow by z-pass only"},
};
const Item METHOD_SLOVAK[] = {
    {1, &SHADOW_BY_Z_FAIL_ONLY, nullptr},
    {4, nullptr, "tien iba pri z-fail"},
    {25, &SHADOW_BY_Z_PASS_ONLY, nullptr},
    {28, nullptr, "tien iba pri z-pass"},
};

int rowBottom(int row)
{
    return 584 - 16 * row;
}

// The contrast ratio of white or black text on a colour, as the Web's
// accessibility guidelines reckon it from relative luminance: at least 3 for
// text of this size to be read.
double contrast(const ViewColour& colour, bool whiteText)
{
    auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
    return whiteText ? 1.05 / (luminance + 0.05) : (luminance + 0.05) / 0.05;
}

template <std::size_t N>
void expectItems(const GlyphPicture& picture, int row, const Item (&items)[N])
{
    const int bottom = rowBottom(row);
    for (const Item& item : items) {
        SCOPED_TRACE("column " + std::to_string(item.column));
        if (item.swatch) {
            const std::uint8_t* p = picture.at(11 * item.column + 11, bottom + 8);
            EXPECT_EQ(p[0], item.swatch->red);
            EXPECT_EQ(p[1], item.swatch->green);
            EXPECT_EQ(p[2], item.swatch->blue);
        } else {
            const std::string text = item.text;
            EXPECT_LINE(picture.line(11.0f * item.column, bottom, 1.0f, 1.0f, text.size()),
                        expectedLine(11.0f * item.column, 1.0f, text, '0'));
        }
    }
    // The band is black beside the texts, from above the row to below it.
    for (int y : {bottom - 3, bottom + 18})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(picture.at(799, y)[c], 0) << "the band at y " << y;
}

class CountLegend : public SceneTest {
protected:
    CountLegend() : SceneTest(800, 600) {}

    void SetUp() override
    {
        SceneTest::SetUp();
        if (HasFatalFailure())
            return;
        SceneFiles files = smallScene();
        files.font = glyphIndexFont();
        build(files);
        ASSERT_FALSE(sceneFailed);
        showOnly({&Scene::showFontana, &Scene::showStlpy, &Scene::showStred});
        holdLight({1.0f, 6.0f, 2.0f});
        lookAt({0.0f, 6.0f, 9.0f}, {0.0f, 0.0f, 0.0f});
    }

    void hold(std::initializer_list<int> keys, bool down)
    {
        for (int key : keys)
            KeyState[key] = down ? 1 : 0;
    }

    // Whether the picture shows `text` at (x, y) in white (or, `dark`, in
    // black) on a cell of `colour`, as the test draws it: the pixels in the
    // middle of each glyph and of the place after the text are the same.
    bool sameText(const GlyphPicture& picture, int x, int y, const std::string& text, const ViewColour& colour,
                  bool dark = false)
    {
        glEnable(GL_TEXTURE_2D);
        scene->font->beginText();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glLoadIdentity();
        glColor3ub(colour.red, colour.green, colour.blue);
        const int right = x + 11 * static_cast<int>(text.size()) + 16;
        glBegin(GL_QUADS);
        glVertex2i(x, y);
        glVertex2i(right, y);
        glVertex2i(right, y + 16);
        glVertex2i(x, y + 16);
        glEnd();
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1.0f, 1.0f, 1.0f);
        // Black glyphs take away from the cell what white ones would add.
        if (dark)
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
        scene->font->printAt(x, y, text.c_str(), 0, 1.0f, 1.0f);
        scene->font->endText();
        glDisable(GL_TEXTURE_2D);
        const GlyphPicture drawn;
        for (std::size_t n = 0; n < text.size(); ++n) {
            const int px = x + 11 * static_cast<int>(n) + 8;
            if (std::memcmp(picture.at(px, y + 8), drawn.at(px, y + 8), 3) != 0)
                return false;
        }
        return true;
    }

    GlyphPicture frameWith(std::initializer_list<int> keys)
    {
        hold(keys, true);
        frame();
        hold(keys, false);
        return GlyphPicture();
    }
};

}  // namespace

TEST_F(CountLegend, EachViewNamesItsColoursInTheHelpsLanguage)
{
    expectItems(frameWith({KEY_COUNT_VIEW}), LEGEND_ROW, COUNT_ENGLISH);
    expectItems(frameWith({KEY_METHOD_VIEW}), LEGEND_ROW, METHOD_ENGLISH);
    // Ctrl+L in the frame of the view switches its legend at once.
    expectItems(frameWith({KEY_COUNT_VIEW, VK_CONTROL, 'L'}), LEGEND_ROW, COUNT_SLOVAK);
    expectItems(frameWith({KEY_METHOD_VIEW}), LEGEND_ROW, METHOD_SLOVAK);
    expectItems(frameWith({KEY_METHOD_VIEW, VK_CONTROL, 'L'}), LEGEND_ROW, METHOD_ENGLISH);
}

// With K and X held the method view's legend stands on the row above.
TEST_F(CountLegend, KAndXTogetherStackTheirLegends)
{
    const GlyphPicture picture = frameWith({KEY_COUNT_VIEW, KEY_METHOD_VIEW});
    expectItems(picture, LEGEND_ROW, COUNT_ENGLISH);
    expectItems(picture, LEGEND_ROW - 1, METHOD_ENGLISH);
}

// The heat scale's cells in rising order with their numbers, and the mean
// and the maximum of the counts the view leaves in the stencil buffer.
TEST_F(CountLegend, OverdrawLegendGivesItsLevelsTheMeanAndTheMaximum)
{
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        if (!english)
            hold({VK_CONTROL, 'L'}, true);
        const GlyphPicture picture = frameWith({VK_SHIFT, KEY_COUNT_VIEW});
        hold({VK_CONTROL, 'L'}, false);

        std::vector<std::uint8_t> counts(800 * 600);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, counts.data());
        double sum = 0;
        int maximum = 0;
        for (std::uint8_t count : counts) {
            sum += count;
            maximum = count > maximum ? count : maximum;
        }
        EXPECT_GT(maximum, 1) << "volumes overlap in the view";

        const int bottom = rowBottom(LEGEND_ROW);
        const std::string title = english ? "fragments:" : "fragmenty:";
        EXPECT_LINE(picture.line(11, bottom, 1.0f, 1.0f, title.size()), expectedLine(11, 1.0f, title, '0'));
        for (int level = 0; level < HEAT_LEVELS; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            const ViewColour& colour = HEAT_SCALE[level].colour;
            // The cell reaches below the glyphs' squares.
            const int left = 11 * (12 + 3 * level);
            const std::uint8_t* p = picture.at(left + 1, bottom - 1);
            EXPECT_EQ(p[0], colour.red);
            EXPECT_EQ(p[1], colour.green);
            EXPECT_EQ(p[2], colour.blue);
            EXPECT_LT(HEAT_SCALE[level].from, level + 1 < HEAT_LEVELS ? HEAT_SCALE[level + 1].from : 255);
            // The cell's number, compared with the number drawn by the test
            // itself on a cell of that colour: each glyph has its own colour.
            const std::string number =
                std::to_string(HEAT_SCALE[level].from) + (level + 1 < HEAT_LEVELS ? "" : "+");
            const int x0 = left + (33 - 11 * static_cast<int>(number.size())) / 2;
            // In white or in black, whichever the cell shows, and that must stand out on it.
            const bool white = sameText(picture, x0, bottom, number, colour);
            const bool black = !white && sameText(picture, x0, bottom, number, colour, true);
            EXPECT_TRUE(white || black) << "the cell shows its number " << number;
            EXPECT_GE(contrast(colour, white), 3.0) << (white ? "white" : "black") << " on the cell";
            if (colour.green < 128) {
                EXPECT_TRUE(white) << "dark cells take white numbers";
            }
        }
        char figures[64];
        std::snprintf(figures, sizeof figures, english ? "mean %.2f  max %d" : "priemer %.2f  max %d",
                      sum / counts.size(), maximum);
        EXPECT_LINE(picture.line(11 * 49, bottom, 1.0f, 1.0f, std::string(figures).size()),
                    expectedLine(11 * 49, 1.0f, figures, '0'));
    }
}
