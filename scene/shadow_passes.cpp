// Shadows counted in the stencil buffer.
//
// A depth-only pass lays down the nearest surface of every pixel. The shadow
// volumes of the shown casters (each silhouette edge extruded away from the
// light to points at infinity, w = 0) then go into the stencil buffer only,
// from the cleared value 128, each piece by the method and within the pixels
// that the frame's plan gives it (volume_plan.h, volume_counting.h). The
// pixels that show no surface go back to 128: they lie in no shadow, whatever
// the faces at infinity or behind the eye gave them. The lit pass draws
// colour only where the count is back at 128. A pixel inside a volume gets
// no colour at all and keeps the clear colour: there is no ambient pass, so
// shadows are black.
//
// The time of the frame goes to the rasteriser and to sending geometry. The
// passes that write no colour therefore draw positions alone, untextured and
// unlit, with no colour buffer bound; the models go out an object (the depth
// pass: a model) per call and each volume a piece per call, from arrays made
// at load. A flush after the depth pass and after each caster's volume lets
// the rasteriser work on what has been sent while the rest is sent. None of
// it changes a pixel, a depth or a stencil value.
#include "scene/shadow_passes.h"

#include <GL/gl.h>

#include "mesh/mesh_model.h"
#include "scene/depth_pass.h"
#include "scene/scene.h"
#include "scene/shown_casters.h"
#include "scene/volume_counting.h"

void volumePass(Scene& scene, const VolumePlan& plan, const Vector3& light)
{
    countShadowVolumes(plan);
    setNoSurfaceStencil(STENCIL_LIT);

    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_EQUAL);
    glColor3f(1.0f, 1.0f, 1.0f);
    // The marker casts no shadow: with GL_EQUAL it covers exactly the pixels
    // where it won the depth pass.
    scene.drawLightMarker(light, LIGHT_MARKER_SIZE, 1.0f, 1.0f, 1.0f);
}

void litPass(Scene& scene, const ShownCasters& casters)
{
    // Depth function GL_EQUAL, left by the volume pass: only the surfaces
    // that won the depth pass take colour.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, STENCIL_LIT, 0xFF);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // An untextured object's colour is its material's ambient and diffuse
    // colour; a textured one sends white, which is the fixed material.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    for (MeshModel* caster : casters)
        caster->draw(DRAW_SHADED);
    scene.okolie->draw(DRAW_SHADED);

    glDisable(GL_LIGHTING);
    // White while the material still follows the colour: the marker and the
    // next frame find the fixed white material again.
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_LEQUAL);
}

void drawShadowedScene(Scene& scene, const ShownCasters& casters, const VolumePlan& plan, const Vector3& light)
{
    depthPass(scene, casters, light);
    volumePass(scene, plan, light);
    litPass(scene, casters);
}
