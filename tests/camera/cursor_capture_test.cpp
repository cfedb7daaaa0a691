// "q3" capture on the real platform layer, seen from the X server: the
// pointer is held at the centre of the window's client area only while the
// window has the keyboard focus.
#include <gtest/gtest.h>

#include "camera/camera.h"
#include "state/window_handles.h"
#include "tests/camera/camera_fixture.h"
#include "tests/camera/x_pointer.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/gl_test_window.h"

namespace {

Point pointerOf(const XServerPointer& x)
{
    Point at;
    x.position(at.x, at.y);
    return at;
}

// Handles window messages until the platform says whether the window has the
// focus as asked (the system tells the program of a focus change a moment after it).
bool focusBecomes(bool focused)
{
    return waitUntil(
        [&] {
            Message message;
            while (platform().peekMessage(message))
                platform().dispatchMessage(message);
            return (platform().getFocus() == window) == focused;
        },
        30, 0.01);
}

}  // namespace

TEST(CursorCapture, Q3ModeHoldsTheXPointerAtTheWindowsCentreOnlyWhileTheWindowHasTheFocus)
{
    // The window registration starts the real platform's video, which the cursor calls need.
    GlTestWindow gl(200, 101);
    ASSERT_GL_READY(gl);
    XServerPointer x;
    ASSERT_TRUE(x.open());
    Desktop desktop;
    ASSERT_TRUE(desktop.open());
    window = gl.handle();
    Point centre{100, 50};  // halved by integer division
    ASSERT_TRUE(platform().clientToScreen(window, centre));

    // Another window has the focus: the camera leaves the pointer alone.
    desktop.focusOtherWindow(900, 700);
    ASSERT_TRUE(focusBecomes(false));
    x.moveTo(17, 23);
    {
        Camera camera;
        EXPECT_FALSE(camera.pointerHeld);
        x.moveTo(30, 40);
        const double start = heading(camera);
        camera.navigate(50.0f, 257);
        EXPECT_TRUE(samePoint(pointerOf(x), Point{30, 40})) << "not pulled anywhere";
        EXPECT_NEAR(heading(camera), start, 1e-6);

        // The window takes the focus: the pointer is taken where it is and parked at the centre.
        platform().setFocus(window);
        ASSERT_TRUE(focusBecomes(true));
        camera.navigate(50.0f, 257);
        EXPECT_TRUE(camera.pointerHeld);
        EXPECT_TRUE(samePoint(pointerOf(x), centre));
        EXPECT_NEAR(heading(camera), start, 1e-6) << "taking the pointer turns nothing";

        // Every frame reads the offset and parks it again: ten pixels right turn right by 0.05 rad.
        x.moveTo(centre.x + 10, centre.y);
        camera.navigate(50.0f, 257);
        EXPECT_TRUE(samePoint(pointerOf(x), centre));
        EXPECT_NEAR(heading(camera) - start, -0.05, 1e-5);

        // The focus goes: the pointer is the user's and stays where it is put.
        desktop.focusOtherWindow(900, 700);
        ASSERT_TRUE(focusBecomes(false));
        camera.navigate(50.0f, 257);
        EXPECT_FALSE(camera.pointerHeld);
        x.moveTo(300, 200);
        const double before = heading(camera);
        camera.navigate(50.0f, 257);
        camera.navigate(50.0f, 257);
        EXPECT_TRUE(samePoint(pointerOf(x), Point{300, 200}));
        EXPECT_NEAR(heading(camera), before, 1e-6);

        // It comes back: taken again from there.
        platform().setFocus(window);
        ASSERT_TRUE(focusBecomes(true));
        camera.navigate(50.0f, 257);
        EXPECT_TRUE(samePoint(pointerOf(x), centre));
    }

    // Given back where it was last taken from.
    EXPECT_TRUE(samePoint(pointerOf(x), Point{300, 200}));
    window = nullptr;
}
