// The count view in windows of other sizes and shapes: the small scene with
// the eye under the fountain's cube, inside its volume, so that z-fail
// counts 1 under the cube and z-pass one too few everywhere. At every pixel
// of the window (but the status line's and the legend's rows, scaled with
// the window) the colour must be that of the stencil's count.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "scene/count_views.h"
#include "scene/frame_projection.h"
#include "scene/shown_casters.h"
#include "state/key_state.h"
#include "tests/scene/count_colours.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/shadow_comparison.h"

namespace {

using WindowSize = std::pair<int, int>;

class CountViewWindow : public SceneTest, public testing::WithParamInterface<WindowSize> {
protected:
    CountViewWindow() : SceneTest(GetParam().first, GetParam().second) {}

    // The keys are down for exactly one frame and up again before the read, so the next call
    // starts with none of these held.
    FrameBuffers frameWith(std::initializer_list<int> keys)
    {
        for (int key : keys)
            KeyState[key] = 1;
        frame();
        for (int key : keys)
            KeyState[key] = 0;
        return FrameBuffers::read(gl.width(), gl.height());
    }

    // Only the colour buffer is cleared here; the depth of the last frame stays in place, so call
    // this after a frame of the same zPass. The attribute stack does not hold matrices: the
    // projection and view loaded here remain afterwards.
    FrameBuffers unlitSurfaces(bool zPass)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        loadFrameProjectionAndView(*scene, zPass);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_STENCIL_TEST);
        drawUnlitSurfaces(*scene, shownCasters(*scene));
        glPopAttrib();
        return FrameBuffers::read(gl.width(), gl.height());
    }
};

}  // namespace

TEST_P(CountViewWindow, ColoursEveryPixelByItsCount)
{
    build();
    ASSERT_FALSE(sceneFailed);
    showOnly({&Scene::showFontana});
    holdLight({-3.0f, 5.0f, 0.5f});
    lookAt({0.0f, 0.25f, 0.0f}, {5.0f, 0.0f, -1.0f});
    const int width = gl.width(), height = gl.height();
    // Both margins round up and give away one row more, so a partly covered row is not judged. At
    // height 120 the top margin is 4.8, rounded to 5, and top is 120 - 5 - 1 = 114; the bottom one
    // is 5.6, rounded to 6, and bottom is 7. Rows 7 to 113 are compared.
    const int top = height - static_cast<int>(std::ceil(24.0 * height / 600)) - 1;
    const int bottom = static_cast<int>(std::ceil(28.0 * height / 600)) + 1;

    for (bool zPass : {false, true}) {
        SCOPED_TRACE(zPass ? "z-pass" : "z-fail");
        const FrameBuffers lit = zPass ? frameWith({'Z'}) : frameWith({});
        const FrameBuffers counts = zPass ? frameWith({'Z', KEY_COUNT_VIEW}) : frameWith({KEY_COUNT_VIEW});
        const FrameBuffers unlit = unlitSurfaces(zPass);
        std::map<int, int> byClass;
        int wrong = 0;
        std::string examples;
        for (int y = bottom; y < top; ++y)
            for (int x = 0; x < width; ++x) {
                // A stencil of 128 stands for zero: 129 is classed as 1 and 127 as -1.
                const int expected = countClass(counts.stencilAt(x, y) - 128);
                ++byClass[expected];
                const std::size_t at = 3 * (static_cast<std::size_t>(y) * width + x);
                if (showsCountColour(&counts.rgb[at], &lit.rgb[at], &unlit.rgb[at], expected))
                    continue;
                const int seen = classOfCountColour(&counts.rgb[at], &lit.rgb[at], &unlit.rgb[at]);
                if (++wrong <= 5)
                    examples += " (" + std::to_string(x) + ", " + std::to_string(y) + "): nearest " +
                                countClassName(seen) + " for " + countClassName(expected) + ";";
            }
        EXPECT_EQ(wrong, 0) << examples;
        const int pixels = width * (top - bottom);
        // Keeps the test from passing on a view with nothing to tell apart: at 160x120 it compares
        // 160 * 107 = 17120 pixels and wants at least 856 in each of two classes. z-pass counts
        // one lower, so its class beside 0 is -1 where z-fail has 1.
        EXPECT_GE(byClass[zPass ? -1 : 1], pixels / 20) << "under the cube";
        EXPECT_GE(byClass[0], pixels / 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CountViewWindow,
                         testing::Values(WindowSize{160, 120}, WindowSize{300, 500}, WindowSize{1000, 250}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, hence the letter between the numbers.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
