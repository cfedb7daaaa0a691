// The program with the shipped scene, as its user meets it: keys through the
// X server, judged by its own F12 screenshots (the 3D picture, without text),
// grabs of its window (with the text) and its exit code.
//
// The shipped start view looks down on the courtyard from above the far end
// of the floor: the lower half of the picture is floor, the top corners are
// the black space beyond the walls. Shadows are the clear colour, exactly
// black, and the shipped textures are all far brighter than that, so black
// pixels of the floor are shadow pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/program_driver.h"

namespace {

// The floor in the start view, with the fountain, columns, tori and cube on it.
Region floorOf(const Picture& picture)
{
    return Region{0, picture.height / 2, picture.width, picture.height};
}

int floorPixels(const Picture& picture)
{
    Region floor = floorOf(picture);
    return (floor.right - floor.left) * (floor.bottom - floor.top);
}

// Pixels that are black in `after` but not in `before`.
int newlyBlack(const Picture& before, const Picture& after, const Region& region)
{
    int count = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x)
            count += !before.black(x, y) && after.black(x, y);
    return count;
}

// The smallest region that holds every pixel in which the pictures differ.
Region changedArea(const Picture& a, const Picture& b)
{
    Region area{a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (std::memcmp(a.at(x, y), b.at(x, y), 3) != 0) {
                area.left = std::min(area.left, x);
                area.top = std::min(area.top, y);
                area.right = std::max(area.right, x + 1);
                area.bottom = std::max(area.bottom, y + 1);
            }
    return area;
}

bool inside(const Region& inner, const Region& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

int brightPixels(const Picture& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            count += picture.value(x, y) > 80;
    return count;
}

// The text of the window: where the grab differs from the screenshot of the
// same picture, which the program saves before it draws any text.
bool isText(const Picture& grab, const Picture& screenshot, int x, int y)
{
    const std::uint8_t* p = grab.at(x, y);
    const std::uint8_t* q = screenshot.at(x, y);
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
}

// The leftmost and rightmost text pixel in the region, or -1, -1.
std::pair<int, int> textSpan(const Picture& grab, const Picture& screenshot, const Region& region)
{
    int left = -1, right = -1;
    for (int x = region.left; x < region.right; ++x)
        for (int y = region.top; y < region.bottom; ++y)
            if (isText(grab, screenshot, x, y)) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

// The status line in an 800 x 600 window: row 0 is the top 16 pixels, a
// column 11 pixels. The frame rate at the left changes from frame to frame.
constexpr int CELL = 11;
constexpr int STATUS_HEIGHT = 16;
const Region MOUSE_MODE{52 * CELL, 0, 59 * CELL, STATUS_HEIGHT};
const Region NAVIGATION_MODE{59 * CELL, 0, 800, STATUS_HEIGHT};
const Region STATUS_BUT_RATE{20 * CELL, 0, 800, STATUS_HEIGHT};

// The text is laid out on 800 x 600 units stretched over the whole window, so
// a window of another size has its texts elsewhere: a region of those units
// in the picture's pixels, grown to every pixel that the region touches.
Region inPicture(const Region& units, const Picture& picture)
{
    auto down = [](int value, int size, int span) { return value * size / span; };
    auto up = [](int value, int size, int span) { return (value * size + span - 1) / span; };
    return Region{down(units.left, picture.width, 800), down(units.top, picture.height, 600),
                  up(units.right, picture.width, 800), up(units.bottom, picture.height, 600)};
}

// Texts of the status line, found by where their glyphs stand. A glyph's
// ink starts a pixel or two into its cell and its soft edge may reach a
// pixel or two into the next one, so a text of n glyphs from column c has
// its last ink near 11 (c + n).
int nameColumn(const Picture& grab, const Picture& screenshot)
{
    auto [left, right] = textSpan(grab, screenshot, NAVIGATION_MODE);
    return left < 0 ? -1 : left / CELL;
}

int glyphsFrom(int column, int right)
{
    return right < 0 ? 0 : (right - column * CELL + CELL / 2) / CELL;
}

int nameGlyphs(const Picture& grab, const Picture& screenshot)
{
    return glyphsFrom(nameColumn(grab, screenshot), textSpan(grab, screenshot, NAVIGATION_MODE).second);
}

int mouseModeGlyphs(const Picture& grab, const Picture& screenshot)
{
    return glyphsFrom(MOUSE_MODE.left / CELL, textSpan(grab, screenshot, MOUSE_MODE).second);
}

// The window as grabbed, and the program's screenshot of the same picture.
struct State {
    Picture grab;
    Picture screenshot;
};

// Pixels of the region that are text in one state and not in the other.
int differingText(const State& a, const State& b, const Region& region)
{
    int count = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x)
            count += isText(a.grab, a.screenshot, x, y) != isText(b.grab, b.screenshot, x, y);
    return count;
}

// Pixels of the region whose colour is `fraction` of the other picture's, to
// within the rounding of the blend.
int scaledPixels(const Picture& scaled, const Picture& original, const Region& region, double fraction)
{
    int count = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) {
            const std::uint8_t* p = scaled.at(x, y);
            const std::uint8_t* q = original.at(x, y);
            bool match = true;
            for (int c = 0; c < 3; ++c)
                match = match && std::abs(p[c] - q[c] * fraction) <= 2.0;
            count += match;
        }
    return count;
}

// The help's heading in row 3, from column 10: where the panel differs from
// the plain picture darkened to 40 per cent. Returns its first column and
// its number of glyphs; "Controls:" has 9, "Pouzivane klavesy:" 18.
std::pair<int, int> helpHeading(const Picture& help, const Picture& plain)
{
    const Region row{0, 3 * STATUS_HEIGHT, help.width, 4 * STATUS_HEIGHT};
    int left = -1, right = -1;
    for (int x = row.left; x < row.right; ++x)
        for (int y = row.top; y < row.bottom; ++y) {
            const std::uint8_t* p = help.at(x, y);
            const std::uint8_t* q = plain.at(x, y);
            double away = 0;
            for (int c = 0; c < 3; ++c)
                away += std::abs(p[c] - 0.4 * q[c]);
            if (away > 24) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    if (left < 0)
        return {-1, 0};
    return {left / CELL, glyphsFrom(left / CELL, right)};
}

void printFigure(const char* what, double value)
{
    std::printf("  %-58s %10.0f\n", what, value);
}

// A message box as the program writes it to standard error: "caption: text".
struct Box {
    std::string caption;
    std::string text;
    std::string line() const { return caption + ": " + text + "\n"; }
};

Box notFound(const std::string& model)
{
    return {"Error", "Unable to find the file: " + model + "!"};
}

const Box sceneFailure{"ERROR", "Chyba pri vytvarani sceny."};

std::string screenSizeSettings()
{
    const auto [width, height] = screenSize();
    return "width=" + std::to_string(width) + "\nheight=" + std::to_string(height) +
           "\ncolorbit=24\nfullscreen=n\nlanguage=0\nfilterForTexture=3\n";
}

// The program started with the shipped data and the light stopped at once,
// so that its pictures hold still.
class StillScene : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
        program.press("b");
    }

    void TearDown() override
    {
        EXPECT_EQ(program.glErrors(), 0);
        ASSERT_TRUE(program.quit());
        EXPECT_EQ(program.process().exitCode(), 0);
        EXPECT_EQ(program.process().errorOutput(), "") << "no message box, no sanitizer report";
    }

    DrivenProgram program;
};

}  // namespace

TEST_F(StillScene, CastersOneToFourThrowTheShadowsOfTheStartViewAndFiveAndSixAddTheToriAndTheCube)
{
    Picture start = program.screenshot();
    ASSERT_FALSE(start.empty());
    Region floor = floorOf(start);
    std::printf("start view:\n");
    printFigure("black floor pixels", blackPixels(start, floor));
    printFigure("bright pixels", brightPixels(start));
    printFigure("colours", distinctColours(start, whole(start)));
    EXPECT_GT(blackPixels(start, floor), floorPixels(start) / 5) << "shadows on the floor";
    EXPECT_GT(brightPixels(start), start.width * start.height / 4) << "lit geometry";
    EXPECT_GT(distinctColours(start, whole(start)), 2000) << "textured geometry";

    // Each caster hidden takes its shadow with it, until the floor is lit everywhere.
    Picture shown = start;
    for (const char* key : {"1", "2", "3", "4"}) {
        program.press(key);
        Picture fewer = program.screenshot();
        std::printf("after %s: black floor pixels %d\n", key, blackPixels(fewer, floor));
        EXPECT_LT(blackPixels(fewer, floor), blackPixels(shown, floor)) << "key " << key;
        shown = fewer;
    }
    const Picture& none = shown;
    EXPECT_LE(blackPixels(none, floor), floorPixels(none) / 1000) << "no caster, no shadow";
    EXPECT_GE(brightPixels(none), brightPixels(start));

    // The tori stand right of the ring on the floor, the cube left of it;
    // each changes the picture there and casts a shadow onto the lit floor.
    program.press("5");
    Picture tori = program.screenshot();
    Region toriArea = changedArea(none, tori);
    printFigure("tori: changed pixels", differingPixels(none, tori, whole(none)));
    printFigure("tori: new black floor pixels", newlyBlack(none, tori, floor));
    std::printf("  tori: changed area x %d to %d, y %d to %d\n", toriArea.left, toriArea.right, toriArea.top,
                toriArea.bottom);
    EXPECT_GT(differingPixels(none, tori, whole(none)), 2000);
    EXPECT_GT(newlyBlack(none, tori, floor), 1000) << "the tori's shadow";
    EXPECT_TRUE(inside(toriArea, Region{none.width / 2, none.height / 2, none.width, none.height}));

    program.press("6");
    Picture cube = program.screenshot();
    Region cubeArea = changedArea(tori, cube);
    printFigure("cube: changed pixels", differingPixels(tori, cube, whole(tori)));
    printFigure("cube: new black floor pixels", newlyBlack(tori, cube, floor));
    std::printf("  cube: changed area x %d to %d, y %d to %d\n", cubeArea.left, cubeArea.right, cubeArea.top,
                cubeArea.bottom);
    EXPECT_GT(differingPixels(tori, cube, whole(tori)), 2000);
    EXPECT_GT(newlyBlack(tori, cube, floor), 1000) << "the cube's shadow";
    EXPECT_TRUE(inside(cubeArea, Region{0, tori.height / 2, tori.width / 2, tori.height}));
}

// With the eye outside every shadow volume both methods count the same
// shadows; only pixels on a volume's edge may fall either way, as the two
// projections round depth differently.
struct Casters {
    const char* name;
    std::vector<std::string> keys;  // pressed after the light stopped
};

void PrintTo(const Casters& casters, std::ostream* out)
{
    *out << casters.name;
}

class ZFailAndZPass : public StillScene, public testing::WithParamInterface<Casters> {};

TEST_P(ZFailAndZPass, DrawTheSamePictureButForAFewEdgePixels)
{
    for (const std::string& key : GetParam().keys)
        program.press(key);
    Picture zFail = program.screenshot();
    program.keyDown("z");
    program.waitFrames(3);
    Picture zPass = program.screenshot();
    program.keyUp("z");
    Picture zFailAgain = program.screenshot();

    ASSERT_FALSE(zFail.empty());
    ASSERT_FALSE(zPass.empty());
    int differing = differingPixels(zFail, zPass, whole(zFail));
    printFigure("black floor pixels", blackPixels(zFail, floorOf(zFail)));
    printFigure("pixels that differ between z-fail and z-pass", differing);
    EXPECT_GT(blackPixels(zFail, floorOf(zFail)), floorPixels(zFail) / 20) << "there are shadows to compare";
    EXPECT_LE(differing, zFail.width * zFail.height / 1000);
    EXPECT_EQ(differingPixels(zFail, zFailAgain, whole(zFail)), 0) << "Z released: z-fail again";
}

INSTANTIATE_TEST_SUITE_P(Scene, ZFailAndZPass,
                         testing::Values(Casters{"startCasters", {}}, Casters{"allSixCasters", {"5", "6"}}),
                         [](const testing::TestParamInfo<Casters>& info) { return std::string(info.param.name); });

TEST(SceneProgram, BTogglesTheLightsTurnAndUPutsTheLightAtTheEye)
{
    DrivenProgram program;
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    Region floor{0, 300, 800, 600};

    // Pressed twice, B leaves the light turning: 15 degrees a second moves the shadows.
    program.press("b");
    program.press("b");
    Picture turning = program.screenshot();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Picture turned = program.screenshot();
    printFigure("floor pixels changed in a second, light turning", differingPixels(turning, turned, floor));
    EXPECT_GT(differingPixels(turning, turned, floor), 2000);

    // Once more, and it stands still.
    program.press("b");
    Picture still = program.screenshot();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Picture stillLater = program.screenshot();
    EXPECT_EQ(differingPixels(still, stillLater, whole(still)), 0);
    EXPECT_GT(blackPixels(still, floor), 10000) << "shadows on the floor";

    // A light at the eye lights everything the eye sees: no shadow is visible.
    program.keyDown("u");
    program.waitFrames(3);
    Picture atEye = program.screenshot();
    program.keyUp("u");
    printFigure("black floor pixels, light stopped", blackPixels(still, floor));
    printFigure("black floor pixels, light at the eye", blackPixels(atEye, floor));
    EXPECT_LE(blackPixels(atEye, floor), 200);
    // Released, U leaves the light where it put it.
    Picture afterU = program.screenshot();
    EXPECT_EQ(differingPixels(atEye, afterU, whole(atEye)), 0);

    EXPECT_EQ(program.glErrors(), 0);
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
}

TEST_F(StillScene, HHoldsTheHelpOverThePictureDarkenedBelowTheStatusLineAndCtrlLSwitchesItsLanguage)
{
    Picture plain = program.grab();
    program.keyDown("h");
    program.waitFrames(3);
    Picture english = program.grab();
    program.press("ctrl+l");
    Picture slovak = program.grab();
    program.keyUp("h");
    Picture released = program.grab();
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(english.empty());

    Region below{0, STATUS_HEIGHT, plain.width, plain.height};
    int belowPixels = plain.width * (plain.height - STATUS_HEIGHT);
    printFigure("pixels below the status line at 40 per cent (English)", scaledPixels(english, plain, below, 0.4));
    printFigure("pixels below the status line at 40 per cent (Slovak)", scaledPixels(slovak, plain, below, 0.4));
    printFigure("pixels that differ between the languages", differingPixels(english, slovak, below));
    // All but the help text's glyphs, which take well under a fifth.
    EXPECT_GT(scaledPixels(english, plain, below, 0.4), belowPixels * 4 / 5);
    EXPECT_GT(scaledPixels(slovak, plain, below, 0.4), belowPixels * 4 / 5);
    EXPECT_EQ(differingPixels(english, plain, STATUS_BUT_RATE), 0) << "the status line is not darkened";
    EXPECT_GT(differingPixels(english, slovak, below), 5000) << "other texts";
    EXPECT_EQ(helpHeading(english, plain), std::make_pair(10, 9)) << "Controls:";
    EXPECT_EQ(helpHeading(slovak, plain), std::make_pair(10, 18)) << "Pouzivane klavesy:";
    EXPECT_EQ(differingPixels(plain, released, Region{0, STATUS_HEIGHT, plain.width, plain.height}), 0)
        << "the panel goes with the key";
}

TEST_F(StillScene, TheStatusLineNamesTheNavigationModeAfterEachCAndTheMouseModeAfterEachV)
{
    auto look = [&] {
        State state;
        state.screenshot = program.screenshot();
        state.grab = program.grab();
        return state;
    };

    // C puts the camera back to its reset view, as R does; from there on the
    // picture under the status line stays the same.
    program.press("r");

    // WALK & STRED at the start, then FLY & STRED, WALK, FLY and round to the start.
    const struct {
        int column;
        int glyphs;
    } names[] = {{60, 12}, {61, 11}, {68, 4}, {69, 3}, {60, 12}};
    std::vector<State> states;
    for (int press = 0; press < 5; ++press) {
        if (press > 0)
            program.press("c");
        states.push_back(look());
        const State& state = states.back();
        EXPECT_EQ(nameColumn(state.grab, state.screenshot), names[press].column) << "after " << press << " C";
        EXPECT_EQ(nameGlyphs(state.grab, state.screenshot), names[press].glyphs) << "after " << press << " C";
        EXPECT_EQ(mouseModeGlyphs(state.grab, state.screenshot), 2) << "q3";
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_GT(differingText(states[a], states[b], NAVIGATION_MODE), 100) << a << " " << b;
    EXPECT_EQ(differingPixels(states[0].grab, states[4].grab, STATUS_BUT_RATE), 0) << "four C: the start again";

    program.press("v");
    State threeDs = look();
    EXPECT_EQ(mouseModeGlyphs(threeDs.grab, threeDs.screenshot), 3) << "3ds";
    EXPECT_GT(differingText(states[4], threeDs, MOUSE_MODE), 50);
    program.press("v");
    State q3 = look();
    EXPECT_EQ(mouseModeGlyphs(q3.grab, q3.screenshot), 2) << "q3";
    EXPECT_EQ(differingPixels(states[4].grab, q3.grab, STATUS_BUT_RATE), 0);
}

// F1 rebuilds window, context and scene in the other display mode. Where
// the display has no mode of the settings' size the program says so and
// asks; Yes keeps a window. Either way the new scene loads everything again
// and keeps the light, the modes and the language.
struct DisplayMode {
    const char* name;
    bool fullscreenFits;  // the settings have the screen's size
};

void PrintTo(const DisplayMode& mode, std::ostream* out)
{
    *out << mode.name;
}

class F1 : public testing::TestWithParam<DisplayMode> {};

TEST_P(F1, RebuildsTheSceneAndKeepsTheLightTheModesAndTheLanguage)
{
    ProgramSetup setup;
    if (GetParam().fullscreenFits)
        setup.settings = screenSizeSettings();
    DrivenProgram program(setup);
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    std::pair<int, int> windowSize = windowSizeOf(program.window());

    // The pictures are taken at the camera's reset view (C puts it there, R
    // in the new scene), which does not depend on how the mouse stood when
    // the camera took hold of it. The light turns for a second first, so that
    // a light put back at its start would show, and for frames drawn after
    // that second (the first frames may be the splash page's).
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(program.waitFrames(5));
    program.press("b");
    program.press("c");
    program.press("v");
    program.press("ctrl+l");
    Picture picture = program.screenshot();
    Picture status = program.grab();
    program.keyDown("h");
    program.waitFrames(3);
    Picture help = program.grab();
    program.keyUp("h");
    ASSERT_FALSE(picture.empty());

    auto pressF1 = [&] {
        // A tap: the key counts at the next frame even when its release has
        // come too. Then wait until the program has acted on it; a refused
        // mode shows its box (and writes its line) instead of more frames.
        const std::size_t written = program.process().errorOutput().size();
        const long frames = program.frames();
        program.keyDown("F1");
        program.keyUp("F1");
        waitUntil(
            [&] {
                return program.frames() >= frames + 2 || program.process().errorOutput().size() > written ||
                       !program.process().running();
            },
            60, 0.005);
    };
    pressF1();
    if (GetParam().fullscreenFits) {
        ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
        // No question: the display has the mode. Without a window manager
        // a fullscreen window looks like any other of the screen's size.
        EXPECT_EQ(program.process().errorOutput(), "");
        EXPECT_EQ(windowSizeOf(program.window()), windowSize) << "the screen's size";
        program.press("r");
        Picture inFullscreen = program.screenshot();
        EXPECT_EQ(differingPixels(picture, inFullscreen, whole(picture)), 0) << "the same scene, fullscreen";
        pressF1();
    } else {
        ASSERT_TRUE(program.answerBox("Chyba pri inicializacii grafickeho rezimu"));
        ASSERT_TRUE(program.answerBox("Chyba")) << "Yes: on in a window";
    }
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    EXPECT_EQ(windowSizeOf(program.window()), windowSize);

    program.press("r");
    Picture pictureAfter = program.screenshot();
    Picture statusAfter = program.grab();
    program.keyDown("h");
    program.waitFrames(3);
    Picture helpAfter = program.grab();
    program.keyUp("h");
    printFigure("pixels of the picture changed by F1", differingPixels(picture, pictureAfter, whole(picture)));
    EXPECT_EQ(differingPixels(picture, pictureAfter, whole(picture)), 0) << "the light stood still";
    EXPECT_EQ(differingPixels(status, statusAfter, inPicture(STATUS_BUT_RATE, status)), 0) << "FLY & STRED, 3ds";
    // Below the status line, from the first row that it does not touch.
    const Region statusLine = inPicture(Region{0, 0, 800, STATUS_HEIGHT}, help);
    EXPECT_EQ(differingPixels(help, helpAfter, Region{0, statusLine.bottom, help.width, help.height}), 0)
        << "the help in Slovak";

    EXPECT_EQ(program.glErrors(), 0);
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
    // The shipped settings ask for 800 x 600 at 32 bits; the X server of the
    // tests offers its screen's size, 24 bits deep in pixels of 32 bits.
    const auto [screenWidth, screenHeight] = screenSize();
    std::string boxes = GetParam().fullscreenFits
        ? ""
        : "penumbrix: no fullscreen mode of 800x600 at 32 colour bits: the display offers " +
              std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
              ", at up to 32 colour bits\n"
              "Chyba pri inicializacii grafickeho rezimu: The graphics mode is not supported.\n"
              "Chyba: Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?\n";
    EXPECT_EQ(program.process().errorOutput(), boxes);
}

INSTANTIATE_TEST_SUITE_P(Scene, F1,
                         testing::Values(DisplayMode{"refusedModeAsks", false}, DisplayMode{"fullscreen", true}),
                         [](const testing::TestParamInfo<DisplayMode>& info) { return std::string(info.param.name); });

namespace {

struct MissingFiles {
    const char* name;
    std::vector<std::string> missing;  // in the order the scene reads them
};

void PrintTo(const MissingFiles& row, std::ostream* out)
{
    *out << row.name;
}

class MissingFile : public testing::TestWithParam<MissingFiles> {};

}  // namespace

// Every loader reports its own file; the scene is given up only after all
// seven models were tried (so with every model missing there are seven
// boxes), but right after the font, which comes before them. A start that
// fails ends with exit code 1.
//
// The files are missing from an installed program's data: a data/ of the
// working folder that lacks one is no data folder of the program's (the
// data folder tests show that), and the program goes on to another.
TEST_P(MissingFile, ShowsTheLoadersBoxThenTheScenesAndEndsWithOne)
{
    const MissingFiles& row = GetParam();
    ProgramSetup setup;
    setup.missing = row.missing;
    setup.installed = true;
    DrivenProgram program(setup);

    std::vector<Box> boxes;
    for (const std::string& missing : row.missing) {
        const std::string file = program.sceneData() + "/" + missing.substr(std::string("data/").size());
        if (missing == "data/font.bmp") {
            boxes.push_back({"Nenájdený súbor", file});
            break;
        }
        boxes.push_back(notFound(file));
    }
    boxes.push_back(sceneFailure);

    std::string expected = "penumbrix: data folder: " + program.sceneData() + "\n";
    for (const Box& box : boxes) {
        expected += box.line();
        ASSERT_TRUE(program.process().waitForErrorOutput(expected, 60)) << program.process().errorOutput();
        ASSERT_TRUE(program.answerBox(box.caption)) << box.line();
    }
    ASSERT_TRUE(program.process().waitForExit(60));
    EXPECT_EQ(program.process().exitCode(), 1);
    EXPECT_EQ(program.process().errorOutput(), expected) << "these boxes only, and no sanitizer report";
}

INSTANTIATE_TEST_SUITE_P(
    Scene, MissingFile,
    testing::Values(MissingFiles{"okolie", {"data/26_okolie.3ds"}}, MissingFiles{"fontana", {"data/26_fontana.3ds"}},
                    MissingFiles{"stlpy", {"data/26_stlpy.3ds"}}, MissingFiles{"stred", {"data/26_stred.3ds"}},
                    MissingFiles{"vrch", {"data/26_vrch.3ds"}}, MissingFiles{"anuloid", {"data/3anuloid.3ds"}},
                    MissingFiles{"kocka", {"data/kocka.3ds"}},
                    MissingFiles{"everyModel",
                                 {"data/26_okolie.3ds", "data/26_fontana.3ds", "data/26_stlpy.3ds",
                                  "data/26_stred.3ds", "data/26_vrch.3ds", "data/3anuloid.3ds", "data/kocka.3ds"}},
                    MissingFiles{"font", {"data/font.bmp"}},
                    MissingFiles{"fontAndAModel", {"data/font.bmp", "data/kocka.3ds"}}),
    [](const testing::TestParamInfo<MissingFiles>& info) { return std::string(info.param.name); });

TEST(SceneProgram, EscEndsWithZero)
{
    DrivenProgram program;
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    ASSERT_TRUE(program.waitFrames(5));
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), "") << "no message box, no sanitizer report";
    EXPECT_EQ(program.glErrors(), 0);
}
