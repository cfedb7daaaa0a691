// The shadow volume of a caster for a point light, built from the
// silhouette lists into arrays made at load, and drawn whole in one call or
// piece by piece (volume_pieces.cpp).
//
// Each silhouette edge becomes a quad from the edge to its image at
// infinity: the homogeneous point (V - L, 0), which lies in the direction
// away from the light. The quad is the four-vertex strip (to at infinity,
// to, from at infinity, from) as the two triangles GL makes of it, in the
// same vertex order. With caps, the lit faces close the volume near the
// caster and the unlit faces, sent to infinity, close it far away; z-fail
// counting needs both, z-pass needs neither. The vertex order makes every
// triangle of a closed, counter-clockwise caster run counter-clockwise seen
// from outside the volume, which the stencil passes rely on when they cull
// front or back faces. Points at infinity survive only a projection without
// a far plane; that projection is the scene's business, as is every other
// piece of GL state.
//
// All sides come first in the index array and all caps after them, so a
// drawing without caps sends the front of it; within each, they go piece
// after piece, so that a piece can be drawn alone. The order in which the
// triangles reach the stencil changes no count: each adds or takes one,
// saturating alike at 0 and 255.
//
// The arrays are written when the light has moved (the scene builds the
// volume right after the silhouette) and otherwise kept: drawShadowVolume
// rebuilds them only when it is given another light or the flags or lists
// changed since, so it always draws what the lists and flags say.
#include <GL/gl.h>

#include "mesh/mesh_model.h"

void MeshModel::buildShadowVolume(const Vector3& light)
{
    if (!castsShadow || !points || !lightFacing || !volume.ready())
        return;
    float* far = points + 4 * static_cast<std::size_t>(pointCount);
    for (const MeshObject& object : objects) {
        if (!object.vertices)
            continue;
        for (std::uint32_t v = 0; v < object.vertexCount; ++v, far += 4) {
            far[0] = object.vertices[v].x - light.x;
            far[1] = object.vertices[v].y - light.y;
            far[2] = object.vertices[v].z - light.z;
            far[3] = 0.0f;
        }
    }
    // The caps take three indices per face of every caster object, always.
    std::size_t capIndices = 0;
    for (const VolumePiece& piece : pieces)
        capIndices += 3 * static_cast<std::size_t>(piece.faceCount);
    writeVolumePieces(light, volume.capacity - capIndices);
    volumeLight = light;
    volumeCurrent = true;
}

bool MeshModel::volumeFor(const Vector3& light)
{
    if (!castsShadow)
        return false;
    if (!volumeCurrent || volumeLight.x != light.x || volumeLight.y != light.y || volumeLight.z != light.z)
        buildShadowVolume(light);
    return volume.ready();
}

void MeshModel::drawShadowVolume(const Vector3& light, bool drawCaps)
{
    if (!volumeFor(light))
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, points);
    volume.draw(0, drawCaps ? volume.count : volumeSides);
    glDisableClientState(GL_VERTEX_ARRAY);
}
