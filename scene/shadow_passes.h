// The shadowed picture of a frame: the depth pass, the shadow volumes into
// the stencil buffer, and the lit pass where no volume covers a pixel.
#pragma once

class Scene;
struct ShownCasters;
struct Vector3;
struct VolumePlan;

// The three passes under the frame's projection and view, `plan` being the
// plan of the shown casters' volumes for `light` in that view; the casters'
// shadow data must be current for `light`. Ends with lighting, texturing,
// stencil and the colour material off, depth function GL_LEQUAL and back
// faces culled.
void drawShadowedScene(Scene& scene, const ShownCasters& casters, const VolumePlan& plan, const Vector3& light);

// The passes after the depth pass (depth_pass.h) one by one, for callers
// that time or leave out a pass. The volume pass counts the plan into the
// stencil buffer, sets the pixels that show no surface back to the cleared
// count, draws the light's marker and ends with colour writes on and depth
// function GL_EQUAL, which the lit pass needs.
void volumePass(Scene& scene, const VolumePlan& plan, const Vector3& light);
void litPass(Scene& scene, const ShownCasters& casters);
