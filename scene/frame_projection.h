// The projection of a frame: the scene's perspective, with its far plane at
// infinity for z-fail, whose far cap and sides run out to infinity and must
// not be clipped away.
#pragma once

class Scene;

// The frame's perspective, with the far plane at infinity unless `zPass`,
// then the camera's view; the modelview matrix is current afterwards.
void loadFrameProjectionAndView(Scene& scene, bool zPass);

// Replaces the current perspective (near plane 0.1) by the same one with its
// far plane at infinity: the perspective's limit for a growing far distance,
// -1 in place of -(f + n) / (f - n) and -2n in place of -2fn / (f - n).
// Points at w = 0 then land on the far end of the depth range instead of
// beyond it, and the depth of ordinary points changes only by about n / f.
void infiniteProjection();
