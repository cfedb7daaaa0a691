// The font on real Mesa in an 800 x 600 window, where one text unit is one
// pixel. The test's font image fills every glyph cell with one colour that
// names the glyph (red = glyph number, green = 255 - glyph number, blue 200),
// so a read-back pixel tells whether text covers it and, where only one glyph
// covers it, which glyph landed there. Glyphs overlap their neighbours by 5
// units; the pixels between the overlaps show one glyph alone.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "font/bitmap_font.h"
#include "state/extensions.h"
#include "state/scene_failed.h"
#include "state/window_handles.h"
#include "tests/image/image_files.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

// The frame buffer and the pixel loops follow these two, but the projection test and the
// right-edge case spell out 800 and 600, and the expected text positions are worked out for them
// too, so a new size must reach those as well.
constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// The same for every glyph, so that covered() can find text without knowing which glyph drew it.
constexpr int GLYPH_BLUE = 200;

// Red and green add up to 255 for each glyph, which is how glyph() tells one glyph from two
// blended ones. Glyph 33 is (33, 222, 200). With glyph 34 drawn over it red becomes about 63 and
// green about 251, a sum of 314.
std::array<std::uint8_t, 3> glyphColour(int glyph)
{
    return {static_cast<std::uint8_t>(glyph), static_cast<std::uint8_t>(255 - glyph), GLYPH_BLUE};
}

// A 256 x 256 24-bit BMP of 16 x 16 cells, glyph 0 at the top left.
std::string fontImage()
{
    BmpShape shape;
    shape.width = 256;
    shape.height = 256;
    // BMP rows run from the bottom of the picture up.
    for (int y = 255; y >= 0; --y) {
        for (int x = 0; x < 256; ++x) {
            // Here y counts from the top of the picture, so x 20, y 40 lies in cell column 1 of
            // cell row 2, which is glyph 33.
            const auto rgb = glyphColour((y / 16) * 16 + x / 16);
            // A 24-bit BMP stores blue, green, red. A row is 256 * 3 = 768 bytes, already a
            // multiple of four, so it needs no padding.
            shape.rows.push_back(static_cast<char>(rgb[2]));
            shape.rows.push_back(static_cast<char>(rgb[1]));
            shape.rows.push_back(static_cast<char>(rgb[0]));
        }
    }
    return bmpFile(shape);
}

// One read-back of the window. Row 0 is the bottom one, as glReadPixels delivers it, so y here
// runs the same way as y in text space.
struct Frame {
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(WIDTH * HEIGHT * 4));

    // There is no range check: x must be below WIDTH and y below HEIGHT.
    const std::uint8_t* at(int x, int y) const { return &rgba[static_cast<std::size_t>((y * WIDTH + x) * 4)]; }
    // Relies on the black background that draw() clears to. On the 0.4 grey of the text mode test
    // blue is 102, above this limit of 100, so that test compares colours through at() instead.
    bool covered(int x, int y) const { return at(x, y)[2] > GLYPH_BLUE / 2; }
    // The glyph that alone covers the pixel, or -1 when the colour is no glyph's.
    int glyph(int x, int y) const
    {
        const std::uint8_t* p = at(x, y);
        if (std::abs(p[0] + p[1] - 255) > 2 || std::abs(p[2] - GLYPH_BLUE) > 2)
            return -1;
        return p[0];
    }
    int coveredCount() const
    {
        int count = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                count += covered(x, y);
        return count;
    }
    // First and one past the last covered pixel of row y / column x; {0, 0} when none.
    std::array<int, 2> spanOfRow(int y) const
    {
        // A gap between the first and the last covered pixel does not show in a span; expectLine
        // finds it through coveredCount.
        std::array<int, 2> span{0, 0};
        bool any = false;
        for (int x = 0; x < WIDTH; ++x)
            if (covered(x, y)) {
                if (!any)
                    span[0] = x;
                span[1] = x + 1;
                any = true;
            }
        return span;
    }
    std::array<int, 2> spanOfColumn(int x) const
    {
        std::array<int, 2> span{0, 0};
        bool any = false;
        for (int y = 0; y < HEIGHT; ++y)
            if (covered(x, y)) {
                if (!any)
                    span[0] = y;
                span[1] = y + 1;
                any = true;
            }
        return span;
    }
};

Frame grab()
{
    Frame frame;
    // A row is 800 * 4 bytes, a multiple of the default pack alignment of four, so the rows arrive
    // without gaps and at() can index them directly.
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    return frame;
}

// Pixels whose centres lie in [from, to): the pixels a glyph edge at those
// text-space positions covers.
std::array<int, 2> pixelsCovering(double from, double to)
{
    // Pixel i has its centre at i + 0.5, so it counts when i >= from - 0.5 and i < to - 0.5. The
    // range 22 to 38 gives {22, 38}, sixteen pixels; 22 to 91.75 gives {22, 92}.
    return {static_cast<int>(std::ceil(from - 0.5)), static_cast<int>(std::ceil(to - 0.5))};
}

class BitmapFontGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A GL context must be current before the extensions are queried and before the font makes
        // its texture and lists.
        ASSERT_GL_READY(gl);
        queryExtensions();
        window = gl.handle();
        sceneFailed = false;
        // The image has to exist before the next line, as the constructor loads it. A fatal
        // failure in SetUp skips the test body, but TearDown still runs.
        dir.write("data/font.bmp", fontImage());
        font = std::make_unique<BitmapFont>("data/font.bmp", &failed);
        ASSERT_FALSE(failed);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The font deletes its display lists, which needs the context, so it goes while gl still
        // lives. A test that has already reset it leaves a null pointer here, which reset()
        // accepts.
        font.reset();
        // These two are globals that outlive the fixture; left set, they would carry over into the
        // next test.
        window = nullptr;
        sceneFailed = false;
    }

    // One frame of text as the scene draws it: texturing on, white, between
    // beginText and endText.
    template <typename Draw>
    Frame draw(Draw&& text)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        // The default texture environment multiplies texel and current colour, so only white lets
        // the glyph colours through unchanged.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        font->beginText();
        text(*font);
        font->endText();
        glDisable(GL_TEXTURE_2D);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return grab();
    }

    // Declared before the font, so that it is destroyed after it.
    GlTestWindow gl{WIDTH, HEIGHT};
    ScratchDirectory dir;
    bool failed = false;
    std::unique_ptr<BitmapFont> font;
};

// Checks a line of glyphs laid out from (x, y) with the given advance and
// glyph size: the covered area is exactly the union of their squares, and
// each glyph shows alone between its neighbours' overlaps.
void expectLine(const Frame& frame, double x, double y, double advance, double glyphWidth, double glyphHeight,
                const std::vector<int>& glyphs, const std::string& what)
{
    // Stops only this helper, not the test that called it. The lines below need at least one
    // glyph: size() - 1 would wrap around on an empty list.
    ASSERT_FALSE(glyphs.empty());
    // Four glyphs from x 33 with advance 11 and width 16 end at 33 + 3 * 11 + 16 = 82, so the
    // columns are {33, 82}.
    const double end = x + advance * static_cast<double>(glyphs.size() - 1) + glyphWidth;
    const auto columns = pixelsCovering(x, end);
    const auto rows = pixelsCovering(y, y + glyphHeight);
    const int middleY = (rows[0] + rows[1]) / 2;
    EXPECT_EQ(frame.spanOfRow(middleY), columns) << what;
    EXPECT_EQ(frame.spanOfColumn(columns[0]), rows) << what << ": first glyph's height";
    EXPECT_EQ(frame.spanOfColumn(columns[1] - 1), rows) << what << ": last glyph's height";
    // The spans look at one row and two columns only. Comparing the total with the full rectangle,
    // 49 * 16 = 784 pixels for that line, also catches a hole inside or a stray pixel elsewhere.
    EXPECT_EQ(frame.coveredCount(), (columns[1] - columns[0]) * (rows[1] - rows[0])) << what << ": nothing else drawn";
    for (std::size_t n = 0; n < glyphs.size(); ++n) {
        // Past the previous glyph's square, before the next one's.
        const double start = x + advance * static_cast<double>(n);
        // In the same line the second glyph starts at 44. The first one reaches to 49 and the
        // third begins at 55, so it is read at 52. This works only while a glyph is narrower than
        // two advances; otherwise no part of it would stand alone.
        const double from = n == 0 ? x : start - advance + glyphWidth;
        const double to = n + 1 == glyphs.size() ? end : start + advance;
        const double alone = (from + to) / 2.0;
        const int px = static_cast<int>(std::floor(alone));
        EXPECT_EQ(frame.glyph(px, middleY), glyphs[n]) << what << ": character " << n << " at x " << px;
    }
}

}  // namespace

TEST_F(BitmapFontGl, EveryGlyphListDrawsItsOwnCell)
{
    EXPECT_EQ(font->glyphCount, 256u);
    // glGenLists returns 0 when it fails, and the loop below would then ask about lists that are
    // not the font's.
    ASSERT_NE(font->listBase, 0u);
    for (std::uint32_t i = 0; i < 256; ++i)
        ASSERT_TRUE(glIsList(font->listBase + i)) << i;
    // The glyph sheet repeats, magnifies linearly and minifies from mipmaps.
    glBindTexture(GL_TEXTURE_2D, font->texture.glName);
    for (const auto& [name, value] : {std::pair<GLenum, GLint>{GL_TEXTURE_WRAP_S, GL_REPEAT},
                                      {GL_TEXTURE_WRAP_T, GL_REPEAT},
                                      {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                      {GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST}}) {
        GLint actual = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &actual);
        EXPECT_EQ(actual, value) << "texture parameter " << name;
    }
    GLint smallest = 0;
    // Each level halves the one before, so 256 reaches 1 at level 8. A level that was never made
    // reports width 0.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 8, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1) << "the mipmaps go down to 1 x 1";
    // All 256 lists, also those no character reaches, in a 16 x 16 grid.
    const Frame frame = draw([](BitmapFont& f) {
        for (int i = 0; i < 256; ++i) {
            // Starting afresh for each list keeps a movement left in the matrix by one list from
            // shifting the next.
            glLoadIdentity();
            // Cells of 16 pixels set 20 apart leave a gap of 4, where the checks below expect
            // nothing drawn. Glyph 0 is at the bottom left here, unlike in the image.
            glTranslatef(static_cast<float>(20 * (i % 16)), static_cast<float>(20 * (i / 16)), 0.0f);
            glCallList(f.listBase + static_cast<GLuint>(i));
        }
    });
    for (int i = 0; i < 256; ++i) {
        const int x = 20 * (i % 16), y = 20 * (i / 16);
        EXPECT_EQ(frame.glyph(x + 8, y + 8), i) << "middle of glyph " << i;
        // The corners show whether the texture coordinates meet the cell's edges exactly: half a
        // texel off, linear filtering would mix in the neighbouring cell's colour.
        EXPECT_EQ(frame.glyph(x, y), i) << "lower-left texel of glyph " << i;
        EXPECT_EQ(frame.glyph(x + 15, y + 15), i) << "upper-right texel of glyph " << i;
        EXPECT_FALSE(frame.covered(x + 16, y + 8)) << "right of glyph " << i;
        EXPECT_FALSE(frame.covered(x + 8, y + 16)) << "above glyph " << i;
    }

    // Destroying the font deletes its lists.
    const std::uint32_t base = font->listBase;
    font.reset();
    for (std::uint32_t i = 0; i < 256; ++i)
        EXPECT_FALSE(glIsList(base + i)) << i;
}

TEST_F(BitmapFontGl, PrintPutsColumnsElevenAndRowsSixteenUnitsApartFromTheTop)
{
    struct Case {
        int column, row;
        double x, y;
    };
    // The expected x is 11 * column and y is 600 - 16 * (row + 1), the glyph's lower edge: column
    // 2, row 32 gives 22 and 72. Column 72 starts at 792, so only 8 of its 16 pixels fit in the
    // window.
    for (const Case& c : {Case{2, 32, 22, 72}, Case{0, 0, 0, 584}, Case{50, 10, 550, 424}, Case{72, 36, 792, 8}}) {
        const Frame frame = draw([&](BitmapFont& f) { f.print(c.column, c.row, "A", 0); });
        const std::string what = "column " + std::to_string(c.column) + " row " + std::to_string(c.row);
        if (c.x + 16 <= WIDTH)
            expectLine(frame, c.x, c.y, 11, 16, 16, {33}, what);
        else  // runs off the right edge
            EXPECT_EQ(frame.spanOfRow(static_cast<int>(c.y) + 8), (std::array<int, 2>{792, 800})) << what;
    }
    const Frame line = draw([](BitmapFont& f) { f.print(3, 5, "ABCD", 0); });
    expectLine(line, 33, 504, 11, 16, 16, {33, 34, 35, 36}, "ABCD at column 3 row 5");
}

TEST_F(BitmapFontGl, TheSetPicksTheGlyphsAndBytesWithoutAListDrawNothing)
{
    struct Case {
        const char* what;
        const char* text;
        int set;
        std::vector<int> glyphs;  // empty: nothing drawn
    };
    // In set 0 the glyph is the byte minus 32, for bytes 32 to 127 only. Set 1 and above add 128
    // and wrap at 256: "A" is 65 - 32 + 128 = 161, and byte 160 gives 256, which is glyph 0. The
    // literal before "B" is split because B is a hex digit and would otherwise join the escape.
    const std::vector<Case> cases = {
        {"set 0", "A", 0, {33}},
        {"set 1", "A", 1, {161}},
        {"set 2 as set 1", "A", 2, {161}},
        {"set 7 as set 1", "A", 7, {161}},
        {"set 0 ends", " ~\x7f", 0, {0, 94, 95}},
        {"set 1 ends", " ~\x7f", 1, {128, 222, 223}},
        {"set 1 below 32", "\x01\x1f", 1, {97, 127}},
        {"set 1 from 160", "\xa0\xff", 1, {0, 95}},
        {"set 0 below 32 and above 127", "\x01\x1f\x80\xa0\xff", 0, {}},
        {"set 1 from 128 to 159", "\x80\x9f", 1, {}},
        {"skipped bytes do not move the pen", "A\x1f\x80" "B", 0, {33, 34}},
        {"empty string", "", 0, {}},
        {"empty string in set 1", "", 1, {}},
    };
    for (const Case& c : cases) {
        const Frame frame = draw([&](BitmapFont& f) { f.print(4, 20, c.text, c.set); });
        // expectLine refuses an empty list, so the cases that draw nothing are judged by the pixel
        // count.
        if (c.glyphs.empty())
            EXPECT_EQ(frame.coveredCount(), 0) << c.what;
        else
            expectLine(frame, 44, 264, 11, 16, 16, c.glyphs, c.what);
    }
}

TEST_F(BitmapFontGl, ScaleAppliesToTheGlyphsAndTheAdvance)
{
    // first and second are column and row for printScaled, but x and y in text units for printAt.
    // The expected x and y show that the scale does not move the starting point: column 2 stays at
    // 22 with a scale of 0.75.
    struct Case {
        const char* what;
        bool atPoint;  // printAt, else printScaled
        int first, second;
        float scaleX, scaleY;
        double x, y;
    };
    const std::vector<Case> cases = {
        {"printScaled by 0.75 in x", false, 2, 32, 0.75f, 1.0f, 22, 72},
        {"printAt by 0.75 in x", true, 100, 200, 0.75f, 1.0f, 100, 200},
        {"printScaled by 0.94 in x", false, 2, 19, 0.94f, 1.0f, 22, 280},
        {"printAt by 1.5", true, 300, 320, 1.5f, 1.5f, 300, 320},
        {"printAt by 2", true, 230, 400, 2.0f, 2.0f, 230, 400},
        {"printAt by 2 in y only", true, 40, 60, 1.0f, 2.0f, 40, 60},
    };
    const std::vector<int> glyphs = {33, 34, 35, 36, 37, 38, 39, 40};
    for (const Case& c : cases) {
        const Frame frame = draw([&](BitmapFont& f) {
            if (c.atPoint)
                f.printAt(c.first, c.second, "ABCDEFGH", 0, c.scaleX, c.scaleY);
            else
                f.printScaled(c.first, c.second, "ABCDEFGH", 0, c.scaleX, c.scaleY);
        });
        // The advance follows the x scale alone. At 0.75 it is 8.25 and a glyph is 12 wide, so
        // eight glyphs from 22 end at 91.75; an advance rounded to whole units would miss that
        // end.
        expectLine(frame, c.x, c.y, 11.0 * c.scaleX, 16.0 * c.scaleX, 16.0 * c.scaleY, glyphs, c.what);
    }
}

TEST_F(BitmapFontGl, TextModeSetsItsStateAndPutsTheMatricesBack)
{
    // Matrices, depth test, blending and binding all start out different from what text mode sets,
    // so that a setting it misses or fails to put back shows.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, -2.0f, -30.0f);
    glRotatef(25.0f, 0.0f, 1.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    auto matrix = [](GLenum which) {
        std::array<GLfloat, 16> m{};
        glGetFloatv(which, m.data());
        return m;
    };
    auto integer = [](GLenum which) {
        GLint value = 0;
        glGetIntegerv(which, &value);
        return value;
    };
    const auto projection = matrix(GL_PROJECTION_MATRIX);
    const auto modelview = matrix(GL_MODELVIEW_MATRIX);
    const GLint projectionDepth = integer(GL_PROJECTION_STACK_DEPTH);
    const GLint modelviewDepth = integer(GL_MODELVIEW_STACK_DEPTH);

    // What shows beneath: the font's colour is added to what the dark part
    // of it leaves of the picture.
    glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    font->beginText();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), font->texture.glName);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), projectionDepth + 1);
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), modelviewDepth + 1);
    // In OpenGL's column-major order: x from 0 to 800 and y from 0 to 600 map to -1 to 1, with the
    // -1 offsets in elements 12 and 13. The depth range is -1 to 1.
    const std::array<GLfloat, 16> ortho = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    const auto textProjection = matrix(GL_PROJECTION_MATRIX);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(textProjection[k], ortho[k], 1e-6) << "projection element " << k;
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview) << "the modelview is pushed, not changed";
    // The modelview still holds the rotation from above, yet the glyph is expected upright at 44,
    // 264, so print has to set a matrix of its own.
    font->print(4, 20, "A", 0);
    font->endText();

    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), projectionDepth);
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Left as text mode had them: blend function, binding, texturing.
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), font->texture.glName);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const Frame frame = grab();
    // The glyph covers x 44 to 59, so the first point is its middle and the second, at x 74, is
    // bare background.
    const std::uint8_t* over = frame.at(44 + 8, 264 + 8);
    const std::uint8_t* beside = frame.at(44 + 30, 264 + 8);
    const double under = beside[0];
    EXPECT_NEAR(under, 102, 1);
    const auto rgb = glyphColour(33);
    // For red that is 33 + 102 * (1 - 33 / 255), about 122; for green 222 + 102 * (1 - 222 / 255),
    // about 235.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(over[k], rgb[k] + under * (1.0 - rgb[k] / 255.0), 2) << "channel " << k;
}

TEST_F(BitmapFontGl, AMissingImageFailsAndMakesNoLists)
{
    // Installed before the failing font is made, so that its message box is recorded in boxes for
    // the checks below.
    ScriptedPlatform scripted;
    scripted.install();
    // Lists of others that a wrong deletion from name 0 would take along.
    const GLuint other = glGenLists(1);
    glNewList(other, GL_COMPILE);
    glEndList();

    bool missingFailed = false;
    {
        // The inner block ends this font's life before the lists are checked, since its destructor
        // is what could delete those of others.
        BitmapFont missing("data/none.bmp", &missingFailed);
        EXPECT_TRUE(missingFailed);
        EXPECT_EQ(missing.glyphCount, 0u);
        EXPECT_EQ(missing.listBase, 0u);
        EXPECT_EQ(missing.texture.glName, 0u);
        // Fatal, because the next lines read boxes[0].
        ASSERT_EQ(scripted.boxes.size(), 1u);
        EXPECT_EQ(scripted.boxes[0].text, "data/none.bmp");
        EXPECT_EQ(scripted.boxes[0].caption, "Nenájdený súbor");
        EXPECT_TRUE(sceneFailed);
    }
    EXPECT_TRUE(glIsList(other));
    for (std::uint32_t i = 0; i < 256; ++i)
        ASSERT_TRUE(glIsList(font->listBase + i)) << "the working font's list " << i;
    glDeleteLists(other, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
