// The scene's text on real Mesa, drawn with a real BitmapFont whose glyphs
// read back as their own indices (glyph_picture.h), so that the tests decode
// whole rows of text from the pixels and compare them with the texts a user
// must see.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "font/bitmap_font.h"
#include "scene/scene_text.h"
#include "state/extensions.h"
#include "state/scene_failed.h"
#include "state/window_handles.h"
#include "tests/scene/glyph_picture.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"

namespace {

class SceneText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GL_READY(gl);
        queryExtensions();
        window = gl.handle();
        sceneFailed = false;
        dir.write("font.bmp", glyphIndexFont());
        bool failed = false;
        font = std::make_unique<BitmapFont>("font.bmp", &failed);
        ASSERT_FALSE(failed);
        ASSERT_EQ(font->glyphCount, 256u);
    }
    void TearDown() override
    {
        font.reset();
        window = nullptr;
        sceneFailed = false;
    }

    void clear(float grey)
    {
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    // The frame's text mode around `draw`, in the frame's opaque white.
    template <typename Draw>
    void inTextMode(Draw draw)
    {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        font->beginText();
        draw();
        font->endText();
    }

    // The help panel in one language over a black picture, read back.
    GlyphPicture helpPanel(bool english)
    {
        clear(0.0f);
        inTextMode([&] { drawHelpPanel(*font, english); });
        return GlyphPicture();
    }

    ScratchDirectory dir;
    GlTestWindow gl{800, 600};
    std::unique_ptr<BitmapFont> font;
};

TEST_F(SceneText, SplashPageInEachLanguage)
{
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepth(0.25);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

        drawSplashPage(*font, english);
        const GlyphPicture picture;

        // The page starts from a cleared picture, colour and depth.
        EXPECT_EQ(picture.at(5, 5)[0], 0);
        EXPECT_EQ(picture.at(795, 595)[0], 0);
        EXPECT_FLOAT_EQ(gl.depth(5, 5), 1.0f);

        EXPECT_LINE(picture.line(230, 400, 2.0f, 2.0f, 9), expectedLine(230, 2.0f, "Penumbrix", '0'));
        // The credit lines' squares are centred under the title's, which span
        // x 230 to 438: 24 glyphs at 1.5 span 403.5 units, 28 span 469.5.
        const std::string byLine = "by the Penumbrix authors";
        const std::string readme = "see README.md of the project";
        EXPECT_LINE(picture.line(132, 320, 1.5f, 1.5f, byLine.size()), expectedLine(132, 1.5f, byLine, '0'));
        EXPECT_LINE(picture.line(99, 280, 1.5f, 1.5f, readme.size()), expectedLine(99, 1.5f, readme, '0'));
        const std::string hint = english ? "Key H - help" : "Klavesa H - Help";
        const int hintX = english ? 340 : 300;
        EXPECT_LINE(picture.line(hintX, 240, 1.0f, 1.0f, hint.size()), expectedLine(hintX, 1.0f, hint, '0'));
        // Nothing of the hint left of its start: the first glyph begins there.
        EXPECT_EQ(picture.glyph(hintX - 1, 248), -1);
        EXPECT_NE(picture.glyph(hintX, 248), -1);
        // The title is twice as tall as the hint: 32 rows from y 400.
        EXPECT_NE(picture.glyph(246, 431), -1);
        EXPECT_EQ(picture.glyph(246, 432), -1);
    }
    // Text mode is left: depth testing is back.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(SceneText, StatusLineNamesTheModesEndingAtColumn72)
{
    struct ModeCase {
        std::int32_t mode;
        const char* name;
    };
    const ModeCase modes[] = {{1, "WALK"}, {3, "FLY"}, {257, "WALK & STRED"}, {259, "FLY & STRED"}};
    for (const ModeCase& m : modes) {
        for (bool q3 : {true, false}) {
            SCOPED_TRACE(std::string(m.name) + (q3 ? ", q3" : ", 3ds"));
            clear(0.0f);
            inTextMode([&] { drawStatusLine(*font, "1.235e+004", q3, m.mode); });
            const GlyphPicture picture;

            Line expected = expectedRow(0, "1.235e+004", '0');
            put(expected, 52, q3 ? "q3" : "3ds", '0');
            const std::string name = m.name;
            put(expected, 72 - static_cast<std::int32_t>(name.size()), name, '0');
            EXPECT_LINE(picture.row(0), expected);
            // Only row 0 holds text.
            EXPECT_LINE(picture.row(1), expectedRow(0, "", '0'));
        }
    }
}

// Everything below the status row is darkened to 40 per cent; the status row
// keeps its colours; the glyphs are blended onto the darkened picture with
// the text mode's blend function again.
TEST_F(SceneText, HelpPanelDarkensBelowTheStatusRow)
{
    clear(200.0f / 255.0f);
    inTextMode([&] { drawHelpPanel(*font, true); });
    const GlyphPicture picture;

    const int darkened[][2] = {{0, 0}, {799, 0}, {400, 20}, {400, 583}, {799, 583}, {400, 368}};
    for (const auto& p : darkened) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(picture.at(p[0], p[1])[channel], 80, 1) << "at " << p[0] << ", " << p[1];
    }
    const int undimmed[][2] = {{0, 584}, {400, 590}, {799, 599}};
    for (const auto& p : undimmed) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(picture.at(p[0], p[1])[channel], 200) << "at " << p[0] << ", " << p[1];
    }
    // "H - help" in row 14, set 1: glyph 168 over the darkened grey 80 with
    // GL_ONE_MINUS_SRC_COLOR gives 168 + 80 (1 - 168 / 255).
    EXPECT_NEAR(picture.at(11 * 2 + 8, 584 - 16 * 14 + 8)[2], 168 + 80 * (1 - 168 / 255.0), 1.5);
}

struct HelpRow {
    std::int32_t row;
    std::int32_t column;
    char set;
    float scaleX;
    const char* text;
};

const HelpRow ENGLISH_HELP[] = {
    {1, 15, '0', 1.0f, "Program: Penumbrix"},
    {2, 8, '0', 1.0f, "Programmer: the Penumbrix authors, see README.md of the project"},
    {3, 10, '0', 1.0f, "Controls:"},
    {4, 2, '1', 1.0f, "1,2,3,4,5,6 - hide/show individual object of scene"},
    {5, 2, '1', 1.0f, "Z - instead z-fail algorithm use z-pass"},
    {6, 2, '1', 1.0f, "U - update - set light position"},
    {7, 2, '1', 1.0f, "B - on/off rotation of light"},
    {8, 2, '1', 1.0f, "M - show shadow volume"},
    {9, 2, '1', 1.0f, "O - show silhouette of objects"},
    {10, 2, '1', 1.0f, "I - show silhouette of objects without depth test"},
    {11, 2, '1', 1.0f, "N - show normal vectors"},
    {12, 2, '1', 1.0f, "F1 - switch to window"},
    {13, 2, '1', 1.0f, "F12 - take screenshot"},
    {14, 2, '1', 1.0f, "H - help"},
    {15, 2, '1', 1.0f, "K - shadow count, Shift+K - volume overdraw, X - z-fail vs z-pass"},
    {16, 2, '0', 1.0f, "Controls of camera:"},
    {17, 2, '1', 1.0f, "C - change type of camera"},
    {18, 2, '1', 1.0f, "V - change mode of mouse (q3, 3ds)"},
    {19, 2, '1', 0.91f, "W,S,arrow up,down,left and right button (q3 mode) - move forward and backward"},
    {20, 2, '1', 1.0f, "A,D,Delete,Insert - move left and right"},
    {21, 2, '1', 1.0f, "Home,End - move up and down"},
    {22, 2, '1', 1.0f, "arrow right,left and moving mouse <-> - rotation about y axis"},
    {23, 2, '1', 1.0f, "Page Up, Page Down a moving mouse | - rotation about x axis"},
    {24, 2, '1', 1.0f, "E,Q -rotation about z axis, only in FlyRotate"},
    {25, 2, '1', 0.75f, "+ and - on numeric. and button (q3 mode) - change distance to center, if rot. about center"},
    {26, 2, '1', 1.0f, "Shift - slow moving"},
    {27, 2, '1', 1.0f, "R - reset camera"},
    {28, 2, '1', 1.0f, "in 3ds mode mouse:"},
    {29, 2, '1', 1.0f, "left button - rotation about x and y"},
    {30, 2, '1', 1.0f, "right button - move horizontaly and vertikalny"},
    {31, 2, '1', 1.0f, "both button - move forward and backward, raotation about z axis (FLY)"},
    {32, 2, '1', 1.0f, "wheel - change distance to center"},
};

const HelpRow SLOVAK_HELP[] = {
    {1, 15, '0', 1.0f, "Program: Penumbrix"},
    {2, 8, '0', 1.0f, "Naprogramoval: autori Penumbrixu, pozri README.md projektu"},
    {3, 10, '0', 1.0f, "Pouzivane klavesy:"},
    {4, 2, '1', 1.0f, "1,2,3,4,5,6 - skryva/odkryva jednotlive objekty sceny"},
    {5, 2, '1', 1.0f, "Z - namiesto z-fail algoritmu sa pouzije z-pass"},
    {6, 2, '1', 1.0f, "U - update - nastavy polohu svetla"},
    {7, 2, '1', 1.0f, "B - zapny/vypne rotaciu svetla"},
    {8, 2, '1', 1.0f, "M - zobrazy shadow volume - tienove teleso"},
    {9, 2, '1', 1.0f, "O - obrys - zobrazy siluetu telesa"},
    {10, 2, '1', 1.0f, "I - obrys - zobrazy siluetu telesa s vypnutym z testom"},
    {11, 2, '1', 1.0f, "N - zobrazy normalove vektory"},
    {12, 2, '1', 1.0f, "F1 - prepne do okna"},
    {13, 2, '1', 1.0f, "F12 - urobi screenshot"},
    {14, 2, '1', 1.0f, "H - help"},
    {15, 2, '1', 1.0f, "K - pocet tienov, Shift+K - prekreslenie telies, X - z-fail/z-pass"},
    {16, 2, '0', 1.0f, "Ovladanie kamery:"},
    {17, 2, '1', 1.0f, "C - meni typ kamery"},
    {18, 2, '1', 1.0f, "V - zmena rezimu mysi (q3, 3ds)"},
    {19, 2, '1', 0.91f, "W,S,sipka hore,dole,lave a prave tlacitko (q3 mod) - pohyb dopredu a dozadu"},
    {20, 2, '1', 1.0f, "A,D,Delete,Insert - pohyb do boka vlavo vpravo"},
    {21, 2, '1', 1.0f, "Home,End - pohyb hore, dole"},
    {22, 2, '1', 1.0f, "sipka vpravo,vlavo a pohyb mysov <->  - rotacia okolo osi y"},
    {23, 2, '1', 1.0f, "Page Up, Page Down a pohyb mysov | - rotacia okolo osi x"},
    {24, 2, '1', 1.0f, "E,Q - rotacia okolo osi z, iba pri FlyRotate"},
    {25, 2, '1', 0.75f, "+ a - na num. klav. a tlacitka (q3 mod) - zmena vzdialenosti k stredu, pri rot. okolo stredu"},
    {26, 2, '1', 1.0f, "Shift - pomalsi pohyb"},
    {27, 2, '1', 1.0f, "R - reset kamery"},
    {28, 2, '1', 1.0f, "V 3ds mode mysi:"},
    {29, 2, '1', 1.0f, "lave tlacitko - rotacie okolo x a y"},
    {30, 2, '1', 1.0f, "prave tlacitko - posun horizontaly a vertikalny"},
    {31, 2, '1', 1.0f, "obidve tlacitka - posun do predu a dozadu, rotacia okolo osi z (FLY)"},
    {32, 2, '1', 1.0f, "koliesko - priblizovanie a vzdialovanie od stredu"},
};

std::span<const HelpRow> helpRows(bool english)
{
    if (english)
        return ENGLISH_HELP;
    return SLOVAK_HELP;
}

void expectHelpRows(const GlyphPicture& picture, std::span<const HelpRow> rows)
{
    for (const HelpRow& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.row));
        if (r.scaleX == 1.0f) {
            EXPECT_LINE(picture.row(r.row), expectedRow(r.column, r.text, r.set));
        } else {
            const std::string text = r.text;
            EXPECT_LINE(picture.line(11.0f * r.column, 584 - 16 * r.row, r.scaleX, 1.0f, text.size()),
                        expectedLine(11.0f * r.column, r.scaleX, text, r.set));
            // Nothing in the two columns before the line, and full height.
            EXPECT_EQ(picture.glyph(11, 584 - 16 * r.row + 8), -1);
            EXPECT_NE(picture.glyph(30, 584 - 16 * r.row + 15), -1);
        }
    }
}

TEST_F(SceneText, HelpPanelTextsInEachLanguage)
{
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        const GlyphPicture picture = helpPanel(english);

        expectHelpRows(picture, helpRows(english));
        EXPECT_LINE(picture.row(0), expectedRow(0, "", '0'));
        EXPECT_LINE(picture.row(33), expectedRow(0, "", '0'));

        // The credit line is tinted (0.9, 0.9, 1.0), the lines around it white.
        const std::uint8_t* credit = picture.at(11 * 8 + 8, 584 - 16 * 2 + 8);
        EXPECT_NEAR(credit[1], 0.9 * 255, 1);
        EXPECT_NEAR(credit[0], 0.9 * credit[2], 1);
        const std::uint8_t* title = picture.at(11 * 15 + 8, 584 - 16 + 8);
        EXPECT_EQ(title[1], 255);
        EXPECT_EQ(title[0], title[2]);
        const std::uint8_t* heading = picture.at(11 * 10 + 8, 584 - 16 * 3 + 8);
        EXPECT_EQ(heading[1], 255);
        EXPECT_EQ(heading[0], heading[2]);
    }
}

// The rightmost pixel that a glyph covers along the middle of a help row, or -1.
int rightmostGlyphPixel(const GlyphPicture& picture, std::int32_t row)
{
    const int y = 584 - 16 * row + 8;
    for (int x = 799; x >= 0; --x)
        if (picture.glyph(x, y) >= 0)
            return x;
    return -1;
}

void expectRowsEndInside(const GlyphPicture& picture, std::span<const HelpRow> rows)
{
    for (const HelpRow& r : rows) {
        const std::string text = r.text;
        if (text.empty())
            continue;
        SCOPED_TRACE("row " + std::to_string(r.row));
        const int last = rightmostGlyphPixel(picture, r.row);
        // The last glyph's square ends before the window's last column, and
        // it is that glyph: a row cut at the edge ends in the column 799 with
        // a glyph before its last.
        EXPECT_LT(last, 799);
        const int lastGlyph = text.back() - 32 + 128 * (r.set - '0');
        EXPECT_EQ(picture.glyph(last - 3, 584 - 16 * r.row + 8), lastGlyph);
    }
}

TEST_F(SceneText, EveryHelpRowEndsInsideTheWindowAndTheLongestAsNearItsEdgeAsItFits)
{
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        expectRowsEndInside(helpPanel(english), helpRows(english));
    }
    // Row 19 in English, 77 glyphs from x 22, squeezed no more than it must
    // be: one step wider (0.92) its last square would end at 806.
    EXPECT_GE(rightmostGlyphPixel(helpPanel(true), 19), 790);
}

// The leftmost and rightmost pixel of ink between two heights of the text
// space, over a black picture; -1, -1 when there is none.
std::pair<int, int> inkSpan(const GlyphPicture& picture, int bottom, int top)
{
    int left = -1, right = -1;
    for (int x = 0; x < 800; ++x)
        for (int y = bottom; y < top; ++y)
            if (picture.at(x, y)[0] > 96 || picture.at(x, y)[1] > 96 || picture.at(x, y)[2] > 96) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

TEST_F(SceneText, TheSplashPagesCreditLinesStandCentredUnderTheTitleInTheShippedFont)
{
    bool failed = false;
    BitmapFont shipped((sourceDirectory() + "/data/font.bmp").c_str(), &failed);
    ASSERT_FALSE(failed);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawSplashPage(shipped, true);
    const GlyphPicture picture;

    // The title is 32 units high from y 400, the credit lines 24 from y 320 and 280.
    const auto title = inkSpan(picture, 400, 432);
    const auto byLine = inkSpan(picture, 320, 344);
    const auto readme = inkSpan(picture, 280, 304);
    ASSERT_GE(title.first, 0);
    ASSERT_GE(byLine.first, 0);
    ASSERT_GE(readme.first, 0);
    const double middle = (title.first + title.second) / 2.0;
    std::printf("ink: title %d to %d, credit lines %d to %d and %d to %d\n", title.first, title.second,
                byLine.first, byLine.second, readme.first, readme.second);
    // Glyphs place their ink a pixel or two differently in their cells.
    EXPECT_NEAR((byLine.first + byLine.second) / 2.0, middle, 3.0);
    EXPECT_NEAR((readme.first + readme.second) / 2.0, middle, 3.0);
}

}  // namespace
