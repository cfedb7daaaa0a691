/*
 * Holds the start values of the navigation and light state and computes their next values; both
 * functions only return the result, so the caller must store it.
 */
#include "scene/frame_state.h"

#include <cmath>

std::int32_t cameraMode = START_CAMERA_MODE;
bool q3Mouse = true;
bool lightRotating = true;
Vector3 lightPosition = START_LIGHT_POSITION;
std::optional<ViewPose> startPose;

namespace {

constexpr float LIGHT_DEGREES_PER_SECOND = 15.0f;

}  // namespace

std::int32_t nextCameraMode(std::int32_t mode)
{
    switch (mode) {
    case 1:
        return 3;
    case 3:
        return 257;
    case 257:
        return 259;
    default:
        return 1;
    }
}

Vector3 turnLight(Vector3 light, float frameRate)
{
    // An infinite rate (a frame measured as taking no time) turns it by nothing.
    const float angle = LIGHT_DEGREES_PER_SECOND / frameRate * DEGREES_TO_RADIANS;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // At 60 frames a second the angle is 0.25 degrees, turning +z towards +x; height and distance
    // from the axis stay.
    return Vector3{light.x * c + light.z * s, light.y, light.z * c - light.x * s};
}
