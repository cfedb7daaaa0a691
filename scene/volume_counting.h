// The shadow volumes of a plan counted into the stencil buffer, and the
// stencil of the pixels that show no surface set apart.
#pragma once

#include <GL/gl.h>

struct VolumePlan;

// The stencil's cleared count: no volume covers the pixel, which is lit.
constexpr GLint STENCIL_LIT = 128;

// The plan's volumes into the stencil buffer, over whatever the stencil
// holds, with the depth buffer as it is and under the current projection:
// each piece by the method the plan gives it, z-pass (front faces +1, back
// faces -1 where the depth test passes) or z-fail (back faces +1, front
// faces -1 where it fails), both face orientations at once where
// GL_EXT_stencil_two_side is offered, else in two culled passes. Only
// counts: pixels that show no surface keep what the faces gave them (see
// setNoSurfaceStencil). Leaves the stencil test on (GL_ALWAYS, every
// operation GL_KEEP), colour and depth writes off, back faces culled, the
// depth function GL_LESS and the scissor test as it found it.
void countShadowVolumes(const VolumePlan& plan);

// The plan's volumes as countShadowVolumes draws them (the same pieces, caps
// and scissor boxes), once each, under whatever state the caller set; leaves
// the scissor test as it found it.
void drawPlannedVolumes(const VolumePlan& plan);

// Sets the stencil of every pixel that shows no surface (its depth at the
// clear value, the far end of the range) to `value`, with the depth test,
// stencil test and culling as they are; leaves the stencil test at
// GL_ALWAYS with every operation GL_KEEP and the depth function GL_LESS.
// After counting, such pixels hold what the far cap and the sides behind the
// eye gave them, though they lie in no shadow.
void setNoSurfaceStencil(GLint value);
