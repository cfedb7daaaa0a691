// Keys tapped as an input tool, a remote desktop or a quick finger sends
// them: down and up at once, while the program is busy drawing a frame. The
// driver stops the program while xdotool taps, so that both messages wait for
// the same turn of its loop; each key still counts, once, in the next frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/program_driver.h"

namespace {

// The status line of an 800 x 600 window: its top 16 pixels, 11 to a column.
constexpr int CELL = 11;
constexpr int STATUS_HEIGHT = 16;
const Region MOUSE_MODE{52 * CELL, 0, 59 * CELL, STATUS_HEIGHT};
const Region NAVIGATION_MODE{59 * CELL, 0, 800, STATUS_HEIGHT};

Region below(const Picture& picture)
{
    return Region{0, STATUS_HEIGHT, picture.width, picture.height};
}

Region floorOf(const Picture& picture)
{
    return Region{0, picture.height / 2, picture.width, picture.height};
}

}  // namespace

TEST(TappedKeys, EscF12BCV1AndCtrlLTappedBetweenTwoFramesEachCount)
{
    DrivenProgram program;
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();

    // F12 saves a picture; the light turns, so a second later it differs.
    const Picture turning = program.screenshot(true);
    ASSERT_FALSE(turning.empty());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const Picture turned = program.screenshot(true);
    ASSERT_FALSE(turned.empty());
    EXPECT_GT(differingPixels(turning, turned, floorOf(turning)), 2000) << "the light turns";

    // B stops it.
    ASSERT_TRUE(program.tapBetweenFrames("b"));
    const Picture still = program.screenshot(true);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const Picture stillLater = program.screenshot(true);
    EXPECT_EQ(differingPixels(still, stillLater, whole(still)), 0) << "B stopped the light";

    // 1 hides the columns and their shadows.
    ASSERT_TRUE(program.tapBetweenFrames("1"));
    const Picture noColumns = program.screenshot(true);
    EXPECT_LT(blackPixels(noColumns, floorOf(noColumns)), blackPixels(still, floorOf(still))) << "1 hid the columns";

    // C names the next navigation mode in the status line, V the other mouse mode.
    const Picture walkAroundCentre = program.grab();
    ASSERT_TRUE(program.tapBetweenFrames("c"));
    const Picture flyAroundCentre = program.grab();
    EXPECT_GT(differingPixels(walkAroundCentre, flyAroundCentre, NAVIGATION_MODE), 100) << "C changed the mode";
    ASSERT_TRUE(program.tapBetweenFrames("v"));
    const Picture threeDs = program.grab();
    EXPECT_GT(differingPixels(flyAroundCentre, threeDs, MOUSE_MODE), 50) << "V changed the mouse mode";

    // Ctrl+L switches the help's language, with H held.
    program.keyDown("h");
    program.waitFrames(3);
    const Picture english = program.grab();
    ASSERT_TRUE(program.tapBetweenFrames("ctrl+l"));
    const Picture slovak = program.grab();
    EXPECT_GT(differingPixels(english, slovak, below(english)), 5000) << "Ctrl+L changed the language";
    // Ctrl held for a while, then L tapped and Ctrl let go before the next frame.
    program.keyDown("ctrl");
    program.waitFrames(3);
    ASSERT_TRUE(program.betweenFrames("key l keyup ctrl"));
    const Picture englishAgain = program.grab();
    program.keyUp("h");
    EXPECT_EQ(differingPixels(english, englishAgain, below(english)), 0) << "Ctrl held, L tapped: English again";

    // Esc ends the program.
    ASSERT_TRUE(program.tapBetweenFrames("Escape"));
    ASSERT_TRUE(program.process().waitForExit(60)) << "Esc ended it";
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.glErrors(), 0);
    EXPECT_EQ(program.process().errorOutput(), "") << "no message box, no sanitizer report";
}
