// The light marker is never shadowed. A caster small enough to stand between
// the light and the tip of one of the marker's cones puts that tip inside its
// shadow volume, so the stencil count there is not the lit 128; the marker
// must show there all the same, exactly as with the caster hidden.
#include <gtest/gtest.h>

#include "tests/scene/scene_fixture.h"

namespace {

constexpr Vector3 LIGHT{0.0f, 3.0f, 0.0f};
// A cube of side 0.04 on the +x cone's axis, from 0.06 to 0.1 out of the light.
constexpr Vector3 SMALL_CUBE{0.08f, 3.0f, 0.0f};
constexpr float SMALL_HALF = 0.02f;

// The +x cone's surface toward +z (a generator of the cone) at `out` units
// from the light: its radius falls from 0.05 at 0.025 out to 0 at 0.25.
Vector3 coneSurface(float out)
{
    const float radius = 0.05f * (0.25f - out) / 0.225f;
    return {LIGHT.x + out, LIGHT.y, LIGHT.z + radius};
}

using MarkerInShadow = SceneTest;

}  // namespace

TEST_F(MarkerInShadow, ShowsInsideAVolumeAsItDoesWithoutIt)
{
    SceneFiles files = smallScene();
    files.fontana = cubeModel(SMALL_CUBE, SMALL_HALF);
    build(files);
    ASSERT_FALSE(sceneFailed);
    holdLight(LIGHT);
    // In front of the cone's outer half, looking along -z.
    lookAt({0.17f, 3.0f, 0.6f}, {0.17f, 3.0f, 0.0f});

    const float outs[] = {0.13f, 0.16f, 0.19f};
    std::array<std::uint8_t, 4> unshadowed[3];
    showOnly({});
    frame();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(stencilAt(coneSurface(outs[i])), 128);
        unshadowed[i] = colourAt(coneSurface(outs[i]));
        ASSERT_FALSE(isBlack(unshadowed[i])) << outs[i];
    }

    showOnly({&Scene::showFontana});
    frame();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(outs[i]);
        EXPECT_EQ(stencilAt(coneSurface(outs[i])), 129) << "inside the small cube's volume";
        EXPECT_EQ(colourAt(coneSurface(outs[i])), unshadowed[i]);
    }
}
