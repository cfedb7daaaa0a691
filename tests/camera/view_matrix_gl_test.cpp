// The view matrix as real OpenGL receives it.
#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include "camera/camera.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scripted_platform.h"

namespace {

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct Modelview {
    GLfloat m[16];
};

Modelview loadedView(Camera& camera)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.loadView();
    Modelview out;
    glGetFloatv(GL_MODELVIEW_MATRIX, out.m);
    return out;
}

// A real GL context, with the cursor scripted so that the camera does not
// move the X pointer.
class ViewMatrixTest : public ::testing::Test {
protected:
    void SetUp() override { scripted.install(); }

    GlTestWindow gl;
    ScriptedPlatform scripted;
};

}  // namespace

TEST_F(ViewMatrixTest, ResetCameraLoadsTheIdentityTenUnitsBack)
{
    ASSERT_GL_READY(gl);
    Camera camera;
    camera.reset();
    const Modelview view = loadedView(camera);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view.m[i], i == 14 ? -10.0f : (i % 5 == 0 ? 1.0f : 0.0f)) << "element " << i;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ViewMatrixTest, EqualsGluLookAtWhenRightIsForwardCrossUp)
{
    ASSERT_GL_READY(gl);
    Camera camera;
    camera.reset();
    camera.position = Vector3{3.5f, -2.0f, 7.25f};
    // An orthonormal frame well away from the axes, from a few fly turns.
    camera.rotateFly(0.4f, -1.1f, 0.7f);
    camera.rotateFly(-0.3f, 2.2f, -0.2f);
    camera.right = cross(camera.forward, camera.up);
    ASSERT_NEAR(dot(camera.forward, camera.up), 0.0f, 1e-6f);

    const Modelview ours = loadedView(camera);

    glLoadIdentity();
    const Vector3& eye = camera.position;
    gluLookAt(eye.x, eye.y, eye.z, eye.x + camera.forward.x, eye.y + camera.forward.y, eye.z + camera.forward.z,
              camera.up.x, camera.up.y, camera.up.z);
    Modelview glu;
    glGetFloatv(GL_MODELVIEW_MATRIX, glu.m);

    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ours.m[i], glu.m[i], 2e-5f) << "element " << i;
}

TEST_F(ViewMatrixTest, UsesTheVectorsAsTheCameraHoldsThem)
{
    ASSERT_GL_READY(gl);
    Camera camera;
    // Neither unit length nor orthogonal: nothing is normalised or repaired.
    camera.right = Vector3{2.0f, 0.5f, 0.0f};
    camera.up = Vector3{0.25f, 3.0f, -1.0f};
    camera.forward = Vector3{0.0f, -0.5f, -4.0f};
    camera.position = Vector3{1.0f, 2.0f, 3.0f};
    const Modelview view = loadedView(camera);

    const float expected[16] = {
        2.0f, 0.25f, 0.0f, 0.0f,           // column 0: right.x, up.x, -forward.x
        0.5f, 3.0f, 0.5f, 0.0f,            // column 1
        0.0f, -1.0f, 4.0f, 0.0f,           // column 2
        -(2.0f + 1.0f), -(0.25f + 6.0f - 3.0f), (-1.0f - 12.0f), 1.0f,  // -right.p, -up.p, forward.p
    };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view.m[i], expected[i]) << "element " << i;
}
