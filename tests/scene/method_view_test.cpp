// The method view (X) against the stencil of real frames: the pixels it
// marks must be exactly those where the stencil that a z-fail frame leaves
// and the one that a z-pass frame (Z held) leaves disagree on 128, in the
// colour of the method that shadows them, and every other pixel must show
// the normal picture: z-fail's, or z-pass's while Z is held. With the eye
// inside a volume z-pass goes wrong over much of the window; with the eye
// outside every volume the two methods differ at a few pixels on the edges
// of the shadows only.
//
// The views also leave the frame's depth, matrices and OpenGL state as the
// passes left them, for the views that follow.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "scene/count_views.h"
#include "scene/scene.h"
#include "scene/frame_projection.h"
#include "scene/frame_state.h"
#include "scene/shown_casters.h"
#include "scene/volume_counting.h"
#include "scene/volume_plan.h"
#include "state/key_state.h"
#include "tests/scene/shipped_views.h"

namespace {

constexpr int Z_KEY = 'Z';

bool sameColour(const std::uint8_t* rgb, const ViewColour& colour)
{
    return rgb[0] == colour.red && rgb[1] == colour.green && rgb[2] == colour.blue;
}

struct Marks {
    int zFailOnly = 0;    // pixels the view marks as shadowed by z-fail only
    int zPassOnly = 0;
    int wrong = 0;        // pixels that are not as they must be
    std::string examples;
};

// The method view's picture against the two frames' stencils and the normal picture.
Marks judge(const FrameBuffers& view, const FrameBuffers& zFail, const FrameBuffers& zPass,
            const FrameBuffers& normal)
{
    Marks marks;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x) {
            if (!inPicture(y))
                continue;
            const bool byZFail = zFail.stencilAt(x, y) != 128;
            const bool byZPass = zPass.stencilAt(x, y) != 128;
            const std::uint8_t* shown = rgbAt(view, x, y);
            bool right;
            if (byZFail && !byZPass) {
                right = sameColour(shown, SHADOW_BY_Z_FAIL_ONLY);
                ++marks.zFailOnly;
            } else if (byZPass && !byZFail) {
                right = sameColour(shown, SHADOW_BY_Z_PASS_ONLY);
                ++marks.zPassOnly;
            } else {
                right = std::memcmp(shown, rgbAt(normal, x, y), 3) == 0;
            }
            if (!right && ++marks.wrong <= 5)
                marks.examples += " (" + std::to_string(x) + ", " + std::to_string(y) + "): z-fail " +
                                  std::to_string(zFail.stencilAt(x, y)) + ", z-pass " +
                                  std::to_string(zPass.stencilAt(x, y)) + ";";
        }
    return marks;
}

// Pixels where the two methods disagree more than two pixels away from
// every edge of z-fail's shadows.
int disagreementsOffEdges(const FrameBuffers& zFail, const FrameBuffers& zPass)
{
    auto shadowed = [&](int x, int y) { return zFail.stencilAt(x, y) != 128; };
    int count = 0;
    for (int y = 2; y < VIEW_HEIGHT - 2; ++y)
        for (int x = 2; x < VIEW_WIDTH - 2; ++x) {
            if (shadowed(x, y) == (zPass.stencilAt(x, y) != 128))
                continue;
            bool edge = false;
            for (int dy = -2; dy <= 2 && !edge; ++dy)
                for (int dx = -2; dx <= 2 && !edge; ++dx)
                    edge = shadowed(x + dx, y + dy) != shadowed(x, y);
            count += !edge;
        }
    return count;
}

class MethodView : public ShippedViews {
protected:
    // The view with Z up and with Z held; returns the marked pixels.
    int expectExactMarks(const ScenePose& pose)
    {
        place(pose);
        const FrameBuffers zFail = draw();
        const FrameBuffers zPass = draw({Z_KEY});
        if (!pose.eyeInShadow) {
            EXPECT_EQ(disagreementsOffEdges(zFail, zPass), 0) << "the eye outside every volume";
        }
        int marked = 0;
        for (bool zHeld : {false, true}) {
            SCOPED_TRACE(zHeld ? "Z held" : "Z up");
            const FrameBuffers view = zHeld ? draw({KEY_METHOD_VIEW, Z_KEY}) : draw({KEY_METHOD_VIEW});
            const Marks marks = judge(view, zFail, zPass, zHeld ? zPass : zFail);
            EXPECT_EQ(marks.wrong, 0) << marks.examples;
            EXPECT_EQ(view.depth, zHeld ? zPass.depth : zFail.depth) << "the frame's depth for the views after";
            std::printf("%-26s %-5s: %d pixels shadowed by z-fail only, %d by z-pass only\n", pose.name,
                        zHeld ? "Z" : "no Z", marks.zFailOnly, marks.zPassOnly);
            marked = marks.zFailOnly + marks.zPassOnly;
        }
        return marked;
    }
};

}  // namespace

TEST_F(MethodView, MarksWhereTheMethodsDisagreeWithTheEyeInTheFountainsShadow)
{
    EXPECT_GT(expectExactMarks(scenePose("EyeInTheFountainsShadow")), VIEW_WIDTH * VIEW_HEIGHT / 8);
}

TEST_F(MethodView, MarksWhereTheMethodsDisagreeWithTheEyeInAColumnsShadow)
{
    EXPECT_GT(expectExactMarks(scenePose("EyeInAColumnsShadow")), VIEW_WIDTH * VIEW_HEIGHT / 8);
}

TEST_F(MethodView, MarksAlmostNothingInTheStartView)
{
    EXPECT_LE(expectExactMarks(scenePose("StartView")), VIEW_WIDTH * VIEW_HEIGHT / 1000);
}

TEST_F(MethodView, MarksAlmostNothingWithAllSixCasters)
{
    EXPECT_LE(expectExactMarks(scenePose("AllSixCasters")), VIEW_WIDTH * VIEW_HEIGHT / 1000);
}

// The method view counts the other method on top of 64 or 192 in the low
// seven bits, which it can do only while no pixel has more than 63 front
// faces of the volumes behind it (z-fail) or before it (z-pass): so no
// pixel may take more than 63 front-face fragments of either method's plan,
// at any pose of the views.
class MethodViewRoom : public ShippedViews, public testing::WithParamInterface<ScenePose> {};

TEST_P(MethodViewRoom, NoPixelTakesMoreThan63FrontFacesOfEitherMethod)
{
    place(GetParam());
    for (bool zPass : {false, true}) {
        SCOPED_TRACE(zPass ? "z-pass" : "z-fail");
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        loadFrameProjectionAndView(*scene, zPass);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        glStencilOp(GL_INCR, GL_INCR, GL_INCR);
        drawPlannedVolumes(planVolumes(shownCasters(*scene), lightPosition, VolumeView::current(zPass)));
        glPopAttrib();
        const FrameBuffers faces = FrameBuffers::read(VIEW_WIDTH, VIEW_HEIGHT);
        int most = 0;
        for (std::uint8_t count : faces.stencil)
            most = count > most ? count : most;
        std::printf("%-26s %-6s: at most %d front faces at a pixel\n", GetParam().name, zPass ? "z-pass" : "z-fail",
                    most);
        EXPECT_GT(most, 0);
        EXPECT_LE(most, 63);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, MethodViewRoom, testing::ValuesIn(posesFor(FOR_VIEWS)),
                         [](const testing::TestParamInfo<ScenePose>& info) { return std::string(info.param.name); });
