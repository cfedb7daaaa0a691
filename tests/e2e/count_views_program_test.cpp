// The views of the shadows' counts as a user meets them: the built program
// with the shipped scene, keys held through the X server, judged by its own
// F12 screenshots, which the program saves after the views and their legend
// rows and before the status line.
//
// K: every lit pixel stays as it was, every shadow pixel takes the hue of one
// of the legend's swatches, read from the screenshot's own legend row, and
// in the start view most shadow pixels lie in one volume, fewer in two and
// none below 0. Shift+K paints what the volumes reach in the colours of its
// heat scale's cells. X with the eye inside the fountain's shadow volume (the
// light put at the eye, the eye walked down and on past the fountain) marks
// a large region in the legend's colours; in the start view almost nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/program_driver.h"

namespace {

// The legend row: the text space's row 36, from y 8 to 24 of its 600 units,
// stretched over the window like all text; a swatch two columns of 11 units
// wide from its column.
struct Swatch {
    const char* name;
    int column;
};

const Swatch COUNT_SWATCHES[] = {{"below 0", 9}, {"+1", 29}, {"+2", 36}, {"+3 and more", 43}};
const Swatch METHOD_SWATCHES[] = {{"shadow by z-fail only", 1}, {"shadow by z-pass only", 27}};

struct Colour {
    int red, green, blue;
};

Colour swatchColour(const Picture& picture, int column)
{
    const int x = (11 * column + 11) * picture.width / 800;
    const int y = picture.height - 16 * picture.height / 600;
    const std::uint8_t* p = picture.at(x, y);
    return {p[0], p[1], p[2]};
}

// Rows above the legend's band (which reaches from the bottom to 28 units).
int pictureRows(const Picture& picture)
{
    return picture.height - (28 * picture.height + 599) / 600 - 1;
}

double hue(double r, double g, double b)
{
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high - low < 1e-9)
        return -1;
    double h;
    if (high == r)
        h = std::fmod((g - b) / (high - low), 6.0);
    else if (high == g)
        h = (b - r) / (high - low) + 2;
    else
        h = (r - g) / (high - low) + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

double hueDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

bool sameColour(const std::uint8_t* p, const Colour& c)
{
    return p[0] == c.red && p[1] == c.green && p[2] == c.blue;
}

void printFigure(const char* what, double value)
{
    std::printf("  %-58s %10.2f\n", what, value);
}

struct WindowSize {
    const char* name;
    std::string settings;     // empty: the shipped file
    bool fullscreen = false;  // the settings ask for fullscreen at the screen's size instead
};

void PrintTo(const WindowSize& size, std::ostream* out)
{
    *out << size.name;
}

class ViewsProgram : public testing::Test {
protected:
    void TearDown() override
    {
        if (!program)
            return;
        EXPECT_EQ(program->glErrors(), 0);
        ASSERT_TRUE(program->quit());
        EXPECT_EQ(program->process().exitCode(), 0);
        EXPECT_EQ(program->process().errorOutput(), "") << "no message box, no sanitizer report";
    }

    // The program with the light stopped in its first frames.
    void start(const std::string& settings = "")
    {
        ProgramSetup setup;
        setup.settings = settings;
        program = std::make_unique<DrivenProgram>(setup);
        ASSERT_TRUE(program->waitForWindow()) << program->process().errorOutput();
        program->press("b");
    }

    // F12 while `key` is held (xdotool's name), after frames with it down.
    Picture heldScreenshot(const std::string& key)
    {
        program->keyDown(key);
        program->waitFrames(3);
        Picture picture = program->screenshot();
        program->keyUp(key);
        return picture;
    }

    std::unique_ptr<DrivenProgram> program;
};

class CountViewProgram : public ViewsProgram, public testing::WithParamInterface<WindowSize> {};

}  // namespace

TEST_P(CountViewProgram, KShowsEachShadowPixelInTheColourOfALegendSwatch)
{
    std::string settings = GetParam().settings;
    if (GetParam().fullscreen) {
        const auto [width, height] = screenSize();
        settings = "width=" + std::to_string(width) + "\nheight=" + std::to_string(height) +
                   "\ncolorbit=24\nfullscreen=y\nlanguage=0\nfilterForTexture=3\n";
    }
    start(settings);
    const Picture plain = program->screenshot();
    const Picture counts = heldScreenshot("k");
    const Picture released = program->screenshot();
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(counts.empty());
    ASSERT_EQ(counts.width, plain.width);

    Colour swatches[4];
    double hues[4];
    for (int i = 0; i < 4; ++i) {
        swatches[i] = swatchColour(counts, COUNT_SWATCHES[i].column);
        hues[i] = hue(swatches[i].red, swatches[i].green, swatches[i].blue);
        EXPECT_GE(hues[i], 0) << COUNT_SWATCHES[i].name << ": a colour, not grey";
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_GT(hueDistance(hues[i], hues[j]), 20) << "swatches " << i << " and " << j << " stand apart";

    const Region above{0, 0, plain.width, pictureRows(plain)};
    int litChanged = 0, shadow = 0, matched = 0;
    int nearest[4] = {};
    for (int y = above.top; y < above.bottom; ++y)
        for (int x = above.left; x < above.right; ++x) {
            if (!plain.black(x, y)) {
                litChanged += std::memcmp(plain.at(x, y), counts.at(x, y), 3) != 0;
                continue;
            }
            const std::uint8_t* p = counts.at(x, y);
            const double h = hue(p[0], p[1], p[2]);
            if (h < 0)
                continue;  // the clear colour beyond the walls: no volume there in the start view
            ++shadow;
            int best = 0;
            for (int i = 1; i < 4; ++i)
                if (hueDistance(h, hues[i]) < hueDistance(h, hues[best]))
                    best = i;
            ++nearest[best];
            matched += hueDistance(h, hues[best]) <= 12;
        }
    std::printf("%s, start view with K held:\n", GetParam().name);
    printFigure("shadow pixels", shadow);
    for (int i = 0; i < 4; ++i)
        printFigure((std::string("  nearest to the swatch of ") + COUNT_SWATCHES[i].name).c_str(), nearest[i]);
    printFigure("within 12 degrees of hue of their swatch", matched);
    EXPECT_EQ(litChanged, 0) << "the lit picture stays";
    EXPECT_GT(shadow, above.right * above.bottom / 10);
    EXPECT_GE(matched, shadow * 98 / 100);
    EXPECT_GT(nearest[1], nearest[2]) << "more pixels in one volume than in two";
    EXPECT_GT(nearest[2], nearest[3] / 2);
    EXPECT_LE(nearest[0], shadow / 1000) << "z-fail counts nothing below 0";
    EXPECT_EQ(differingPixels(plain, released, whole(plain)), 0) << "K released: the picture as before";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CountViewProgram,
    testing::Values(WindowSize{"shipped800x600", ""},
                    WindowSize{"window640x480", "width=640\nheight=480\ncolorbit=32\nfullscreen=n\nlanguage=0\n"
                                                "filterForTexture=3\n"},
                    WindowSize{"fullscreen", "", true}),
    [](const testing::TestParamInfo<WindowSize>& info) { return std::string(info.param.name); });

class MethodViewProgram : public ViewsProgram {
protected:
    // Pixels above the legend in either of its swatches' colours.
    int marked(const Picture& picture)
    {
        const Colour zFail = swatchColour(picture, METHOD_SWATCHES[0].column);
        const Colour zPass = swatchColour(picture, METHOD_SWATCHES[1].column);
        int count = 0;
        for (int y = 0; y < pictureRows(picture); ++y)
            for (int x = 0; x < picture.width; ++x)
                count += sameColour(picture.at(x, y), zFail) || sameColour(picture.at(x, y), zPass);
        return count;
    }
};

TEST_F(MethodViewProgram, XMarksARegionWithTheEyeInsideAVolumeAndAlmostNothingInTheStartView)
{
    start();
    const Picture startView = heldScreenshot("x");
    ASSERT_FALSE(startView.empty());
    const int pixels = startView.width * pictureRows(startView);

    // The walk mode's reset view stands at (0, 0, 10) looking along -z
    // through the fountain; the light goes there (U), the eye a unit down
    // and on past the fountain, below its bowl as seen from the light.
    for (const char* key : {"c", "c", "u"})
        program->press(key);
    program->keyDown("End");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    program->keyUp("End");
    program->keyDown("w");
    std::this_thread::sleep_for(std::chrono::milliseconds(2700));
    program->keyUp("w");
    program->waitFrames(3);
    const Picture inside = heldScreenshot("x");
    ASSERT_FALSE(inside.empty());

    printFigure("pixels the method view marks, start view", marked(startView));
    printFigure("pixels the method view marks, eye in the fountain's shadow", marked(inside));
    EXPECT_LE(marked(startView), pixels / 1000);
    EXPECT_GE(marked(inside), pixels / 4);
}

// Shift+K paints what the volumes reach in the heat scale's colours, which
// its legend shows, and leaves the rest of the picture alone; Shift is held
// first, as a user holds it.
TEST_F(ViewsProgram, ShiftKPaintsTheVolumesFragmentsInTheColoursOfItsScale)
{
    start();
    const Picture plain = program->screenshot();
    program->keyDown("shift");
    const Picture heat = heldScreenshot("k");
    program->keyUp("shift");
    ASSERT_FALSE(heat.empty());

    // The cells of the scale: twelve of three columns from column 12.
    std::vector<Colour> cells;
    for (int level = 0; level < 12; ++level) {
        const int x = (11 * (12 + 3 * level) + 2) * heat.width / 800;
        const std::uint8_t* p = heat.at(x, heat.height - 7 * heat.height / 600);
        cells.push_back({p[0], p[1], p[2]});
    }
    int changed = 0, inScale = 0;
    for (int y = 0; y < pictureRows(heat); ++y)
        for (int x = 0; x < heat.width; ++x) {
            if (std::memcmp(plain.at(x, y), heat.at(x, y), 3) == 0)
                continue;
            ++changed;
            for (const Colour& cell : cells)
                if (sameColour(heat.at(x, y), cell)) {
                    ++inScale;
                    break;
                }
        }
    const int pixels = heat.width * pictureRows(heat);
    printFigure("pixels the volumes reach in the start view", changed);
    EXPECT_GT(changed, pixels / 4);
    EXPECT_EQ(inScale, changed) << "every changed pixel in a colour of the scale";
}
