/*
 * Runs a scene against a controlled clock, cursor and message log while drawing stays real. SetUp
 * resets the program's global state and installs the test platform, build then loads the scene,
 * and TearDown undoes this in reverse. The camera, light and visibility helpers change state that
 * the next frame call draws from. The pixel helpers project a world point with the matrices that
 * frame left in GL, so they need a frame first.
 */
#include "tests/scene/scene_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include "camera/camera.h"
#include "scene/frame_state.h"
#include "state/key_state.h"
#include "state/scene_failed.h"
#include "state/settings.h"
#include "state/window_handles.h"

namespace {

Vector3 minus(Vector3 a, Vector3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 cross(Vector3 a, Vector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Runs before and after each test, because these globals outlive the fixture and would carry one
// test's keys, light or failure flag into the next.
void resetProgramState()
{
    std::memset(KeyState, 0, sizeof KeyState);
    settings = Settings{};
    settings.fullscreen = false;
    sceneFailed = false;
    cameraMode = START_CAMERA_MODE;
    q3Mouse = true;
    lightRotating = true;
    lightPosition = START_LIGHT_POSITION;
}

}  // namespace

void SceneTest::SetUp()
{
    ASSERT_GL_READY(gl);
    resetProgramState();
    test = std::make_unique<SceneTestPlatform>(gl.realPlatform());
    windowSystem = setPlatform(test.get());
    window = gl.handle();
    deviceContext = gl.deviceContext();
    test->focus = window;
}

void SceneTest::TearDown()
{
    // The scene goes first, while the test platform is still installed, so that the cursor it
    // gives back is counted there. If SetUp stopped early, windowSystem is still null and there is
    // no platform to restore.
    scene.reset();
    if (windowSystem)
        setPlatform(windowSystem);
    window = nullptr;
    deviceContext = nullptr;
    resetProgramState();
}

void SceneTest::build(const SceneFiles& files)
{
    writeSceneFiles(directory, files);
    scene = std::make_unique<Scene>();
}

// Needs a built scene with a camera. Looking along -z gives right (1, 0, 0) and up (0, 1, 0); a
// vertical view would make the first cross product zero.
void SceneTest::lookAt(Vector3 eye, Vector3 target)
{
    cameraMode = WALK_STYLE;
    Camera& camera = *scene->camera;
    camera.position = eye;
    camera.forward = minus(target, eye);
    camera.forward.normalize();
    camera.right = cross(camera.forward, Vector3{0, 1, 0});
    camera.right.normalize();
    camera.up = cross(camera.right, camera.forward);
    camera.up.normalize();
}

void SceneTest::showOnly(std::initializer_list<bool Scene::*> shown)
{
    // Clearing all six flags first makes the result independent of earlier calls; an empty list
    // hides every caster.
    for (bool Scene::*flag : {&Scene::showFontana, &Scene::showStlpy, &Scene::showStred, &Scene::showVrch,
                              &Scene::showAnuloid, &Scene::showKocka})
        scene.get()->*flag = false;
    for (bool Scene::*flag : shown)
        scene.get()->*flag = true;
}

void SceneTest::holdLight(Vector3 light)
{
    lightRotating = false;
    lightPosition = light;
}

void SceneTest::frame(double seconds)
{
    test->advance(seconds);
    scene->frame();
    // Waits until the drawing is complete before a check reads the buffers.
    glFinish();
}

std::array<int, 2> SceneTest::pixelOf(Vector3 p)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x = 0, y = 0, z = 0;
    gluProject(p.x, p.y, p.z, model, projection, viewport, &x, &y, &z);
    // floor, not a plain cast: -0.5 becomes -1 and fails the range check below, where a cast would
    // give 0 and pass as the edge pixel.
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    EXPECT_TRUE(px >= 0 && px < gl.width() && py >= 0 && py < gl.height()) << "off the window: " << px << ", " << py;
    // The depth stored at the pixel must match the point's own projected depth; a nearer surface
    // leaves a smaller value and the check fails.
    EXPECT_NEAR(gl.depth(px, py), z, 2e-3) << "the point is hidden at " << px << ", " << py;
    return {px, py};
}

int SceneTest::stencilAt(Vector3 world)
{
    auto [x, y] = pixelOf(world);
    return gl.stencil(x, y);
}

std::array<std::uint8_t, 4> SceneTest::colourAt(Vector3 world)
{
    auto [x, y] = pixelOf(world);
    return gl.pixel(x, y);
}

// Alpha is left out, so a black pixel counts whatever its alpha.
bool isBlack(const std::array<std::uint8_t, 4>& rgba)
{
    return rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0;
}
