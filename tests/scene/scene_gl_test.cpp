// Building and tearing down a scene on real Mesa: the order of loading, the
// splash page's presentation, what a failed load leaves, and the fixed
// OpenGL state.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "camera/camera.h"
#include "mesh/mesh_model.h"
#include "scene/scene.h"
#include "state/extensions.h"
#include "state/scene_failed.h"
#include "state/settings.h"
#include "state/window_handles.h"
#include "tests/scene/scene_files.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"

namespace {

void projection(GLfloat out[16])
{
    glGetFloatv(GL_PROJECTION_MATRIX, out);
}

// GL writes only as many values as the name has. GL_DEPTH_CLEAR_VALUE, for instance, fills just
// the first and leaves -9 in the rest, so a caller must compare only the filled ones. A query that
// fails leaves -9 everywhere, which matches none of the values expected below.
std::array<GLfloat, 4> floats(GLenum name)
{
    std::array<GLfloat, 4> values{-9, -9, -9, -9};
    glGetFloatv(name, values.data());
    return values;
}

std::array<GLfloat, 4> lightValue(GLenum name)
{
    std::array<GLfloat, 4> values{-9, -9, -9, -9};
    glGetLightfv(GL_LIGHT0, name, values.data());
    return values;
}

std::array<GLfloat, 4> materialValue(GLenum name)
{
    std::array<GLfloat, 4> values{-9, -9, -9, -9};
    glGetMaterialfv(GL_FRONT, name, values.data());
    return values;
}

// For names with a single value only, since GL would write a longer answer past this one integer.
// The -1 remains if the query fails.
GLint integer(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

using Four = std::array<GLfloat, 4>;

}  // namespace

// Works without the fixture, so it sets the globals itself before the scene is constructed. The
// scene is declared last and is therefore destroyed first, while the GL window still exists.
TEST(SceneGl, BuildsWithTheFixedStateAndTheWindowsClientSize)
{
    ScratchDirectory dir;
    writeSceneFiles(dir, smallScene("filterForTexture=3\n"));
    // Width and height differ, so swapping them anywhere on the way to the viewport would show.
    GlTestWindow gl(96, 48);
    ASSERT_GL_READY(gl);
    window = gl.handle();
    settings.fullscreen = false;
    sceneFailed = false;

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
    // GL keeps an error flag until it is read, so this one check covers the calls made during
    // construction as well as the queries above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    window = nullptr;
}

// A window can shrink to no height, and dividing by it would ruin the projection. The stored
// height stays 0; only the aspect treats it as 1, giving 200 / 1 = 200.
TEST(SceneGl, ZeroHeightCountsAsOneInTheProjection)
{
    ScratchDirectory dir;
    writeSceneFiles(dir, smallScene());
    GlTestWindow gl(32, 32);
    ASSERT_GL_READY(gl);
    window = gl.handle();
    settings.fullscreen = false;
    sceneFailed = false;
    Scene scene;
    ASSERT_FALSE(sceneFailed);

    scene.resize(200, 0);
    EXPECT_EQ(scene.viewHeight, 0);
    GLfloat m[16];
    projection(m);
    // gluPerspective: m[0] = f / aspect, m[5] = f, so the aspect is m[5] / m[0].
    EXPECT_NEAR(m[5] / m[0], 200.0f, 1e-3f);
    // The per-frame projection is built from the stored size, which is still 0 high, so it needs
    // the same guard as resize. The matrix is read again to check this second path.
    scene.frameProjection();
    projection(m);
    EXPECT_NEAR(m[5] / m[0], 200.0f, 1e-3f);
    window = nullptr;
}

using SceneBuild = SceneTest;

// Reads the state back from GL after a build and before any frame, so the values are those that
// loading leaves behind, not what a drawing pass restores.
TEST_F(SceneBuild, SetsTheWholeFixedStateTable)
{
    build();
    ASSERT_FALSE(sceneFailed);
    // A box would mean that something was reported during loading even though the failure flag
    // stayed clear.
    ASSERT_TRUE(test->boxes.empty());

    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(floats(GL_COLOR_CLEAR_VALUE), (Four{0, 0, 0, 0}));
    EXPECT_EQ(floats(GL_DEPTH_CLEAR_VALUE)[0], 1.0f);
    EXPECT_EQ(integer(GL_STENCIL_CLEAR_VALUE), 128);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    EXPECT_EQ(floats(GL_LIGHT_MODEL_AMBIENT), (Four{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(lightValue(GL_DIFFUSE), (Four{0.8f, 0.8f, 0.8f, 1.0f}));
    // This is GL's own initial light position, a direction along z because w is 0; the light's
    // real place is not yet in GL after a build.
    EXPECT_EQ(lightValue(GL_POSITION), (Four{0, 0, 1, 0}));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(materialValue(GL_AMBIENT), (Four{1, 1, 1, 1}));
    EXPECT_EQ(materialValue(GL_DIFFUSE), (Four{1, 1, 1, 1}));
    EXPECT_EQ(materialValue(GL_SPECULAR), (Four{0.5f, 0.5f, 0.5f, 1.0f}));
    // 128 is the largest shininess that GL accepts; a greater value would raise an error and leave
    // the old one in place.
    EXPECT_EQ(materialValue(GL_SHININESS)[0], 128.0f);
    // The expected value follows the extension flag, so the check holds on either kind of driver.
    // The next line then insists that the flag is set here, or the separate specular case could go
    // untested unnoticed.
    EXPECT_EQ(integer(GL_LIGHT_MODEL_COLOR_CONTROL),
              glExtensions.separateSpecular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    EXPECT_TRUE(glExtensions.separateSpecular) << "Mesa offers it, so the branch above is the one that runs";
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(floats(GL_CURRENT_COLOR), (Four{1, 1, 1, 1}));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// No frame is drawn in this test, so the single buffer swap can only come from loading. The model
// pointers are asserted before they are followed, since a null one would crash the checks below.
TEST_F(SceneBuild, PresentsTheSplashPageOnceAndStartsEveryShadowRecordUnset)
{
    build();
    ASSERT_FALSE(sceneFailed);
    EXPECT_EQ(test->swaps, 1);
    ASSERT_NE(scene->camera, nullptr);
    for (MeshModel* model : {scene->okolie, scene->fontana, scene->stlpy, scene->stred, scene->vrch,
                             scene->anuloid, scene->kocka})
        ASSERT_NE(model, nullptr);
    EXPECT_FALSE(scene->okolie->castsShadow);
    for (MeshModel* caster : {scene->fontana, scene->stlpy, scene->stred, scene->vrch, scene->anuloid, scene->kocka})
        EXPECT_TRUE(caster->castsShadow);
    for (const LastLight* last : {&scene->lastLight.fontana, &scene->lastLight.stlpy, &scene->lastLight.stred,
                                  &scene->lastLight.vrch, &scene->lastLight.anuloid})
        EXPECT_FALSE(last->set);
    EXPECT_TRUE(scene->showFontana && scene->showStlpy && scene->showStred && scene->showVrch);
    // These two casters are loaded and marked as casting a shadow, yet start hidden; a test that
    // needs them must switch them on.
    EXPECT_FALSE(scene->showAnuloid || scene->showKocka);
    EXPECT_EQ(scene->frameRate, 200.0f);
    EXPECT_EQ(scene->farPlane, 100.0f);
    EXPECT_EQ(test->cursorCount, -1) << "the camera holds the cursor";

    // Destroys the scene early so that the cursor count can be read while the test platform still
    // exists. TearDown resets the pointer again, which does nothing once it is empty.
    scene.reset();
    EXPECT_EQ(test->cursorCount, 0) << "and gives it back with the scene";
}

// Two models are missing and one is present but unreadable, which covers both ways a load can
// fail. The three are spread over the loading order, so a loader that stopped at the first failure
// would show one box instead of three.
TEST_F(SceneBuild, AttemptsEveryModelAfterAFailureAndSkipsTheFixedState)
{
    SceneFiles files = smallScene();
    files.okolie.clear();
    files.stred = "not a model";
    files.kocka.clear();
    build(files);

    EXPECT_TRUE(sceneFailed);
    // Asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(test->boxes.size(), 3u);
    EXPECT_EQ(test->boxes[0], "Error: Unable to find the file: data/26_okolie.3ds!");
    // Only the path is checked here, as the wording for an unreadable file is not this test's
    // concern.
    EXPECT_NE(test->boxes[1].find("data/26_stred.3ds"), std::string::npos) << test->boxes[1];
    EXPECT_EQ(test->boxes[2], "Error: Unable to find the file: data/kocka.3ds!");
    EXPECT_NE(scene->camera, nullptr);
    EXPECT_NE(scene->vrch, nullptr);
    EXPECT_NE(scene->anuloid, nullptr);
    // A finished setup would have stored the window's width of 128, so 0 shows that it never ran.
    EXPECT_EQ(scene->viewWidth, 0) << "no setupGL after a failed model";
    EXPECT_EQ(test->swaps, 1) << "the splash page was up while they loaded";
}

// The font comes first in the loading order, so its failure must leave no swap, no camera, no
// hidden cursor and no models. The single box shows that no later file was tried. TearDown still
// destroys this partly built scene, so its destructor has to cope with the null pointers.
TEST_F(SceneBuild, AMissingFontStopsBeforeTheSplashPageTheCameraAndTheModels)
{
    SceneFiles files = smallScene();
    files.font.clear();
    build(files);

    EXPECT_TRUE(sceneFailed);
    ASSERT_EQ(test->boxes.size(), 1u);
    EXPECT_NE(test->boxes[0].find("data/font.bmp"), std::string::npos) << test->boxes[0];
    EXPECT_EQ(test->swaps, 0);
    EXPECT_EQ(scene->camera, nullptr);
    EXPECT_EQ(scene->okolie, nullptr);
    EXPECT_EQ(scene->kocka, nullptr);
    EXPECT_EQ(test->cursorCount, 0);
}
