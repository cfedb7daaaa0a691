// The frame's passes on a small real scene: one cube on a floor under a
// light close above it, so its shadow on the floor is the square of half
// side 1.25 about the origin (the top face's outline seen from the light;
// the cube's own foot is the square of half side 0.5). Floor points in that
// shadow must end with a count of 129 (one volume; a wrong winding or
// swapped counting gives 127, a missing cap 128) and stay black; lit points
// keep 128 and take colour.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesh/mesh_model.h"
#include "scene/frame_state.h"
#include "state/key_state.h"
#include "tests/mesh/model_file.h"
#include "tests/mesh/plain_view.h"
#include "tests/scene/scene_fixture.h"

namespace {

constexpr Vector3 LIGHT{0.0f, 2.5f, 0.0f};
constexpr Vector3 EYE{0.0f, 7.0f, 7.0f};
constexpr Vector3 ORIGIN{0.0f, 0.0f, 0.0f};

// Visible from EYE: floor points in the ring between the cube's foot and the
// shadow's edge (on the side toward the eye), one on the cube's shadowed side.
const std::vector<Vector3> SHADOWED = {
    {0.0f, 0.0f, 0.9f}, {0.9f, 0.0f, 0.9f}, {-0.9f, 0.0f, 0.8f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, -0.2f},
    {0.0f, 1.0f, 0.5f},
};
// Floor points beyond the edge, and the cube's top face, which faces the light.
const std::vector<Vector3> LIT = {
    {0.0f, 0.0f, 1.6f}, {1.6f, 0.0f, 1.6f}, {-1.6f, 0.0f, 0.0f}, {2.5f, 0.0f, -2.5f}, {0.0f, 0.0f, 3.0f},
    {0.2f, 1.5f, 0.1f},
};

class ShadowPasses : public SceneTest {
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
        lookAt(EYE, ORIGIN);
    }

    void expectShadows(const char* method)
    {
        for (const Vector3& p : SHADOWED) {
            EXPECT_EQ(stencilAt(p), 129) << method << " at " << p.x << ", " << p.y << ", " << p.z;
            EXPECT_TRUE(isBlack(colourAt(p))) << method << " at " << p.x << ", " << p.y << ", " << p.z;
        }
        for (const Vector3& p : LIT) {
            EXPECT_EQ(stencilAt(p), 128) << method << " at " << p.x << ", " << p.y << ", " << p.z;
            EXPECT_FALSE(isBlack(colourAt(p))) << method << " at " << p.x << ", " << p.y << ", " << p.z;
        }
    }

    std::vector<std::uint8_t> wholeStencil()
    {
        std::vector<std::uint8_t> values(SIZE * SIZE);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, values.data());
        return values;
    }

    std::vector<std::uint8_t> wholePicture()
    {
        std::vector<std::uint8_t> values(SIZE * SIZE * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, values.data());
        return values;
    }

    // Rows below the status line, which the text step draws over.
    static constexpr int SCENE_ROWS = SIZE - SIZE * 20 / 600 - 2;
};

}  // namespace

TEST_F(ShadowPasses, ZFailCountsTheCastersShadowAndLeavesItBlack)
{
    frame();
    expectShadows("z-fail");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShadowPasses, ZPassWhileZIsHeldGivesTheSameShadow)
{
    KeyState['Z'] = 1;
    frame();
    expectShadows("z-pass");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShadowPasses, ZFailStaysRightWithTheEyeInsideTheVolume)
{
    // Under the cube's shadow, beside its foot, looking out along the floor.
    lookAt({0.9f, 0.3f, 0.9f}, {1.3f, 0.0f, 0.9f});
    frame();
    for (const Vector3& p : {Vector3{1.12f, 0.0f, 0.9f}, Vector3{1.18f, 0.0f, 0.95f}})
        EXPECT_EQ(stencilAt(p), 129) << p.x << ", " << p.z;
    for (const Vector3& p : {Vector3{1.5f, 0.0f, 0.9f}, Vector3{1.8f, 0.0f, 1.0f}})
        EXPECT_EQ(stencilAt(p), 128) << p.x << ", " << p.z;
}

TEST_F(ShadowPasses, ZFailCountsTheFarCapBeyondTheFarPlane)
{
    // From high above, the rays behind the shadowed floor run down inside the
    // volume, whose sides spread faster than they do, and leave it only
    // through the far cap at infinity, which a far clipping plane would cut.
    lookAt({0.0f, 8.0f, 0.5f}, ORIGIN);
    frame();
    for (const Vector3& p : {Vector3{0.9f, 0.0f, 0.9f}, Vector3{-0.9f, 0.0f, 0.8f}, Vector3{0.8f, 0.0f, -0.9f}}) {
        EXPECT_EQ(stencilAt(p), 129) << p.x << ", " << p.z;
        EXPECT_TRUE(isBlack(colourAt(p))) << p.x << ", " << p.z;
    }
    for (const Vector3& p : {Vector3{1.6f, 0.0f, 1.0f}, Vector3{0.2f, 1.5f, 0.1f}})
        EXPECT_EQ(stencilAt(p), 128) << p.x << ", " << p.y << ", " << p.z;
}

TEST_F(ShadowPasses, WithNoCasterShownEveryPixelCountsNoVolumeAndIsLit)
{
    showOnly({});
    glClearStencil(3);
    glClear(GL_STENCIL_BUFFER_BIT);
    frame();
    const std::vector<std::uint8_t> stencil = wholeStencil();
    const std::vector<std::uint8_t> picture = wholePicture();
    int black = 0;
    for (int y = 0; y < SCENE_ROWS; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * SIZE + x);
            ASSERT_EQ(stencil[i], 128) << x << ", " << y;
            if (picture[3 * i] == 0 && picture[3 * i + 1] == 0 && picture[3 * i + 2] == 0)
                ++black;
        }
    }
    EXPECT_EQ(black, 0) << "the floor fills the view and is lit everywhere";
}

TEST_F(ShadowPasses, ZHeldKeepsTheFiniteFarPlaneAndReleasedMovesItToInfinity)
{
    GLfloat m[16];
    KeyState['Z'] = 1;
    frame();
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    const float n = 0.1f, f = 100.0f;
    EXPECT_NEAR(m[10], -(f + n) / (f - n), 1e-6f);
    EXPECT_NEAR(m[11], -1.0f, 1e-6f);
    EXPECT_NEAR(m[14], -2.0f * f * n / (f - n), 1e-6f);

    KeyState['Z'] = 0;
    frame();
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_EQ(m[10], -1.0f);
    EXPECT_EQ(m[11], -1.0f);
    EXPECT_EQ(m[14], -0.2f);
    EXPECT_NEAR(m[5], 1.0f / std::tan(22.5f * DEGREES_TO_RADIANS), 1e-5f) << "the same perspective otherwise";
    EXPECT_NEAR(m[0], m[5], 1e-5f) << "of the square window";
}

TEST_F(ShadowPasses, TheLightMarkerShowsLitAndDarkensNothing)
{
    showOnly({});
    const Vector3 light{1.0f, 0.6f, 1.0f};
    holdLight(light);
    frame();
    const std::vector<std::uint8_t> stencil = wholeStencil();
    const std::vector<std::uint8_t> picture = wholePicture();
    for (int y = 0; y < SCENE_ROWS; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * SIZE + x);
            ASSERT_EQ(stencil[i], 128) << x << ", " << y;
            ASSERT_FALSE(picture[3 * i] == 0 && picture[3 * i + 1] == 0 && picture[3 * i + 2] == 0)
                << "black at " << x << ", " << y;
        }
    }

    // The marker itself stands in front of the floor where it is seen.
    GLdouble model[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(light.x, 0.0, light.z, model, projection, viewport, &wx, &wy, &wz);
    const float floorDepth = static_cast<float>(wz);
    gluProject(light.x, light.y, light.z, model, projection, viewport, &wx, &wy, &wz);
    const int x = static_cast<int>(wx), y = static_cast<int>(wy);
    EXPECT_LT(gl.depth(x, y), floorDepth - 1e-4f) << "a cone covers the light's pixel";
}

using LightMarker = SceneTest;

TEST_F(LightMarker, SixConesAlongTheAxesLeaveTheScenesLightingAsItWas)
{
    build();
    ASSERT_FALSE(sceneFailed);
    plainView(SIZE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    const GLfloat before[4] = {1.5f, -2.0f, 3.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, before);
    GLfloat ambientBefore[4], diffuseBefore[4], positionBefore[4], modelBefore[16];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambientBefore);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuseBefore);
    glGetLightfv(GL_LIGHT0, GL_POSITION, positionBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelBefore);

    scene->drawLightMarker({0.0f, 0.0f, 0.0f}, 1.6f, 1.0f, 1.0f, 1.0f);

    GLfloat ambient[4], diffuse[4], position[4], model[16];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ambient[i], ambientBefore[i]);
        EXPECT_EQ(diffuse[i], diffuseBefore[i]);
        EXPECT_EQ(position[i], positionBefore[i]);
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(model[i], modelBefore[i]);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // Seen down -z in the square -1..1: tips 0.8 out along +x, -x, +y and -y,
    // the +z cone's base a disc at the centre, nothing between the arms.
    auto at = [&](float ux, float uy) {
        const int px = static_cast<int>((ux + 1.0f) * 0.5f * SIZE);
        const int py = static_cast<int>((uy + 1.0f) * 0.5f * SIZE);
        return !isBlack(gl.pixel(px, py));
    };
    for (auto [dx, dy] : {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
        EXPECT_TRUE(at(0.4f * dx, 0.4f * dy)) << dx << ", " << dy;
        EXPECT_TRUE(at(0.65f * dx, 0.65f * dy)) << dx << ", " << dy;
        EXPECT_FALSE(at(0.85f * dx, 0.85f * dy)) << "beyond the tip " << dx << ", " << dy;
        EXPECT_FALSE(at(0.4f * dx + 0.3f * dy, 0.4f * dy + 0.3f * dx)) << "beside the arm " << dx << ", " << dy;
    }
    EXPECT_TRUE(at(0.0f, 0.0f));
    EXPECT_FALSE(at(0.5f, 0.5f));
}

namespace {

using LitPass = SceneTest;

}  // namespace

// The lit pass lets untextured objects' colours set the material; the
// surroundings, drawn last, are such an object here, in red. The pass must
// give the fixed white material back before it ends, or the light marker of
// the next frame (drawn lit before the next lit pass) takes the red: every
// frame of a still scene draws the same picture as the first.
TEST_F(LitPass, AnUntexturedObjectDrawnLastLeavesTheMarkerAndTheNextFrameAlone)
{
    const std::vector<Vector3> corners = {{-FLOOR_HALF, 0, -FLOOR_HALF}, {-FLOOR_HALF, 0, FLOOR_HALF},
                                          {FLOOR_HALF, 0, FLOOR_HALF}, {FLOOR_HALF, 0, -FLOOR_HALF}};
    SceneFiles files = smallScene();
    files.okolie = modelFile({materialChunk("Brick", {200, 40, 30}),
                              meshObject("Floor", {vertexList(corners), faceList({{0, 1, 2}, {0, 2, 3}})})});
    build(files);
    ASSERT_FALSE(sceneFailed);
    showOnly({&Scene::showFontana});
    const Vector3 light{1.0f, 0.6f, 1.0f};
    holdLight(light);
    lookAt(EYE, ORIGIN);

    // Rows below the status line, which the text step draws over.
    constexpr int rows = SIZE - SIZE * 20 / 600 - 2;
    auto picture = [] {
        std::vector<std::uint8_t> values(SIZE * rows * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, rows, GL_RGB, GL_UNSIGNED_BYTE, values.data());
        return values;
    };
    // Where the light is, a cone of the marker shows.
    auto markerColour = [&] {
        GLdouble model[16], projection[16], x, y, z;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        gluProject(light.x, light.y, light.z, model, projection, viewport, &x, &y, &z);
        return gl.pixel(static_cast<int>(x), static_cast<int>(y));
    };
    frame();
    const std::vector<std::uint8_t> first = picture();
    const std::array<std::uint8_t, 4> floor = colourAt({3.0f, 0.0f, 3.0f});
    EXPECT_GT(floor[0], 2 * floor[1]) << "the floor is drawn in its material's red";
    const std::array<std::uint8_t, 4> marker = markerColour();
    EXPECT_FALSE(isBlack(marker));
    EXPECT_EQ(marker[0], marker[1]) << "the marker is grey";
    EXPECT_EQ(marker[0], marker[2]) << "the marker is grey";
    for (int i = 2; i <= 3; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        frame();
        const std::vector<std::uint8_t> next = picture();
        int differing = 0;
        for (std::size_t p = 0; p < next.size(); p += 3)
            differing += next[p] != first[p] || next[p + 1] != first[p + 1] || next[p + 2] != first[p + 2];
        EXPECT_EQ(differing, 0) << "pixels unlike the first frame's";
        EXPECT_EQ(markerColour(), marker);
    }
}
