// The depth pass: the nearest surface of every pixel, which the volumes are
// counted against and the lit pass draws on.
#pragma once

class Scene;
struct ShownCasters;
struct Vector3;

// The surroundings, the shown casters and the light's marker as positions
// alone, untextured and unlit, with no colour buffer bound, back faces
// culled and the depth function GL_LESS; leaves colour writes off.
void depthPass(Scene& scene, const ShownCasters& casters, const Vector3& light);
