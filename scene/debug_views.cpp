/*
 * Draws line overlays straight from the shown casters' meshes; each view puts back the polygon
 * mode or depth test it changed, so the views of several held keys combine.
 */
#include "scene/debug_views.h"

#include <GL/gl.h>

#include "mesh/mesh_model.h"
#include "scene/shown_casters.h"
#include "state/key_state.h"

namespace {

constexpr float NORMAL_LENGTH = 0.1f;
constexpr int KEY_VOLUMES = 'M';
constexpr int KEY_SILHOUETTES = 'O';
constexpr int KEY_SILHOUETTES_THROUGH = 'I';
constexpr int KEY_NORMALS = 'N';

}  // namespace

void drawDebugViews(const ShownCasters& casters, const Vector3& light)
{
    if (KeyState[KEY_VOLUMES]) {
        // Back faces stay culled: only the volume faces turned toward the viewer show.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        for (MeshModel* caster : casters)
            caster->drawShadowVolume(light, false);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    if (KeyState[KEY_SILHOUETTES] || KeyState[KEY_SILHOUETTES_THROUGH]) {
        glColor3f(1.0f, 1.0f, 1.0f);
        if (KeyState[KEY_SILHOUETTES_THROUGH])
            glDisable(GL_DEPTH_TEST);
        for (MeshModel* caster : casters)
            caster->drawSilhouette();
        // Runs for O alone too, where it changes nothing; after I, the normals would otherwise
        // show through everything.
        glEnable(GL_DEPTH_TEST);
    }
    if (KeyState[KEY_NORMALS]) {
        glColor3f(1.0f, 1.0f, 1.0f);
        for (MeshModel* caster : casters)
            caster->drawNormals(NORMAL_LENGTH);
    }
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
