// Where a box of the world lands in the window, and whether the near plane
// can lie in a caster's shadow: the two questions the plan of the volumes
// asks of a view, on views worked out by hand, and the view read from GL's matrices.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "scene/volume_view.h"
#include "tests/support/gl_test_window.h"

namespace {

// Clip coordinates equal to world coordinates: the window spans -1..1 in x
// and y, the near plane is z = -1.
VolumeView identityView(int width, int height)
{
    VolumeView view;
    for (int i = 0; i < 4; ++i)
        view.clip[5 * i] = 1.0f;
    view.viewport[2] = width;
    view.viewport[3] = height;
    view.drawn = {0, 0, width, height};
    return view;
}

Box3 box(Vector3 low, Vector3 high)
{
    Box3 b;
    b.add(low);
    b.add(high);
    return b;
}

// A perspective for the near-plane question: the eye at the origin looking
// down -z, near plane 0.1, its rectangle 0.2 wide and high.
VolumeView eyeAtOrigin()
{
    VolumeView view;
    view.nearCorners[0] = {-0.1f, -0.1f, -0.1f};
    view.nearCorners[1] = {0.1f, -0.1f, -0.1f};
    view.nearCorners[2] = {0.1f, 0.1f, -0.1f};
    view.nearCorners[3] = {-0.1f, 0.1f, -0.1f};
    return view;
}

}  // namespace

TEST(VolumeView, APixelCountsWhenItsCentreLiesInTheBoxsProjection)
{
    struct Case {
        const char* what;
        Box3 box;
        bool inside;
        PixelBox pixels;
    };
    // A 100 x 100 window: x = -0.5 lands at 25, x = 0.5 at 75; pixel 25's
    // centre is 25.5, pixel 74's 74.5.
    const Case cases[] = {
        {"the middle half", box({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}), true, {25, 25, 50, 50}},
        {"between pixel 25's and 26's centres", box({-0.488f, -0.5f, 0.0f}, {-0.472f, 0.5f, 0.0f}), false, {}},
        {"over pixel 26's centre", box({-0.472f, -0.5f, 0.0f}, {-0.468f, 0.5f, 0.0f}), true, {26, 25, 1, 50}},
        // The rasteriser may cover a centre a rounding past a vertex: a
        // pixel whose centre lies within 0.05 of the box's edge counts.
        {"its low edge 0.04 past pixel 26's centre", box({-0.4692f, -0.5f, 0.0f}, {-0.2f, 0.5f, 0.0f}), true,
         {26, 25, 14, 50}},
        {"its high edge 0.04 short of pixel 26's centre", box({-0.6f, -0.5f, 0.0f}, {-0.4708f, 0.5f, 0.0f}), true,
         {20, 25, 7, 50}},
        {"0.06 past and short of pixel 26's centre", box({-0.4688f, -0.5f, 0.0f}, {-0.4412f, 0.5f, 0.0f}), true,
         {27, 25, 1, 50}},
        {"wider than the window", box({-3.0f, -0.5f, 0.0f}, {3.0f, 0.5f, 0.0f}), true, {0, 25, 100, 50}},
        {"off the window's right", box({1.1f, -0.5f, 0.0f}, {2.0f, 0.5f, 0.0f}), false, {}},
        {"behind the near plane", box({-0.5f, -0.5f, -3.0f}, {0.5f, 0.5f, -1.5f}), false, {}},
        // Cut by the near plane: the part in front of it is the box's half
        // from z = -1 on.
        {"across the near plane", box({-0.5f, -0.5f, -3.0f}, {0.5f, 0.0f, 1.0f}), true, {25, 25, 50, 25}},
    };
    const VolumeView view = identityView(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelBox pixels;
        ASSERT_EQ(view.pixelsOf(c.box, pixels), c.inside);
        if (!c.inside)
            continue;
        EXPECT_EQ(pixels.x, c.pixels.x);
        EXPECT_EQ(pixels.y, c.pixels.y);
        EXPECT_EQ(pixels.width, c.pixels.width);
        EXPECT_EQ(pixels.height, c.pixels.height);
    }
    PixelBox pixels;
    EXPECT_FALSE(view.pixelsOf(Box3{}, pixels)) << "an empty box covers nothing";
}

TEST(VolumeView, ABoxThroughTheEyesPlaneTakesTheWholeWindow)
{
    // A perspective: w is -z, so a box reaching behind the eye has corners
    // with w <= 0 in front of the near plane's clip test too.
    VolumeView view;
    view.clip[0] = view.clip[5] = 1.0f;
    view.clip[10] = -1.0f;
    view.clip[14] = -0.2f;
    view.clip[11] = -1.0f;
    view.viewport[0] = 10;
    view.viewport[1] = 20;
    view.viewport[2] = 64;
    view.viewport[3] = 48;
    view.drawn = {10, 20, 64, 48};
    PixelBox pixels;
    ASSERT_TRUE(view.pixelsOf(box({-1.0f, -1.0f, -5.0f}, {1.0f, 1.0f, -2.0f}), pixels));
    EXPECT_GT(pixels.width, 0);
    EXPECT_LT(pixels.width, 64) << "in front of the eye: a part of the window";
    ASSERT_TRUE(view.pixelsOf(box({-1.0f, -1.0f, -5.0f}, {1.0f, 1.0f, 5.0f}), pixels));
    EXPECT_EQ(pixels.x, 10);
    EXPECT_EQ(pixels.y, 20);
    EXPECT_EQ(pixels.width, 64);
    EXPECT_EQ(pixels.height, 48);
}

TEST(VolumeView, TheNearPlaneMayBeShadowedOnlyByACasterBetweenItAndTheLight)
{
    struct Case {
        const char* what;
        Vector3 light;
        Box3 caster;
        bool mayBeShadowed;
    };
    const Case cases[] = {
        {"a caster straight between eye and light", {0, 0, -10}, box({-0.5f, -0.5f, -5.5f}, {0.5f, 0.5f, -4.5f}),
         true},
        {"the same caster beside the way", {0, 0, -10}, box({2.0f, -0.5f, -5.5f}, {3.0f, 0.5f, -4.5f}), false},
        {"a caster beyond the light", {0, 0, -10}, box({-0.5f, -0.5f, -15.5f}, {0.5f, 0.5f, -14.5f}), false},
        {"a caster behind the eye, the light in front", {0, 0, -10}, box({-0.5f, -0.5f, 4.5f}, {0.5f, 0.5f, 5.5f}),
         false},
        {"a caster behind the eye, the light behind it", {0, 0, 10}, box({-0.5f, -0.5f, 4.5f}, {0.5f, 0.5f, 5.5f}),
         true},
        // Within the box round the pyramid, but the pyramid is a hundredth
        // wide there: a face of it parts them.
        {"near the light, off the pyramid's axis", {0, 0, -10}, box({0.05f, 0.05f, -9.0f}, {0.09f, 0.09f, -8.8f}),
         false},
        {"the light inside the caster", {0, 0, -10}, box({-1.0f, -1.0f, -11.0f}, {1.0f, 1.0f, -9.0f}), true},
        {"the caster round the eye", {0, 0, -10}, box({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}), true},
    };
    const VolumeView view = eyeAtOrigin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(view.nearPlaneMayBeShadowed(c.caster, c.light), c.mayBeShadowed);
    }
    EXPECT_FALSE(view.nearPlaneMayBeShadowed(Box3{}, {0, 0, -10})) << "no caster, no shadow";
}

TEST(VolumeView, TheCurrentViewIsGlsProjectionTimesModelviewWithItsNearRectangle)
{
    GlTestWindow gl(64, 48);
    ASSERT_GL_READY(gl);
    glViewport(0, 0, 64, 48);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, 64.0 / 48.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -2.0f);  // the eye at z = 2 looking down -z

    const VolumeView view = VolumeView::current(true);
    EXPECT_TRUE(view.zPassOnly);
    EXPECT_EQ(view.viewport[2], 64);
    EXPECT_EQ(view.viewport[3], 48);
    // A 90 degree field: the near rectangle at z = 2 - 0.1 is 0.2 high and
    // 0.2 * 64 / 48 wide, corners from the bottom left counter-clockwise.
    const float halfWidth = 0.1f * 64.0f / 48.0f;
    const Vector3 expected[4] = {{-halfWidth, -0.1f, 1.9f}, {halfWidth, -0.1f, 1.9f}, {halfWidth, 0.1f, 1.9f},
                                 {-halfWidth, 0.1f, 1.9f}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(view.nearCorners[k].x, expected[k].x, 1e-5f);
        EXPECT_NEAR(view.nearCorners[k].y, expected[k].y, 1e-5f);
        EXPECT_NEAR(view.nearCorners[k].z, expected[k].z, 1e-5f);
    }
    // A square of 0.2 round the origin, 2 in front of the eye, lands 2.4
    // pixels wide round the window's middle (32, 24): on the centres of
    // pixels 31 and 32, and 23 and 24.
    PixelBox pixels;
    ASSERT_TRUE(view.pixelsOf(box({-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.0f}), pixels));
    EXPECT_EQ(pixels.x, 31);
    EXPECT_EQ(pixels.y, 23);
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.height, 2);
    EXPECT_FALSE(view.scissored);

    // Under a scissor box (cut to the viewport), only the pixels within it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(32, 10, 100, 14);
    const VolumeView scissored = VolumeView::current(false);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_TRUE(scissored.scissored);
    EXPECT_EQ(scissored.drawn.x, 32);
    EXPECT_EQ(scissored.drawn.y, 10);
    EXPECT_EQ(scissored.drawn.width, 32);
    EXPECT_EQ(scissored.drawn.height, 14);
    ASSERT_TRUE(scissored.pixelsOf(box({-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.0f}), pixels));
    EXPECT_EQ(pixels.x, 32);
    EXPECT_EQ(pixels.y, 23);
    EXPECT_EQ(pixels.width, 1);
    EXPECT_EQ(pixels.height, 1);
}
