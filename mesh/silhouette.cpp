// Which faces of a shadow caster face the light, and the edges between the
// lit faces and the others: the silhouette the shadow volume grows from.
//
// These run whenever the light has moved, over every face of every caster,
// so they read each face record once in order and reuse the silhouette
// lists' storage: after the first light, a list allocates only when the
// silhouette grows past its largest size so far.
#include <GL/gl.h>

#include "mesh/mesh_model.h"

void MeshModel::updateLightFacing(const Vector3& light)
{
    if (!castsShadow)
        return;
    for (MeshObject& object : objects) {
        ShadowFace* face = object.shadowFaces;
        if (!face)
            continue;
        for (ShadowFace* end = face + object.faceCount; face != end; ++face) {
            const float* p = face->plane;
            // Strict: a light in the face's plane, a degenerate face and a
            // result that is not a number all leave the face unlit.
            face->facesLight = p[0] * light.x + p[1] * light.y + p[2] * light.z + p[3] > 0.0f;
        }
    }
}

void MeshModel::buildSilhouette()
{
    if (!castsShadow)
        return;
    for (MeshObject& object : objects) {
        object.silhouette.clear();
        const ShadowFace* shadow = object.shadowFaces;
        if (!shadow)
            continue;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const ShadowFace& face = shadow[f];
            if (!face.facesLight)
                continue;
            const std::uint16_t* corner = object.faces[f].index;
            for (int k = 0; k < 3; ++k) {
                std::int32_t n = face.neighbor[k];
                if (n < 0 || !shadow[n].facesLight)
                    object.silhouette.push_back({corner[k], corner[k == 2 ? 0 : k + 1]});
            }
        }
    }
}

// Works from the light-facing flags and neighbours themselves, not from the
// silhouette lists, so it shows the newest light even before buildSilhouette.
void MeshModel::drawSilhouette()
{
    if (!castsShadow)
        return;
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_LINES);
    for (const MeshObject& object : objects) {
        const ShadowFace* shadow = object.shadowFaces;
        if (!shadow)
            continue;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            if (!shadow[f].facesLight)
                continue;
            const std::uint16_t* corner = object.faces[f].index;
            for (int k = 0; k < 3; ++k) {
                std::int32_t n = shadow[f].neighbor[k];
                if (n >= 0 && shadow[n].facesLight)
                    continue;
                const Vector3& to = object.vertices[corner[k]];
                const Vector3& from = object.vertices[corner[k == 2 ? 0 : k + 1]];
                glVertex3f(from.x, from.y, from.z);
                glVertex3f(to.x, to.y, to.z);
            }
        }
    }
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
}
