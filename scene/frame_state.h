// The frame's state that lives for the whole run, outside any scene, so that
// F1's rebuild of window and scene keeps it: the navigation mode word, the
// mouse mode and the light. (The language is settings.english.)
#pragma once

#include <cstdint>
#include <optional>

#include "camera/vector3.h"
#include "camera/view_pose.h"

extern std::int32_t cameraMode;  // 1 walk, 3 fly, 257 and 259 the same about the centre
extern bool q3Mouse;             // the camera holds the cursor; false: "3ds" mode
extern bool lightRotating;       // the light turns about the world's vertical axis
extern Vector3 lightPosition;    // the point light, in world coordinates
// The view that `--pose` asked for, until the first scene's camera takes it.
extern std::optional<ViewPose> startPose;

constexpr std::int32_t START_CAMERA_MODE = 257;
constexpr Vector3 START_LIGHT_POSITION{-1.1f, 3.0f, -4.9f};

// The mode after `mode` in the cycle 1, 3, 257, 259, 1; any other value goes to 1.
std::int32_t nextCameraMode(std::int32_t mode);

// `light` turned about the vertical axis through the origin by one frame's
// share of 15 degrees a second at `frameRate` frames per second.
Vector3 turnLight(Vector3 light, float frameRate);
