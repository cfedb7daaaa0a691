// Putting the scene's camera where a test wants it.
#pragma once

#include "camera/vector3.h"

class Camera;

// The camera at `eye` looking at `target`, upright, in the fly mode, whose
// navigation leaves the eye where it is while no key is held.
void placeCamera(Camera& camera, Vector3 eye, Vector3 target);
