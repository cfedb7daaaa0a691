// The shadow volume of a caster for a point light, emitted in immediate mode
// from the silhouette lists.
//
// Each silhouette edge becomes a quad (a four-vertex strip) from the edge to
// its image at infinity: the homogeneous point (V - L, 0), which lies in the
// direction away from the light. With caps, the lit faces close the volume
// near the caster and the unlit faces, sent to infinity, close it far away;
// z-fail counting needs both, z-pass needs neither. The vertex order makes
// every triangle of a closed, counter-clockwise caster run counter-clockwise
// seen from outside the volume, which the stencil passes rely on when they
// cull front or back faces. Points at infinity survive only a projection
// without a far plane; that projection is the scene's business, as is every
// other piece of GL state.
#include <GL/gl.h>

#include "mesh/mesh_model.h"

namespace {

void vertexAtInfinity(const Vector3& v, const Vector3& light)
{
    glVertex4f(v.x - light.x, v.y - light.y, v.z - light.z, 0.0f);
}

void vertex(const Vector3& v)
{
    glVertex3f(v.x, v.y, v.z);
}

}  // namespace

void MeshModel::drawShadowVolume(const Vector3& light, bool drawCaps)
{
    if (!castsShadow)
        return;
    for (const MeshObject& object : objects) {
        const Vector3* vertices = object.vertices;
        for (const SilhouetteEdge& edge : object.silhouette) {
            const Vector3& to = vertices[edge.to];
            const Vector3& from = vertices[edge.from];
            glBegin(GL_TRIANGLE_STRIP);
            vertexAtInfinity(to, light);
            vertex(to);
            vertexAtInfinity(from, light);
            vertex(from);
            glEnd();
        }
        if (!drawCaps || !object.shadowFaces)
            continue;
        glBegin(GL_TRIANGLES);
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const std::uint16_t* corner = object.faces[f].index;
            if (object.shadowFaces[f].facesLight) {
                for (int k = 0; k < 3; ++k)
                    vertex(vertices[corner[k]]);
            } else {
                for (int k = 0; k < 3; ++k)
                    vertexAtInfinity(vertices[corner[k]], light);
            }
        }
        glEnd();
    }
}
