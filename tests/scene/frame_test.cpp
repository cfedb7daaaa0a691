// The frame's keys and bookkeeping on a real scene: show flags, the
// navigation-mode cycle, the light's turn and keys, the shadow-data records,
// the language and mouse-mode switches, the frame-rate text and F12.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera.h"
#include "mesh/mesh_model.h"
#include "platform/virtual_keys.h"
#include "scene/frame_state.h"
#include "state/key_state.h"
#include "state/settings.h"
#include "tests/scene/scene_fixture.h"

namespace {

using FrameTest = SceneTest;

// Listed in the order of the keys 1 to 6, so index n here belongs to key '1' + n.
std::array<bool, 6> flags(const Scene& scene)
{
    return {scene.showStlpy, scene.showVrch, scene.showFontana, scene.showStred, scene.showAnuloid, scene.showKocka};
}

// Summed over all objects of the model. The tests below use 0 as the sign that nothing has been
// computed since the last clearing.
std::size_t silhouetteSize(const MeshModel& model)
{
    std::size_t edges = 0;
    for (const MeshObject& object : model.objects)
        edges += object.silhouette.size();
    return edges;
}

// Leaves the record of the last light untouched, so a frame that trusts the record will leave the
// edges missing.
void clearSilhouettes(MeshModel& model)
{
    for (MeshObject& object : model.objects)
        object.silhouette.clear();
}

// Compares without tolerance: the positions are expected to be copied or left alone, or to come
// from the same computation.
void expectSame(const Vector3& a, const Vector3& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

}  // namespace

TEST_F(FrameTest, KeysOneToSixToggleStlpyVrchFontanaStredAnuloidKocka)
{
    build();
    ASSERT_FALSE(sceneFailed);
    for (int n = 0; n < 6; ++n) {
        const std::array<bool, 6> before = flags(*scene);
        KeyState['1' + n] = 1;
        frame();
        EXPECT_EQ(KeyState['1' + n], 0) << "one-shot";
        std::array<bool, 6> expected = before;
        // Only the pressed key's flag may differ; comparing the whole array also catches a key
        // that changes a neighbour.
        expected[n] = !expected[n];
        EXPECT_EQ(flags(*scene), expected) << "key " << n + 1;
        frame();
        EXPECT_EQ(flags(*scene), expected) << "a cleared key toggles nothing more";
    }
}

TEST_F(FrameTest, CCyclesTheNavigationModeAndResetsTheCamera)
{
    build();
    ASSERT_FALSE(sceneFailed);
    // The cycle starts from mode 257, so the first press leads to 259 and the fourth returns to
    // the start. Each step depends on the mode the one before it left.
    const struct {
        std::int32_t mode;
        bool orbit;
        Vector3 eye;   // after the reset and this frame's navigate
    } cycle[] = {
        {259, true, {0.0f, -0.75f, 15.0f}},
        {1, false, {0.0f, 0.0f, 10.0f}},
        {3, false, {0.0f, 0.0f, 10.0f}},
        {257, true, {0.0f, -0.75f, 15.0f}},
    };
    for (const auto& step : cycle) {
        // Moves the eye away from every expected position, so that only a real reset can satisfy
        // the checks.
        scene->camera->position = {7, 7, 7};
        KeyState['C'] = 1;
        frame();
        EXPECT_EQ(KeyState['C'], 0);
        EXPECT_EQ(cameraMode, step.mode);
        EXPECT_EQ(scene->camera->orbit, step.orbit) << step.mode;
        EXPECT_NEAR(scene->camera->position.x, step.eye.x, 1e-5f) << step.mode;
        EXPECT_NEAR(scene->camera->position.y, step.eye.y, 1e-5f) << step.mode;
        EXPECT_NEAR(scene->camera->position.z, step.eye.z, 1e-5f) << step.mode;
        // The keys are bound anew: in "q3" mode the left button drives the
        // distance about the centre, or the eye forward without one.
        EXPECT_EQ(scene->camera->bindings[step.orbit ? MoveNearer : MoveForward][1], VK_LBUTTON) << step.mode;
        // The action not in use must have no button in this slot, or the left button would drive
        // both.
        EXPECT_EQ(scene->camera->bindings[step.orbit ? MoveForward : MoveNearer][1], EMPTY_SLOT) << step.mode;
    }
}

TEST_F(FrameTest, TheLightTurnsFifteenDegreesASecondAtTheMeasuredRate)
{
    build();
    ASSERT_FALSE(sceneFailed);
    // The first frame turns at the starting rate of 200 frames a second.
    frame(0.02);
    // The light turns before the frame's own time is measured. The frame of 0.02 s therefore still
    // turns by 15 / 200 degrees, and its rate of 50 applies from the next one.
    const Vector3 first = turnLight(START_LIGHT_POSITION, 200.0f);
    expectSame(lightPosition, first);
    EXPECT_FLOAT_EQ(scene->frameRate, 50.0f);

    // Fifty steps of 15 / 50 = 0.3 degrees make the 15 degrees.
    for (int i = 0; i < 50; ++i)
        frame(0.02);
    // Negating z makes the angle grow from +x toward -z. It goes from about 103 to about 118
    // degrees here, so it does not cross the jump at 180.
    const float before = std::atan2(-first.z, first.x);
    const float after = std::atan2(-lightPosition.z, lightPosition.x);
    EXPECT_NEAR((after - before) * RADIANS_TO_DEGREES, 15.0f, 1e-3f) << "about +y, from +x toward -z";
    EXPECT_EQ(lightPosition.y, 3.0f);

    // Handed to GL as a positional light under this frame's view.
    GLfloat view[16], eye[4];
    // GL keeps a light's position already multiplied by the modelview matrix current when it was
    // set. The world position must therefore pass through the same view before comparing, which
    // needs that view to be still in place after the frame.
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    glGetLightfv(GL_LIGHT0, GL_POSITION, eye);
    const float world[4] = {lightPosition.x, lightPosition.y, lightPosition.z, 1.0f};
    for (int row = 0; row < 4; ++row) {
        float expected = 0.0f;
        for (int k = 0; k < 4; ++k)
            expected += view[k * 4 + row] * world[k];
        EXPECT_NEAR(eye[row], expected, 1e-4f) << row;
    }
}

TEST_F(FrameTest, BStopsAndStartsTheLightAndUPutsItAtTheEye)
{
    build();
    ASSERT_FALSE(sceneFailed);
    KeyState['B'] = 1;
    frame();
    EXPECT_EQ(KeyState['B'], 0);
    EXPECT_FALSE(lightRotating);
    // B takes effect before the light's turn in the same frame, so not even one step is made.
    expectSame(lightPosition, START_LIGHT_POSITION);
    frame();
    expectSame(lightPosition, START_LIGHT_POSITION);

    KeyState['U'] = 1;
    frame();
    // A second frame shows that the key keeps working while it is down.
    frame();
    EXPECT_EQ(KeyState['U'], 1) << "held, not one-shot";
    expectSame(lightPosition, scene->camera->position);
    KeyState['U'] = 0;

    KeyState['B'] = 1;
    // Taken before the restarting frame. The turn gives x cos a + z sin a as the new x, so a light
    // out at the eye's z shows even one small step.
    const Vector3 still = lightPosition;
    frame();
    EXPECT_TRUE(lightRotating);
    EXPECT_NE(lightPosition.x, still.x);
}

TEST_F(FrameTest, ShadowDataAreRecomputedOnlyWhenTheLightMovedButTheCubesInEveryFrame)
{
    build();
    ASSERT_FALSE(sceneFailed);
    showOnly({&Scene::showFontana, &Scene::showKocka});
    // The light has to stand still between frames, or every frame would refresh and the record
    // could not be told from a plain recomputation.
    holdLight({0.5f, 6.0f, 0.5f});
    frame();
    ASSERT_GT(silhouetteSize(*scene->fontana), 0u);
    ASSERT_GT(silhouetteSize(*scene->kocka), 0u);
    EXPECT_EQ(silhouetteSize(*scene->stlpy), 0u) << "hidden casters are not computed";
    EXPECT_TRUE(scene->lastLight.fontana.set);
    EXPECT_FALSE(scene->lastLight.stlpy.set);

    // Stale data show whether a frame computed them again.
    clearSilhouettes(*scene->fontana);
    clearSilhouettes(*scene->kocka);
    frame();
    EXPECT_EQ(silhouetteSize(*scene->fontana), 0u) << "the light stood still";
    EXPECT_GT(silhouetteSize(*scene->kocka), 0u) << "the cube has no record";

    // The smallest change a float can hold, so any tolerance in the comparison would fail the next
    // check.
    lightPosition.x = std::nextafter(lightPosition.x, 1.0f);
    frame();
    EXPECT_GT(silhouetteSize(*scene->fontana), 0u) << "the light moved";

    // Hidden, fontana keeps its record; shown again after the light moved,
    // it is computed again.
    KeyState['3'] = 1;
    frame();
    EXPECT_FALSE(scene->showFontana);
    clearSilhouettes(*scene->fontana);
    // The record still holds z = 0.5. The hidden frame must neither compute nor update it, so the
    // difference is still there when key 3 shows fontana again.
    lightPosition.z = 1.0f;
    frame();
    EXPECT_EQ(silhouetteSize(*scene->fontana), 0u);
    KeyState['3'] = 1;
    frame();
    EXPECT_GT(silhouetteSize(*scene->fontana), 0u);

    // Shown with 5, anuloid is computed in the same frame.
    KeyState['5'] = 1;
    // The key is handled before the shadow data, and anuloid's record is still unset, so it is
    // computed at once.
    frame();
    EXPECT_GT(silhouetteSize(*scene->anuloid), 0u);
    EXPECT_TRUE(scene->lastLight.anuloid.set);
    expectSame(scene->lastLight.anuloid.position, lightPosition);
}

TEST_F(FrameTest, CtrlLSwitchesTheLanguageAndLAloneDoesNot)
{
    build();
    ASSERT_FALSE(sceneFailed);
    ASSERT_TRUE(settings.english);
    KeyState['L'] = 1;
    frame();
    EXPECT_TRUE(settings.english);
    // A key that triggered nothing is not cleared. L is thus still down when Ctrl joins it, and
    // the next frame sees the pair without a new press.
    EXPECT_EQ(KeyState['L'], 1);

    KeyState[VK_CONTROL] = 1;
    frame();
    EXPECT_FALSE(settings.english);
    EXPECT_EQ(KeyState['L'], 0);
    EXPECT_EQ(KeyState[VK_CONTROL], 1) << "Ctrl is left as it is";
    // Ctrl is still held but L has been used up, so the language must not switch back.
    frame();
    EXPECT_FALSE(settings.english);
}

TEST_F(FrameTest, VSwitchesTheMouseModeBothWays)
{
    build();
    ASSERT_FALSE(sceneFailed);
    KeyState['V'] = 1;
    frame();
    EXPECT_EQ(KeyState['V'], 0);
    EXPECT_FALSE(q3Mouse);
    EXPECT_TRUE(scene->camera->dragMode);
    EXPECT_FALSE(scene->camera->mouseCaptured);
    // The count follows the Windows display counter, where 0 or more shows the cursor and a
    // negative value hides it.
    EXPECT_EQ(test->cursorCount, 0) << "the cursor is shown";

    KeyState['V'] = 1;
    frame();
    EXPECT_TRUE(q3Mouse);
    EXPECT_TRUE(scene->camera->mouseCaptured);
    EXPECT_EQ(test->cursorCount, -1);
}

TEST_F(FrameTest, TheRateOfTheLoadingTimeComesFirstThenWindowsOfAFifthOfASecond)
{
    build();
    ASSERT_FALSE(sceneFailed);
    // Slower than 0.04 s, so it is shown at once as 1 / 0.5 = 2, and the window is empty for the
    // frames that follow.
    frame(0.5);
    EXPECT_FLOAT_EQ(scene->frameRate, 2.0f);
    EXPECT_FLOAT_EQ(scene->shownRate, 2.0f);
    // The trailing zeros are dropped but the decimal point stays.
    EXPECT_STREQ(scene->rateText, "2.");

    for (int i = 0; i < 12; ++i)
        frame(0.016);
    EXPECT_FLOAT_EQ(scene->shownRate, 2.0f) << "0.192 s counted so far";
    // The thirteenth frame brings the window to 0.208 s and closes it: 13 / 0.208 = 62.5.
    frame(0.016);
    EXPECT_NEAR(scene->shownRate, 62.5f, 0.01f);
    EXPECT_STREQ(scene->rateText, "62.5");

    // A frame of no time makes the next camera and light steps zero.
    frame(0.0);
    EXPECT_TRUE(std::isinf(scene->frameRate));
    // Taken after the frame of no time, because that frame itself still turned at the rate before
    // it. The infinite rate acts on the next frame.
    const Vector3 light = lightPosition;
    frame(0.016);
    expectSame(lightPosition, light);
}

TEST_F(FrameTest, F12SavesTheFrameWithoutItsText)
{
    settings.width = SIZE;
    settings.height = SIZE;
    build(smallScene("fullscreen=n\n"));
    ASSERT_FALSE(sceneFailed);
    // Set again after the build, so that the screenshot has this size whatever the build left in
    // the settings.
    settings.width = SIZE;
    settings.height = SIZE;
    KeyState[VK_F12] = 1;
    frame();
    EXPECT_EQ(KeyState[VK_F12], 0);
    ASSERT_TRUE(directory.exists("screen000.bmp"));
    const std::string file = directory.read("screen000.bmp");
    // A BMP header of 54 bytes and 3 bytes a pixel. The rows have no padding, which needs SIZE to
    // be a multiple of 4.
    ASSERT_EQ(file.size(), 54u + 3u * SIZE * SIZE);
    // The press is used up, so this frame writes nothing and the next press takes the number 001.
    frame();
    EXPECT_FALSE(directory.exists("screen001.bmp")) << "one file per press";

    // The status line is drawn after the screenshot: the white glyphs of the
    // rate at the top left are in the back buffer but not in the file.
    KeyState[VK_F12] = 1;
    frame();
    const std::string second = directory.read("screen001.bmp");
    ASSERT_EQ(second.size(), file.size());
    const int x = 2, y = SIZE - 3;  // inside the first glyph of row 0
    // BMP rows and GL window rows both run from the bottom up, so one y serves the file and the
    // back buffer.
    const std::size_t at = 54 + static_cast<std::size_t>(y * SIZE + x) * 3;
    const auto shown = gl.pixel(x, y);
    EXPECT_EQ(shown[0], 255);
    EXPECT_EQ(shown[1], 255);
    EXPECT_EQ(shown[2], 255);
    // Through unsigned char, since a plain char may be signed and would read 255 as -1. The sum
    // reaches 765 only for pure white, whatever the order of the colour bytes.
    const int saved = static_cast<unsigned char>(second[at]) + static_cast<unsigned char>(second[at + 1]) +
                      static_cast<unsigned char>(second[at + 2]);
    EXPECT_LT(saved, 3 * 255) << "no text in the screenshot";
}
