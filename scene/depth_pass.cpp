#include "scene/depth_pass.h"

#include <GL/gl.h>

#include "mesh/mesh_model.h"
#include "scene/no_colour_buffer.h"
#include "scene/scene.h"
#include "scene/shown_casters.h"

void depthPass(Scene& scene, const ShownCasters& casters, const Vector3& light)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // Positions alone, untextured and unlit: nothing else reaches the depth.
    const NoColourBuffer noColour;
    scene.okolie->draw(DRAW_POSITIONS);
    for (MeshModel* caster : casters)
        caster->draw(DRAW_POSITIONS);
    scene.drawLightMarker(light, LIGHT_MARKER_SIZE, 1.0f, 1.0f, 1.0f);
    // The rasteriser lays down the depth while the volumes are sent.
    glFlush();
}
