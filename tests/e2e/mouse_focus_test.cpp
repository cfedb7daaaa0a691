// The mouse of the "q3" mode on a desktop with other programs: the pointer is
// held at the centre of the window, wherever the window stands, while the
// window has the keyboard focus, and is the user's while another window has it.
#include <gtest/gtest.h>

#include "tests/e2e/program_driver.h"
#include "tests/support/desktop.h"

namespace {

using ScreenPoint = std::pair<int, int>;

void moveWindow(const std::string& id, int x, int y)
{
    runCommand("xdotool windowmove " + id + " " + std::to_string(x) + " " + std::to_string(y));
}

void movePointer(ScreenPoint to)
{
    runCommand("xdotool mousemove " + std::to_string(to.first) + " " + std::to_string(to.second));
}

// Frames drawn while nobody touches anything, until the pointer stands at `where`.
bool pointerComesTo(DrivenProgram& program, ScreenPoint where)
{
    return waitUntil(
        [&] {
            program.waitFrames(1);
            return program.pointer() == where;
        },
        60, 0.01);
}

}  // namespace

TEST(MouseInQ3Mode, IsHeldAtTheWindowsCentreWhileItHasTheFocusAndFreeWhileAnotherWindowHasIt)
{
    Desktop desktop;
    ASSERT_TRUE(desktop.open());
    DrivenProgram program;
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    program.press("b");  // the light stands still, so pictures only change with the camera

    // Not at the screen's top left corner: the 800 x 600 client area from (480, 360).
    moveWindow(program.window(), 480, 360);
    runCommand("timeout 10 xdotool windowfocus --sync " + program.window());
    const ScreenPoint centre{480 + 400, 360 + 300};
    EXPECT_TRUE(pointerComesTo(program, centre)) << "parked at the centre of the window, not at (400, 300)";

    // The left button held there goes to the window: in the start mode it brings the eye nearer.
    const Picture before = program.screenshot();
    runCommand("xdotool mousedown 1");
    program.waitFrames(10);
    runCommand("xdotool mouseup 1");
    const Picture nearer = program.screenshot();
    ASSERT_FALSE(nearer.empty());
    EXPECT_GT(differingPixels(before, nearer, whole(before)), 10000) << "the held button moved the camera";

    // Another program takes the focus: once the program has heard of it the
    // pointer stays where the user puts it, frame after frame.
    desktop.focusOtherWindow(20, 20);
    EXPECT_TRUE(waitUntil(
        [&] {
            movePointer({100, 100});
            program.waitFrames(3);
            return program.pointer() == ScreenPoint{100, 100};
        },
        60, 0.01))
        << "the pointer is pulled back while another window has the focus";
    movePointer({300, 200});
    program.waitFrames(10);
    EXPECT_EQ(program.pointer(), ScreenPoint(300, 200)) << "it moves freely and stays";

    // The focus comes back: the pointer is taken again, and none of its
    // travels while it was free has turned the view.
    runCommand("timeout 10 xdotool windowfocus --sync " + program.window());
    ASSERT_TRUE(pointerComesTo(program, centre));
    const Picture back = program.screenshot();
    EXPECT_EQ(differingPixels(nearer, back, whole(nearer)), 0) << "the view is where the button left it";

    EXPECT_EQ(program.glErrors(), 0);
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.pointer(), ScreenPoint(300, 200)) << "given back where it was taken from";
    EXPECT_EQ(program.process().errorOutput(), "");
}
