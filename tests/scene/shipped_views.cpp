/*
 * Builds the shipped scene once per test and draws real frames of it for comparison with a ray
 * cast over the shown casters. A test first calls place, which sets camera, light and casters and
 * records the settled pose. Each draw then reads back a frame and checks the camera against that
 * record. The ray caster, eye and unprojection are derived from the scene's current state, so they
 * match the last frame drawn.
 */
#include "tests/scene/shipped_views.h"

#include "tests/scene/scene_casters.h"

#include <GL/gl.h>

#include <cstdlib>
#include <ostream>
#include <utility>

#include "camera/camera.h"
#include "mesh/mesh_model.h"
#include "scene/frame_state.h"
#include "state/key_state.h"
#include "state/scene_failed.h"
#include "tests/scene/camera_placement.h"
#include "tests/scene/shipped_scene_state.h"

namespace {

Vector3 vector(const Point3& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

bool samePose(const CameraPose& a, const CameraPose& b)
{
    return length(a.position - b.position) < 1e-4 && length(a.forward - b.forward) < 1e-5 &&
           length(a.up - b.up) < 1e-5 && length(a.right - b.right) < 1e-5;
}

}  // namespace

void ShippedViews::SetUp()
{
    ASSERT_GL_READY(gl);
    startSceneState(gl.handle(), VIEW_WIDTH, VIEW_HEIGHT);
    const char* source = std::getenv("PENUMBRIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // Must precede the Scene, whose constructor loads its files by paths relative to the working
    // directory.
    sourceTree = std::make_unique<WorkingDirectory>(source);
    scene = std::make_unique<Scene>();
    ASSERT_FALSE(sceneFailed) << "the scene did not load";
    ASSERT_EQ(scene->viewWidth, VIEW_WIDTH);
    ASSERT_EQ(scene->viewHeight, VIEW_HEIGHT);
    scene->camera->releaseMouse();
    q3Mouse = false;
    lightRotating = false;
    cameraMode = WALK_STYLE | ORBIT_MODE_BIT;
}

void ShippedViews::TearDown()
{
    // The scene goes first, while its GL window still exists; reset also copes with a SetUp that
    // stopped early.
    scene.reset();
    sourceTree.reset();
    endSceneState();
}

void ShippedViews::place(const ScenePose& pose)
{
    Camera& camera = *scene->camera;
    // Any other start leaves the camera where it already stands.
    if (pose.view == PoseStart::Reset)
        camera.reset();
    else if (pose.view == PoseStart::Placed)
        placeCamera(camera, vector(pose.eye), vector(pose.target));
    lightPosition = vector(pose.light);
    showCasters(*scene, pose.casters);
    // The start and the reset view are the orbit's: a frame puts the eye
    // behind the centre, and the frames after it draw the same picture.
    scene->frame();
    placed = poseOf(camera);
    EXPECT_EQ(shownCasterTriangles().blocked(eye(), pose.light), pose.eyeInShadow)
        << "the eye is " << (pose.eyeInShadow ? "not " : "") << "in a shadow, as the pose says";
}

FrameBuffers ShippedViews::draw(std::initializer_list<int> keys)
{
    for (int key : keys)
        KeyState[key] = 1;
    scene->frame();
    FrameBuffers frame = FrameBuffers::read(VIEW_WIDTH, VIEW_HEIGHT);
    // Released only after the read-back, so that the next draw starts with none of these keys
    // down.
    for (int key : keys)
        KeyState[key] = 0;
    EXPECT_TRUE(samePose(placed, poseOf(*scene->camera))) << "the frame moved the camera";
    return frame;
}

RayCaster ShippedViews::shownCasterTriangles() const
{
    // The :: is needed because the member's own name hides the free function.
    return ::shownCasterTriangles(*scene);
}

Point3 ShippedViews::eye() const
{
    return poseOf(*scene->camera).position;
}

Unprojection ShippedViews::unprojection(bool zPass) const
{
    // A frame drawn with Z held keeps the finite far plane, otherwise it lies at infinity; zPass
    // must match the frame being unprojected.
    return Unprojection(frameProjection(scene->viewWidth, scene->viewHeight, scene->farPlane, !zPass),
                        viewMatrix(poseOf(*scene->camera)), VIEW_WIDTH, VIEW_HEIGHT);
}
