// How many primitives the shadow volumes send, counted by OpenGL itself over
// whole frames. Caps drawn where none belong hardly change a picture: under
// z-pass counting the near cap lies on the caster's own faces, which the
// volume pass's GL_LESS rejects, and the far cap lies at infinity behind
// everything; in the wire-frame view a cap only adds lines over the caster's
// faces. So these tests count instead of looking.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "mesh/mesh_model.h"
#include "state/extensions.h"
#include "state/key_state.h"
#include "tests/scene/primitive_counter.h"
#include "tests/scene/scene_fixture.h"

namespace {

constexpr Vector3 LIGHT{0.3f, 2.5f, 0.2f};
constexpr Vector3 EYE{0.0f, 7.0f, 7.0f};
constexpr Vector3 ORIGIN{0.0f, 0.0f, 0.0f};

class VolumePrimitives : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        if (HasFatalFailure())
            return;
        counter = std::make_unique<PrimitiveCounter>();
        ASSERT_TRUE(counter->available()) << "the context counts no primitives: " << glGetString(GL_VERSION);
        build();
        ASSERT_FALSE(sceneFailed);
        showOnly({&Scene::showFontana});
        holdLight(LIGHT);
        lookAt(EYE, ORIGIN);
        frame(FRAME_TIME);
    }

    void TearDown() override
    {
        counter.reset();
        SceneTest::TearDown();
    }

    // Every frame takes as long and shows its own rate, so the status line's
    // text, and with it its share of the count, is the same in each.
    static constexpr double FRAME_TIME = 0.05;

    std::uint64_t countFrame()
    {
        counter->start();
        frame(FRAME_TIME);
        return counter->stop();
    }

    // What fontana's own volume sends for the light, with or without caps.
    std::uint64_t countVolume(bool caps)
    {
        counter->start();
        scene->fontana->drawShadowVolume(LIGHT, caps);
        return counter->stop();
    }

    std::unique_ptr<PrimitiveCounter> counter;
    std::uint64_t twoSidedOutside = 0;
};

}  // namespace

TEST_F(VolumePrimitives, TheCounterSeesEveryPathBeforeCullingAndClipping)
{
    // Two triangles one by one, one of them turned away and culled; a strip of
    // two from an array; one from a display list, far off the screen.
    glEnable(GL_CULL_FACE);
    counter->start();
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 0, -1);
    glVertex3f(1, 0, -1);
    glVertex3f(0, 1, -1);
    glVertex3f(0, 0, -1);
    glVertex3f(0, 1, -1);
    glVertex3f(1, 0, -1);
    glEnd();
    const GLfloat strip[] = {0, 0, -1, 1, 0, -1, 0, 1, -1, 1, 1, -1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, strip);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    glVertex3f(100, 0, -1);
    glVertex3f(101, 0, -1);
    glVertex3f(100, 1, -1);
    glEnd();
    glEndList();
    glCallList(list);
    glDeleteLists(list, 1);
    EXPECT_EQ(counter->stop(), 5u);
    glDisable(GL_CULL_FACE);
}

// z-pass needs no caps, and where the near plane lies outside a volume it
// gives z-fail's count, so the caps go out only for a volume that may hold
// the near plane, and with Z held for none. With two-sided stencil each
// volume goes out once, else once per face orientation.
TEST_F(VolumePrimitives, CapsGoOutOnlyForAVolumeThatMayHoldTheNearPlane)
{
    const std::uint64_t sides = countVolume(false);
    const std::uint64_t caps = countVolume(true) - sides;
    ASSERT_GT(sides, 0u);
    EXPECT_EQ(caps, scene->fontana->objects.at(0).faceCount) << "each face once, as the near or the far cap";
    ASSERT_TRUE(glExtensions.stencilTwoSide) << "Mesa offers GL_EXT_stencil_two_side";

    for (int orientations : {1, 2}) {
        SCOPED_TRACE(orientations == 1 ? "both faces at once" : "two culled passes");
        glExtensions.stencilTwoSide = orientations == 1;
        auto byMethod = [&](Vector3 eye, Vector3 target) {
            lookAt(eye, target);
            const std::uint64_t zFail = countFrame();
            KeyState['Z'] = 1;
            const std::uint64_t zPass = countFrame();
            KeyState['Z'] = 0;
            return std::pair{zFail, zPass};
        };
        // Far above, outside the cube's shadow.
        const auto [outside, outsideZ] = byMethod(EYE, ORIGIN);
        EXPECT_EQ(outside, outsideZ) << "no caps for a volume the near plane is outside";
        // Under the cube, in its shadow, looking along the floor.
        const auto [inside, insideZ] = byMethod({0.3f, 0.2f, 0.2f}, {6.0f, 0.2f, 3.0f});
        EXPECT_EQ(inside - insideZ, orientations * caps) << "the caps of the volume that holds the eye";
        if (orientations == 2) {
            EXPECT_EQ(outside - twoSidedOutside, sides) << "the sides once more";
        }
        twoSidedOutside = outside;
    }
    glExtensions.stencilTwoSide = 1;
}

TEST_F(VolumePrimitives, TheWireFrameViewDrawsTheVolumeSidesOnly)
{
    const std::uint64_t sides = countVolume(false);
    ASSERT_GT(sides, 0u);
    for (bool zPass : {false, true}) {
        SCOPED_TRACE(zPass ? "z-pass" : "z-fail");
        KeyState['Z'] = zPass;
        const std::uint64_t plain = countFrame();
        KeyState['M'] = 1;
        const std::uint64_t wireFrame = countFrame();
        KeyState['M'] = 0;
        EXPECT_EQ(wireFrame - plain, sides);
    }
}
