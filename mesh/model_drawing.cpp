// Drawing a model's triangles, and its vertex normals for the debug view.
// Both send straight from the model's arrays in immediate mode and touch only
// the state named here: lighting, depth, stencil and blending are the scene's.
#include <GL/gl.h>

#include "image/texture.h"
#include "mesh/mesh_model.h"

// Every mode draws as mode 1, the only one the scene uses.
void MeshModel::draw(int /*mode*/)
{
    for (const MeshObject& object : objects) {
        const std::int32_t material = object.materialIndex;
        const bool knownMaterial = material >= 0 && static_cast<std::size_t>(material) < materials.size();
        // An object marked textured whose last group named no known material
        // has no texture to bind: it draws as an untextured object.
        const bool textured = object.textured && knownMaterial && textures;
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            glColor3ub(255, 255, 255);
            glBindTexture(GL_TEXTURE_2D, textures[material].glName);
        } else {
            glDisable(GL_TEXTURE_2D);
            glColor3ub(255, 255, 255);
        }
        const std::uint8_t* color = !textured && knownMaterial ? materials[material].color : nullptr;
        const Vector3* vertices = object.vertices;
        const Vector3* normals = object.normals;
        // Coordinates go out only for the vertices that have them.
        const TexCoord* texCoords = textured ? object.texCoords : nullptr;

        glBegin(GL_TRIANGLES);
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            for (int k = 0; k < 3; ++k) {
                std::uint16_t e = object.faces[f].index[k];
                if (normals)
                    glNormal3f(normals[e].x, normals[e].y, normals[e].z);
                if (texCoords && e < object.texCoordCount)
                    glTexCoord2f(texCoords[e].u, texCoords[e].v);
                else if (color)
                    glColor3ub(color[0], color[1], color[2]);
                glVertex3f(vertices[e].x, vertices[e].y, vertices[e].z);
            }
        }
        glEnd();
    }
}

void MeshModel::drawNormals(float length)
{
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_TEXTURE_2D);
    glColor3ub(255, 255, 0);
    glDisable(GL_LIGHTING);
    for (const MeshObject& object : objects) {
        glBegin(GL_LINES);
        if (object.normals) {
            for (std::uint32_t v = 0; v < object.vertexCount; ++v) {
                const Vector3& p = object.vertices[v];
                const Vector3& n = object.normals[v];
                glVertex3f(p.x, p.y, p.z);
                glVertex3f(p.x + length * n.x, p.y + length * n.y, p.z + length * n.z);
            }
        }
        glEnd();
    }
    // The current colour is not among the saved groups.
    glColor3ub(255, 255, 255);
    glPopAttrib();
}
