// The count view (K) against the ray cast of the shadow oracle: in the
// oracle's poses, by z-fail and, where the eye is outside every volume, by
// z-pass, the colour that the view gives each pixel whose count the oracle
// compares must be the colour of the oracle's count, at the agreement the
// shadow test demands of the stencil. The colours are read back from the
// frame and told apart by what the view must make of each count there: the
// lit picture unchanged for 0, else the count's colour laid over the
// surface drawn unlit, which the test draws again by itself after the frame.
//
// The view must also leave the counts, the depth and every lit pixel as the
// frame left them, and it shows the share of pixels at each count.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "scene/count_views.h"
#include "scene/frame_projection.h"
#include "scene/shown_casters.h"
#include "state/key_state.h"
#include "tests/scene/count_colours.h"
#include "tests/scene/shipped_views.h"

namespace {

constexpr double REQUIRED_PERCENT = 99.5;
constexpr int Z_KEY = 'Z';

class CountView : public ShippedViews, public testing::WithParamInterface<ScenePose> {
protected:
    // The surfaces unlit over the whole window, on the frame's depth.
    FrameBuffers unlitSurfaces(bool zPass)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        loadFrameProjectionAndView(*scene, zPass);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_STENCIL_TEST);
        drawUnlitSurfaces(*scene, shownCasters(*scene));
        glPopAttrib();
        return FrameBuffers::read(VIEW_WIDTH, VIEW_HEIGHT);
    }

    void compareWithTheRayCast(bool zPass)
    {
        SCOPED_TRACE(zPass ? "z-pass" : "z-fail");
        const FrameBuffers lit = zPass ? draw({Z_KEY}) : draw();
        const FrameBuffers counts = zPass ? draw({Z_KEY, KEY_COUNT_VIEW}) : draw({KEY_COUNT_VIEW});
        const FrameBuffers unlit = unlitSurfaces(zPass);

        EXPECT_EQ(counts.stencil, lit.stencil) << "the view changes no count";
        EXPECT_EQ(counts.depth, lit.depth) << "nor any depth";
        int litChanged = 0, litPixels = 0;
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            for (int x = 0; x < VIEW_WIDTH; ++x)
                if (inPicture(y) && lit.stencilAt(x, y) == 128) {
                    ++litPixels;
                    litChanged += std::memcmp(rgbAt(lit, x, y), rgbAt(counts, x, y), 3) != 0;
                }
        EXPECT_EQ(litChanged, 0) << "of " << litPixels << " lit pixels";

        const ShadowAgreement agreement = compareShadows(counts, unprojection(zPass), eye(), GetParam().light,
                                                         shownCasterTriangles());
        int compared = 0, agree = 0;
        std::map<int, int> byClass;
        testing::Message examples;
        int shown = 0;
        for (const auto& sample : agreement.countSamples) {
            if (!inPicture(sample.y))
                continue;
            ++compared;
            const int expected = countClass(sample.volumes);
            const std::uint8_t* shownAt = rgbAt(counts, sample.x, sample.y);
            const std::uint8_t* litAt = rgbAt(lit, sample.x, sample.y);
            const std::uint8_t* unlitAt = rgbAt(unlit, sample.x, sample.y);
            const int seen = classOfCountColour(shownAt, litAt, unlitAt);
            ++byClass[expected];
            if (showsCountColour(shownAt, litAt, unlitAt, expected))
                ++agree;
            else if (shown++ < 8)
                examples << "\n  pixel " << sample.x << ", " << sample.y << ": nearest the colour of " << countClassName(seen)
                         << ", the ray cast counts " << sample.volumes;
        }
        const double rate = compared ? 100.0 * agree / compared : 0.0;
        std::printf("%-32s %s: the colour of the oracle's count at %.2f %% of %d pixels (", GetParam().name,
                    zPass ? "z-pass" : "z-fail", rate, compared);
        for (const auto& [counted, pixels] : byClass)
            std::printf(" %s: %d", countClassName(counted), pixels);
        std::printf(" )\n");
        EXPECT_GE(compared, 1250) << "too few pixels to say anything";
        EXPECT_GE(byClass[1], 100) << "too few pixels in one volume";
        EXPECT_GE(rate, REQUIRED_PERCENT) << examples;
    }
};

}  // namespace

// Every pixel in the colour of its stencil count, whatever the method: with
// the eye inside a volume z-pass counts one too few everywhere, so every
// class shows, below 0 too.
TEST_P(CountView, ColoursEachPixelByItsStencilCount)
{
    place(GetParam());
    for (bool zPass : {false, true}) {
        SCOPED_TRACE(zPass ? "z-pass" : "z-fail");
        const FrameBuffers lit = zPass ? draw({Z_KEY}) : draw();
        const FrameBuffers counts = zPass ? draw({Z_KEY, KEY_COUNT_VIEW}) : draw({KEY_COUNT_VIEW});
        const FrameBuffers unlit = unlitSurfaces(zPass);
        std::map<int, int> byClass;
        int wrong = 0;
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            for (int x = 0; x < VIEW_WIDTH; ++x) {
                if (!inPicture(y))
                    continue;
                const int expected = countClass(counts.stencilAt(x, y) - 128);
                ++byClass[expected];
                wrong += !showsCountColour(rgbAt(counts, x, y), rgbAt(lit, x, y), rgbAt(unlit, x, y), expected);
            }
        std::printf("%-24s %s:", GetParam().name, zPass ? "z-pass" : "z-fail");
        for (const auto& [counted, pixels] : byClass)
            std::printf(" %s: %d", countClassName(counted), pixels);
        std::printf("\n");
        EXPECT_EQ(wrong, 0);
        if (GetParam().eyeInShadow) {
            EXPECT_GE(byClass[zPass ? -1 : 1], 1000);
        }
    }
}

TEST_P(CountView, ColoursEachPixelByTheCountOfTheRayCast)
{
    place(GetParam());
    compareWithTheRayCast(false);
    if (!shownCasterTriangles().blocked(eye(), GetParam().light))
        compareWithTheRayCast(true);
}

INSTANTIATE_TEST_SUITE_P(Poses, CountView, testing::ValuesIn(posesFor(FOR_VIEWS)),
                         [](const testing::TestParamInfo<ScenePose>& info) { return std::string(info.param.name); });

// What the count view shows in the start view: the share of the window's
// pixels at each count, and of the pixels that show a surface.
TEST_F(ShippedViews, CountViewSharesOfTheStartView)
{
    place(scenePose("StartView"));
    draw();
    const FrameBuffers counts = draw({KEY_COUNT_VIEW});
    std::map<int, int> all, surface;
    int surfacePixels = 0;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x) {
            const int count = counts.stencilAt(x, y) - 128;
            ++all[count];
            if (counts.depthAt(x, y) < 1.0f) {
                ++surface[count];
                ++surfacePixels;
            }
        }
    const double pixels = VIEW_WIDTH * VIEW_HEIGHT;
    std::printf("start view, share of pixels at each count (of the window; of the %d surface pixels):\n",
                surfacePixels);
    for (const auto& [count, number] : all)
        std::printf("  %+d: %6.2f %%  %6.2f %%\n", count, 100.0 * number / pixels,
                    100.0 * surface[count] / surfacePixels);
    EXPECT_EQ(all.begin()->first, 0) << "z-fail counts no pixel below 0";
    EXPECT_GT(all[1], all[2]);
    EXPECT_GT(all[0], all[1]);
}
