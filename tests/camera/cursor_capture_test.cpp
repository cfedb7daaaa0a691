// "q3" capture on the real platform layer, seen from the X server.
#include <cmath>

#include <gtest/gtest.h>

#include "camera/camera.h"
#include "state/settings.h"
#include "tests/camera/x_pointer.h"
#include "tests/support/gl_test_window.h"

namespace {

Point pointerOf(const XServerPointer& x)
{
    Point at;
    x.position(at.x, at.y);
    return at;
}

}  // namespace

TEST(CursorCapture, Q3ModeHoldsTheXPointerAtTheScreenCentreAndGivesItBack)
{
    // The window registration starts the real platform's video, which the cursor calls need.
    GlTestWindow gl;
    ASSERT_GL_READY(gl);
    XServerPointer x;
    ASSERT_TRUE(x.open());
    settings.width = 640;
    settings.height = 481;  // halved by integer division
    x.moveTo(17, 23);
    ASSERT_EQ(pointerOf(x).x, 17);

    {
        Camera camera;
        Point at = pointerOf(x);
        EXPECT_EQ(at.x, 320);
        EXPECT_EQ(at.y, 240);

        // Every frame reads the offset and puts the pointer back.
        x.moveTo(330, 240);
        camera.navigate(50.0f, 257);
        at = pointerOf(x);
        EXPECT_EQ(at.x, 320);
        EXPECT_EQ(at.y, 240);
        // Ten pixels right: the heading turned right by 0.05 rad.
        const double heading = std::atan2(-camera.forward.x, -camera.forward.z);
        EXPECT_NEAR(heading - std::atan2(0.59, 0.56), -0.05, 1e-5);
    }

    const Point back = pointerOf(x);
    EXPECT_EQ(back.x, 17);
    EXPECT_EQ(back.y, 23);
}
