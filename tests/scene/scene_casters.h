// The shadow casters that a scene shows, as triangles for the ray cast.
#pragma once

#include "tests/scene/ray_caster.h"

class Scene;

// Every face of every caster shown now, in the casters' own winding; built.
RayCaster shownCasterTriangles(const Scene& scene);
