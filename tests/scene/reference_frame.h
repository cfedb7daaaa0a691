// The frame's drawing as the program first issued it, kept here call for call
// so that a faster frame can be proven to leave the same colour, depth and
// stencil: immediate mode with a call per vertex, every state change in its
// place, from the models' arrays and their silhouette lists and light-facing
// flags (which the scene's own refresh keeps current).
#pragma once

class Scene;

// One frame of `scene` with the light at lightPosition and the held keys of
// KeyState, as Scene::frame drew it: the clear, the light handed to GL, the
// projection and view (the camera is not moved), the depth, volume and lit
// passes, the debug views and the status line with the scene's rateText.
// The casters' shadow data must be current for lightPosition. It starts by
// setting every GL state it relies on as a newly made scene has it, so that
// nothing a frame drawn before it left behind reaches its picture.
//
// With `colourMaterial` the lit pass lets the current colour set the
// material's ambient and diffuse colour, as the program's lit pass now does;
// without, it draws as the program first did, when the colours of untextured
// objects never reached the picture.
void drawReferenceFrame(Scene& scene, bool colourMaterial = true);
