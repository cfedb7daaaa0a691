// What the volume passes draw of each shown caster's volume in one view,
// decided once: for every piece, whether it is counted by z-pass (its sides)
// or by z-fail (sides and caps), and the box of pixels it is drawn in. The
// counting, the overdraw view and the method view walk the plan; only the
// plan looks at the view.
//
// A closed piece is counted by z-pass where its shadow cannot reach the near
// plane's rectangle (the same count from fewer triangles, volume_pieces.cpp),
// else by z-fail; an open piece always by z-fail. Each is drawn within the
// pixels its reach covers, or over the whole drawn area when it has none
// (open, or the light on or inside its box). While Z is held every piece is
// counted by z-pass, and one whose shadow may reach the near plane over the
// whole drawn area: there z-pass goes wrong, and its wrong counts reach
// pixels whose surface is outside the volume.
#pragma once

#include <cstdint>
#include <vector>

#include "camera/vector3.h"
#include "scene/shown_casters.h"
#include "scene/volume_view.h"

struct PlannedPiece {
    std::uint32_t piece;  // of its caster's volumePieces
    PixelBox box;         // the scissor box it is drawn under
};

struct PlannedCaster {
    MeshModel* model = nullptr;
    std::size_t first = 0;      // into VolumePlan::pieces: its z-pass pieces, then its z-fail pieces
    std::size_t zPassCount = 0;
    std::size_t zFailCount = 0;
};

struct VolumePlan {
    Vector3 light;
    bool zPassOnly = false;
    PixelBox drawn;          // the view's drawn area, and whether a scissor box set it,
    bool scissored = false;  // for the walkers to leave the scissor as they found it
    PlannedCaster casters[CASTER_COUNT];
    int casterCount = 0;
    std::vector<PlannedPiece> pieces;

    const PlannedCaster* begin() const { return casters; }
    const PlannedCaster* end() const { return casters + casterCount; }
};

// The plan of `casters`' volumes for `light` in `view`. Builds each caster's
// volume for `light` where it is not built for it yet; the plan holds until
// another light's volume is built.
VolumePlan planVolumes(const ShownCasters& casters, const Vector3& light, const VolumeView& view);
