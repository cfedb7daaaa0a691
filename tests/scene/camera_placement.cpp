/*
 * Puts a camera at a point by building three perpendicular unit axes from the eye and target.
 */
#include "tests/scene/camera_placement.h"

#include <cmath>

#include "camera/camera.h"
#include "scene/frame_state.h"

namespace {

Vector3 unit(Vector3 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

Vector3 cross(Vector3 a, Vector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

void placeCamera(Camera& camera, Vector3 eye, Vector3 target)
{
    cameraMode = FLY_STYLE;
    camera.orbit = false;
    camera.bindKeys();
    const Vector3 forward = unit({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    // The eye must differ from the target and not be straight above or below it, or a zero length
    // is divided by.
    const Vector3 right = unit(cross(forward, {0.0f, 1.0f, 0.0f}));
    camera.position = eye;
    camera.forward = forward;
    camera.up = cross(right, forward);
    camera.right = right;
}
