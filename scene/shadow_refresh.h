// The light-facing flags and silhouettes of a caster are the costly part of
// a frame (a pass over all its faces and edges), so each caster remembers
// the light it last computed them for and computes them again only when the
// light has moved. A hidden caster keeps its record: shown again, it is
// refreshed only if the light moved meanwhile. A new scene starts with every
// record unset.
#pragma once

#include "camera/vector3.h"

class MeshModel;

struct LastLight {
    bool set = false;
    Vector3 position;
};

// The records of the casters that keep one; the cube has none and is
// refreshed in every frame it is shown.
struct LastLights {
    LastLight fontana;
    LastLight stlpy;
    LastLight stred;
    LastLight vrch;
    LastLight anuloid;
};

// Recomputes the shadow data of a shown caster unless `last` holds exactly
// `light`; returns whether it did.
bool refreshShadowData(MeshModel& model, LastLight& last, const Vector3& light);

// Recomputes the shadow data of a shown caster: the light-facing flags, the
// silhouette and the volume's geometry.
void computeShadowData(MeshModel& model, const Vector3& light);
