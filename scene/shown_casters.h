// The casters a frame shows, in the fixed order fontana, stlpy, stred, vrch,
// anuloid, kocka. The surroundings cast no shadow and are never among them.
#pragma once

class MeshModel;
class Scene;

constexpr int CASTER_COUNT = 6;

struct ShownCasters {
    MeshModel* models[CASTER_COUNT] = {};
    int count = 0;

    MeshModel* const* begin() const { return models; }
    MeshModel* const* end() const { return models + count; }
};

ShownCasters shownCasters(const Scene& scene);
