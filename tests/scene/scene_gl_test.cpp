#include <GL/gl.h>
#include <gtest/gtest.h>

#include "scene/scene.h"
#include "shell/extensions.h"
#include "shell/gl_window.h"
#include "shell/scene_failed.h"
#include "shell/settings.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"

namespace {

void projection(GLfloat out[16])
{
    glGetFloatv(GL_PROJECTION_MATRIX, out);
}

}  // namespace

TEST(SceneGl, BuildsWithTheFixedStateAndTheWindowsClientSize)
{
    ScratchDirectory dir;
    dir.write("data/init.txt", "filterForTexture=3\n");
    GlTestWindow gl(96, 48);
    ASSERT_GL_READY(gl);
    window = gl.handle();
    settings.fullscreen = false;

    Scene scene;
    EXPECT_FALSE(sceneFailed);
    EXPECT_EQ(scene.textureFilter, 3);
    EXPECT_EQ(scene.viewWidth, 96);
    EXPECT_EQ(scene.viewHeight, 48);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 96);
    EXPECT_EQ(viewport[3], 48);

    GLint stencilClear = 0;
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencilClear);
    EXPECT_EQ(stencilClear, 128);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    window = nullptr;
}

TEST(SceneGl, FrameClearsStencilTo128)
{
    ScratchDirectory dir;
    GlTestWindow gl(32, 32);
    ASSERT_GL_READY(gl);
    window = gl.handle();
    settings.fullscreen = false;
    Scene scene;
    glClearStencil(3);
    glClear(GL_STENCIL_BUFFER_BIT);
    scene.frame();
    EXPECT_EQ(gl.stencil(5, 5), 128);
    EXPECT_EQ(gl.pixel(5, 5)[0], 0);
    GLint stencilBits = 0, depthBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(stencilBits, 8);
    EXPECT_GE(depthBits, 24);
    window = nullptr;
}

TEST(SceneGl, ZeroHeightCountsAsOneInTheProjection)
{
    ScratchDirectory dir;
    GlTestWindow gl(32, 32);
    ASSERT_GL_READY(gl);
    window = gl.handle();
    settings.fullscreen = false;
    Scene scene;

    scene.resize(200, 0);
    EXPECT_EQ(scene.viewHeight, 0);
    GLfloat m[16];
    projection(m);
    // gluPerspective: m[0] = f / aspect, m[5] = f, so the aspect is m[5] / m[0].
    EXPECT_NEAR(m[5] / m[0], 200.0f, 1e-3f);
    scene.frameProjection();
    projection(m);
    EXPECT_NEAR(m[5] / m[0], 200.0f, 1e-3f);
    window = nullptr;
}
