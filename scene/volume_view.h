// What the planning of the shadow volumes needs to know of the view they are
// counted in: where a box of the world lands in the window, and whether the
// near plane can lie inside a caster's volume.
#pragma once

#include "camera/box3.h"

// A rectangle of whole pixels, from the bottom left, as glScissor takes it.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct VolumeView {
    float clip[16] = {};        // projection times modelview, column-major
    int viewport[4] = {};       // x, y, width, height
    PixelBox drawn;             // the pixels drawing reaches: the viewport, or the scissor box within it
    bool scissored = false;     // the scissor test was on, with that box
    Vector3 nearCorners[4];     // the near plane's rectangle in the world
    bool zPassOnly = false;     // every volume is counted by z-pass (Z held)

    // The view that GL's current matrices, viewport and scissor test draw in.
    static VolumeView current(bool zPassOnly);

    // The pixels whose centres the part of `box` in front of the near plane
    // can cover, within `drawn`; false when that part is empty or falls
    // outside.
    bool pixelsOf(const Box3& box, PixelBox& pixels) const;

    // False only when no point of the near plane's rectangle can lie in the
    // shadow that a caster within `caster` casts from `light`: every segment
    // from that rectangle to the light then misses the caster's box.
    bool nearPlaneMayBeShadowed(const Box3& caster, const Vector3& light) const;
};
