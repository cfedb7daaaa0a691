// "q3" mode holds the cursor at the centre of the window's client area, and
// only while the window has the keyboard focus.
#include "platform/virtual_keys.h"
#include "tests/camera/camera_fixture.h"

TEST_F(CameraTest, Q3ModeParksTheCursorAtTheCentreOfTheWindowWhereverItStands)
{
    // The centre is the client area's origin plus half its size: 480 + 400 = 880 and 360 + 300 =
    // 660.
    scripted.clientOrigin = Point{480, 360};
    const Point centre{880, 660};
    Camera camera;
    EXPECT_TRUE(camera.pointerHeld);
    EXPECT_TRUE(samePoint(scripted.cursor, centre));

    camera.navigate(50.0f, 257);
    const double start = heading(camera);
    moveCursor(centre, 10, 0);
    camera.navigate(50.0f, 257);
    EXPECT_NEAR(heading(camera) - start, -0.05, 1e-5) << "0.005 rad per pixel, as ever";
    EXPECT_TRUE(samePoint(scripted.cursor, centre));

    camera.reset();
    // Put far from the centre, so that the second reset has to move it back.
    scripted.cursor = Point{1, 2};
    camera.reset();
    EXPECT_TRUE(samePoint(scripted.cursor, centre)) << "reset parks it there too";
}

// The offset is measured from the point where the camera last parked the cursor, not from the
// window's new centre. Measured from the new centre, the 480 pixels would turn the view by 480 x
// 0.005 = 2.4 radians.
TEST_F(CameraTest, AWindowThatMovesWhileTheCursorIsHeldTurnsNothing)
{
    Camera camera;
    camera.navigate(50.0f, 257);
    const double start = heading(camera);
    // The window moved; the cursor still sits where the camera parked it.
    scripted.clientOrigin = Point{480, 360};
    camera.navigate(50.0f, 257);
    EXPECT_NEAR(heading(camera), start, 1e-6);
    EXPECT_TRUE(samePoint(scripted.cursor, Point{880, 660}));
}

TEST_F(CameraTest, WithoutTheFocusTheCursorIsLeftAloneUntilTheFocusComes)
{
    // Taken away before the camera is built, because building it already tries to take the cursor.
    scripted.focus = nullptr;
    {
        Camera camera;
        // `mouseCaptured` is the chosen mode and `pointerHeld` says whether the cursor is really
        // taken; without the focus the two differ.
        EXPECT_TRUE(camera.mouseCaptured) << "\"q3\" mode all the same";
        EXPECT_FALSE(camera.pointerHeld);
        EXPECT_TRUE(scripted.cursorMoves.empty());
        EXPECT_EQ(scripted.cursorCount, 0);

        camera.navigate(50.0f, 257);
        const double start = heading(camera);
        scripted.cursor = Point{600, 20};
        camera.navigate(50.0f, 257);
        EXPECT_NEAR(heading(camera), start, 1e-6) << "another program's pointer turns nothing";
        EXPECT_TRUE(scripted.cursorMoves.empty());

        // The focus comes: the cursor is taken from where it is, and that call turns nothing.
        scripted.focus = window;
        camera.navigate(50.0f, 257);
        EXPECT_TRUE(camera.pointerHeld);
        EXPECT_TRUE(samePoint(camera.savedCursor, Point{600, 20}));
        EXPECT_TRUE(samePoint(scripted.cursor, CENTRE));
        EXPECT_EQ(scripted.cursorCount, -1);
        EXPECT_NEAR(heading(camera), start, 1e-6);

        moveCursor(CENTRE, 0, 10);
        camera.navigate(50.0f, 257);
        EXPECT_TRUE(samePoint(scripted.cursor, CENTRE));
    }
    // The end of the camera's scope gives the cursor back: it returns to the saved place and is
    // shown again.
    EXPECT_TRUE(samePoint(scripted.cursor, Point{600, 20}));
    EXPECT_EQ(scripted.cursorCount, 0);
}

TEST_F(CameraTest, LosingTheFocusGivesTheCursorBackWhereItIsAndVThenMovesNothing)
{
    Camera camera;
    camera.navigate(50.0f, 257);
    ASSERT_EQ(scripted.cursorCount, -1);

    scripted.focus = nullptr;
    // The loss is noticed in `navigate`. The cursor is shown but not sent back to the saved place,
    // unlike on a release while it is held.
    camera.navigate(50.0f, 257);
    EXPECT_FALSE(camera.pointerHeld);
    EXPECT_EQ(scripted.cursorCount, 0) << "shown";
    EXPECT_TRUE(samePoint(scripted.cursor, CENTRE)) << "left where it is";

    const std::size_t moves = scripted.cursorMoves.size();
    scripted.cursor = Point{5, 6};
    camera.navigate(50.0f, 257);
    // With the cursor held, each of these three calls would move it. Without the focus they may
    // change only the mode.
    camera.reset();
    camera.releaseMouse();
    camera.captureMouse();
    EXPECT_EQ(scripted.cursorMoves.size(), moves) << "nothing moves the user's pointer";
    EXPECT_EQ(scripted.cursorCount, 0);
    EXPECT_TRUE(camera.mouseCaptured);
    EXPECT_FALSE(camera.pointerHeld);
}

TEST_F(CameraTest, ADragCarriedIntoQ3ModeEndsWhenTheFocusGoesAndTheCursorIsShownOnce)
{
    Camera camera;
    camera.releaseMouse();
    scripted.cursor = Point{200, 210};
    hold({VK_LBUTTON});
    camera.navigate(50.0f, 257);
    ASSERT_TRUE(camera.dragging);
    camera.captureMouse();
    ASSERT_EQ(scripted.cursorCount, -1) << "one hide for the drag and the hold";

    scripted.focus = nullptr;
    // A single frame ends both the drag and the hold. They share one hide, so one show brings the
    // count to 0; a show for each would leave it at 1.
    camera.navigate(50.0f, 257);
    EXPECT_FALSE(camera.dragging);
    EXPECT_FALSE(camera.pointerHeld);
    EXPECT_EQ(scripted.cursorCount, 0);
    releaseAll();
}
