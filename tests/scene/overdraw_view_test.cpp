// The overdraw view (Shift+K) against an occlusion query: the counts it
// leaves in the stencil buffer, summed over the window, must be the number
// of fragments that GL_SAMPLES_PASSED counts for the shown casters' volumes
// drawn as the volume passes draw them (drawCountedVolumes: each piece with
// its caps or without, under its scissor box), with culling and the depth
// test off, so that every fragment of the front
// and the back faces counts whatever its depth. Each pixel must show the
// colour of the highest level of the heat scale that its count reaches, and
// a pixel that no volume reaches the normal picture.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mesh/mesh_model.h"
#include "platform/platform.h"
#include "platform/virtual_keys.h"
#include "scene/count_views.h"
#include "scene/frame_state.h"
#include "scene/frame_projection.h"
#include "scene/shown_casters.h"
#include "scene/volume_counting.h"
#include "scene/volume_plan.h"
#include "tests/scene/shipped_views.h"

namespace {

constexpr int Z_KEY = 'Z';

// Fragments that reach the per-fragment operations, by an occlusion query.
class SamplesCounter {
public:
    SamplesCounter()
    {
        genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(platform().getProcAddress("glGenQueries"));
        deleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(platform().getProcAddress("glDeleteQueries"));
        beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(platform().getProcAddress("glBeginQuery"));
        endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(platform().getProcAddress("glEndQuery"));
        result = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(platform().getProcAddress("glGetQueryObjectui64v"));
        if (genQueries && deleteQueries && beginQuery && endQuery && result)
            genQueries(1, &query);
    }
    ~SamplesCounter()
    {
        if (query)
            deleteQueries(1, &query);
    }
    SamplesCounter(const SamplesCounter&) = delete;
    SamplesCounter& operator=(const SamplesCounter&) = delete;

    bool available() const { return query != 0; }
    void start() { beginQuery(GL_SAMPLES_PASSED, query); }
    std::uint64_t stop()
    {
        endQuery(GL_SAMPLES_PASSED);
        GLuint64 samples = 0;
        result(query, GL_QUERY_RESULT, &samples);
        return samples;
    }

private:
    PFNGLGENQUERIESPROC genQueries = nullptr;
    PFNGLDELETEQUERIESPROC deleteQueries = nullptr;
    PFNGLBEGINQUERYPROC beginQuery = nullptr;
    PFNGLENDQUERYPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTUI64VPROC result = nullptr;
    GLuint query = 0;
};

const ViewColour* heatColour(int count)
{
    const ViewColour* colour = nullptr;
    for (const HeatLevel& level : HEAT_SCALE)
        if (count >= level.from)
            colour = &level.colour;
    return colour;
}

class OverdrawView : public ShippedViews, public testing::WithParamInterface<ScenePose> {
protected:
    // The fragments of the shown casters' volumes, counted by the query.
    std::uint64_t queriedFragments(bool zPass)
    {
        SamplesCounter counter;
        EXPECT_TRUE(counter.available());
        if (!counter.available())
            return 0;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        loadFrameProjectionAndView(*scene, zPass);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        counter.start();
        drawPlannedVolumes(planVolumes(shownCasters(*scene), lightPosition, VolumeView::current(zPass)));
        const std::uint64_t fragments = counter.stop();
        glPopAttrib();
        return fragments;
    }

    void compare(bool zPass)
    {
        SCOPED_TRACE(zPass ? "z-pass" : "z-fail");
        const FrameBuffers normal = zPass ? draw({Z_KEY}) : draw();
        const FrameBuffers view =
            zPass ? draw({Z_KEY, VK_SHIFT, KEY_COUNT_VIEW}) : draw({VK_SHIFT, KEY_COUNT_VIEW});
        std::uint64_t sum = 0;
        int maximum = 0, wrong = 0, reached = 0;
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            for (int x = 0; x < VIEW_WIDTH; ++x) {
                const int count = view.stencilAt(x, y);
                sum += count;
                maximum = count > maximum ? count : maximum;
                reached += count > 0;
                if (!inPicture(y))
                    continue;
                const ViewColour* colour = heatColour(count);
                const std::uint8_t* shown = rgbAt(view, x, y);
                const bool right = colour ? shown[0] == colour->red && shown[1] == colour->green &&
                                                shown[2] == colour->blue
                                          : std::memcmp(shown, rgbAt(normal, x, y), 3) == 0;
                wrong += !right;
            }
        const std::uint64_t fragments = queriedFragments(zPass);
        std::printf("%-32s %s: %llu fragments by the query, %llu in the stencil; mean %.2f, maximum %d, "
                    "%.1f %% of the pixels reached\n",
                    GetParam().name, zPass ? "z-pass" : "z-fail", static_cast<unsigned long long>(fragments),
                    static_cast<unsigned long long>(sum), double(sum) / (VIEW_WIDTH * VIEW_HEIGHT), maximum,
                    100.0 * reached / (VIEW_WIDTH * VIEW_HEIGHT));
        EXPECT_GT(fragments, 0u);
        EXPECT_EQ(sum, fragments);
        EXPECT_LT(maximum, 255) << "no count saturated";
        EXPECT_EQ(wrong, 0) << "pixels not in their level's colour";
        EXPECT_EQ(view.depth, normal.depth) << "the view changes no depth";
    }
};

}  // namespace

TEST_P(OverdrawView, CountsEveryVolumeFragmentOfBothPasses)
{
    place(GetParam());
    compare(false);
    compare(true);
}

INSTANTIATE_TEST_SUITE_P(Poses, OverdrawView,
                         testing::Values(scenePose("StartView"), scenePose("LightBetweenColumnsAndFountain"),
                                         scenePose("AllSixCasters"), scenePose("EyeInAColumnsShadow")),
                         [](const testing::TestParamInfo<ScenePose>& info) { return std::string(info.param.name); });
