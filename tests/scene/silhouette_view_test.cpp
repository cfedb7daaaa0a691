// The silhouette views: O (79) draws the casters' silhouettes with the depth
// test, so what the caster itself hides stays hidden; I draws them through
// everything. Seen from below the top of a cube lit from straight above, its
// silhouette is the top face's outline: the near edge shows against what lies
// behind the cube, the far edge lies behind the cube's front face.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/key_state.h"
#include "tests/scene/scene_fixture.h"

namespace {

constexpr Vector3 LIGHT{0.0f, 2.5f, 0.0f};
constexpr Vector3 EYE{0.0f, 1.0f, 2.5f};
constexpr Vector3 TARGET{0.0f, 1.0f, 0.0f};
// The middles of the top face's near and far edge (the cube spans y 0.5 to 1.5).
constexpr Vector3 NEAR_EDGE{0.0f, 1.5f, 0.5f};
constexpr Vector3 FAR_EDGE{0.0f, 1.5f, -0.5f};

// A band of rows across the picture, as many rows above and below a pixel row.
struct Band {
    int row;
    int halfHeight;
};

class SilhouetteView : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        if (HasFatalFailure())
            return;
        build();
        ASSERT_FALSE(sceneFailed);
        showOnly({&Scene::showFontana});
        holdLight(LIGHT);
        lookAt(EYE, TARGET);
        plain = framePicture();
        ASSERT_EQ(changedAnywhere(framePicture()), 0) << "a still scene draws the same picture again";
    }

    // Frames of one length: each shows its own rate, the same text every time.
    std::vector<std::uint8_t> framePicture()
    {
        frame(0.05);
        std::vector<std::uint8_t> rgb(SIZE * SIZE * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    // The window row a world point projects to under the last frame's matrices.
    int rowOf(Vector3 p)
    {
        GLdouble model[16], projection[16], x, y, z;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        gluProject(p.x, p.y, p.z, model, projection, viewport, &x, &y, &z);
        return static_cast<int>(std::floor(y));
    }

    // Pixels of the rows `bottom` to `top` and the columns `left` to `right`
    // that differ from the plain frame.
    int changedIn(const std::vector<std::uint8_t>& picture, int bottom, int top, int left, int right)
    {
        int changed = 0;
        for (int y = bottom; y <= top; ++y) {
            for (int x = left; x <= right; ++x) {
                const std::size_t i = 3 * static_cast<std::size_t>(y * SIZE + x);
                if (picture[i] != plain[i] || picture[i + 1] != plain[i + 1] || picture[i + 2] != plain[i + 2])
                    ++changed;
            }
        }
        return changed;
    }

    // The same in the band, in the picture's middle third.
    int changedIn(const std::vector<std::uint8_t>& picture, Band band)
    {
        return changedIn(picture, band.row - band.halfHeight, band.row + band.halfHeight, SIZE / 3, 2 * SIZE / 3);
    }

    int changedAnywhere(const std::vector<std::uint8_t>& picture)
    {
        return changedIn(picture, 0, SIZE - 1, 0, SIZE - 1);
    }

    std::vector<std::uint8_t> plain;
};

}  // namespace

TEST_F(SilhouetteView, OKeepsTheDepthTestAndIShowsTheHiddenEdgeToo)
{
    const Band nearEdge{rowOf(NEAR_EDGE), 2};
    const Band farEdge{rowOf(FAR_EDGE), 2};
    ASSERT_GT(nearEdge.row - farEdge.row, 8) << "the two bands lie apart";
    ASSERT_EQ(changedIn(plain, farEdge), 0);

    const struct {
        int key;
        bool hiddenEdgeShows;
    } views[] = {{'O', false}, {'I', true}};
    for (const auto& view : views) {
        SCOPED_TRACE(static_cast<char>(view.key));
        KeyState[view.key] = 1;
        const std::vector<std::uint8_t> picture = framePicture();
        KeyState[view.key] = 0;
        EXPECT_GT(changedIn(picture, nearEdge), 10) << "the near edge shows";
        if (view.hiddenEdgeShows)
            EXPECT_GT(changedIn(picture, farEdge), 10) << "the far edge shows through the cube";
        else
            EXPECT_EQ(changedIn(picture, farEdge), 0) << "the cube hides the far edge";
    }
    EXPECT_EQ(changedAnywhere(framePicture()), 0) << "released, the view is gone";
}

TEST_F(SilhouetteView, TheDigitZeroIsNoSilhouetteKey)
{
    KeyState['0'] = 1;
    EXPECT_EQ(changedAnywhere(framePicture()), 0);
    KeyState['0'] = 0;
    KeyState['O'] = 1;
    EXPECT_GT(changedAnywhere(framePicture()), 10) << "but the letter O is";
}
