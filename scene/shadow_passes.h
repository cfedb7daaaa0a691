// The drawing half of a frame: the projection for the shadow method, the
// depth, stencil and lit passes, and the debug views of held keys.
#pragma once

#include <GL/gl.h>

class MeshModel;
class Scene;
struct Vector3;

constexpr int CASTER_COUNT = 6;

// The stencil's cleared count: no volume covers the pixel, which is lit.
constexpr GLint STENCIL_LIT = 128;

// The shown casters in the fixed order fontana, stlpy, stred, vrch, anuloid,
// kocka. The surroundings cast no shadow and are never among them.
struct ShownCasters {
    MeshModel* models[CASTER_COUNT] = {};
    int count = 0;

    MeshModel* const* begin() const { return models; }
    MeshModel* const* end() const { return models + count; }
};

ShownCasters shownCasters(const Scene& scene);

// The frame's perspective, with the far plane at infinity unless `zPass`,
// then the camera's view; the modelview matrix is current afterwards.
void loadFrameProjectionAndView(Scene& scene, bool zPass);

// Replaces the current perspective (near plane 0.1) by the same one with its
// far plane at infinity.
void infiniteProjection();

// Depth pass, the shadow volumes into the stencil buffer, and the lit pass
// where no volume covers a pixel. The casters' shadow data must be current
// for `light`. Ends with lighting, texturing, stencil and the colour material
// off, depth function GL_LEQUAL and back faces culled.
void drawShadowedScene(Scene& scene, const Vector3& light, bool zPass);

// The three passes of drawShadowedScene, one by one, for callers that time
// or leave out a pass. The depth pass leaves colour writes off; the volume
// pass counts into the stencil buffer and ends with colour writes on and
// depth function GL_EQUAL, which the lit pass needs.
void depthPass(Scene& scene, const ShownCasters& casters, const Vector3& light);
void volumePass(Scene& scene, const ShownCasters& casters, const Vector3& light, bool zPass);
void litPass(Scene& scene, const ShownCasters& casters);

// The counting of the volume pass alone: the shown casters' volumes into the
// stencil buffer, over whatever the stencil holds, with the depth buffer as
// it is and under the current projection. With `zPass` every volume is
// counted by z-pass; otherwise by z-fail, or by z-pass without caps where
// that gives the same count (volume_pieces.cpp). Pixels that show no surface
// (the depth at its clear value) get no count: they end at 128. Leaves the
// stencil test on (GL_ALWAYS, every operation GL_KEEP), colour and depth
// writes off, back faces culled and the depth function GL_LESS.
void countShadowVolumes(const ShownCasters& casters, const Vector3& light, bool zPass);

// Sets the stencil of every pixel that shows no surface (its depth at the
// clear value, the far end of the range) to `value`, with the depth test,
// stencil test and culling as they are; leaves the stencil test at
// GL_ALWAYS with every operation GL_KEEP and the depth function GL_LESS.
void setNoSurfaceStencil(GLint value);

// The shown casters' volumes as countShadowVolumes draws them (the same
// pieces, caps and scissor boxes), under whatever state the caller set.
void drawCountedVolumes(const ShownCasters& casters, const Vector3& light, bool zPass);

// The debug views of the held keys: M the volumes as wire frames, O the
// silhouettes (I the same through everything), N the vertex normals. Ends
// with culling off and the colour opaque white.
void drawDebugViews(Scene& scene, const Vector3& light);
