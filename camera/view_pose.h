// A view that a user can share: where the eye is, the camera's three axes
// and where the light is, as one line of words,
//   eye X Y Z right X Y Z up X Y Z forward X Y Z light X Y Z
// which F12 prints beside each screenshot and `penumbrix --pose` starts from.
#pragma once

#include <string>

#include "camera/vector3.h"

class Camera;

struct ViewPose {
    Vector3 eye;
    Vector3 right;
    Vector3 up;
    Vector3 forward;
    Vector3 light;
};

// The line of `pose`, each number with the digits that read back to the same
// float.
std::string poseText(const ViewPose& pose);

// Reads a line as poseText writes it (numbers in any form strtof reads,
// words and numbers apart by blanks). False when it cannot, with `error`
// naming what is wrong: a missing word or number, one that is not a
// finite number, text after the light, an axis of length 0.
bool readPose(const std::string& text, ViewPose& pose, std::string& error);

// The camera, in an orbit mode, so placed that its next step with no key
// held shows the pose exactly: that step scales each axis to unit length
// and puts the eye at `center` - `distance` x `forward`, so each axis is
// given as a vector that the scaling takes to the pose's own, and `center`
// is put in front of the eye where that gives back the eye: at the camera's
// `distance`, or as much nearer as the floats need (the eye itself at worst).
void placeAtPose(Camera& camera, const ViewPose& pose);
