// Drawing a model's triangles, and its vertex normals for the debug view.
//
// The shaded drawing sends each object in one call, straight from its own
// arrays (positions, normals, texture coordinates, faces as indices). What
// it leaves behind is what a vertex-at-a-time drawing leaves: per object the
// same texture switch, binding and colour (a colour that immediate mode
// would send with every vertex is the same for all of them, so it is set
// once), and after it the normal and coordinate of its last corner as GL's
// current ones, which a later vertex without its own takes. The one object
// drawn a vertex at a time is one with too few texture coordinates: its
// vertices past them take the last coordinate sent, as they always have.
//
// The positions alone go out in one call for the whole model from the
// arrays made at load, for the passes that write no colour; texturing,
// lighting, depth, stencil and blending are the caller's in both modes.
#include <GL/gl.h>

#include "image/texture.h"
#include "mesh/mesh_model.h"

namespace {

// The client arrays a drawing has switched on, all off again at its end.
class ClientArrays {
public:
    ~ClientArrays()
    {
        set(GL_VERTEX_ARRAY, false, vertices);
        set(GL_NORMAL_ARRAY, false, normals);
        set(GL_TEXTURE_COORD_ARRAY, false, texCoords);
    }
    void use(bool withNormals, bool withTexCoords)
    {
        set(GL_VERTEX_ARRAY, true, vertices);
        set(GL_NORMAL_ARRAY, withNormals, normals);
        set(GL_TEXTURE_COORD_ARRAY, withTexCoords, texCoords);
    }

private:
    static void set(GLenum array, bool on, bool& state)
    {
        if (on == state)
            return;
        if (on)
            glEnableClientState(array);
        else
            glDisableClientState(array);
        state = on;
    }
    bool vertices = false;
    bool normals = false;
    bool texCoords = false;
};

void drawVertexAtATime(const MeshObject& object, const TexCoord* texCoords, const std::uint8_t* color)
{
    const Vector3* vertices = object.vertices;
    const Vector3* normals = object.normals;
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

}  // namespace

// An object marked textured whose last group named no known material has no
// texture to bind: it draws as an untextured object.
bool MeshModel::drawsTextured(const MeshObject& object) const
{
    const std::int32_t material = object.materialIndex;
    return object.textured && textures && material >= 0 && static_cast<std::size_t>(material) < materials.size();
}

// The material colour an untextured object's vertices carry, or null (white).
const std::uint8_t* MeshModel::colorOf(const MeshObject& object) const
{
    const std::int32_t material = object.materialIndex;
    const bool knownMaterial = material >= 0 && static_cast<std::size_t>(material) < materials.size();
    return !drawsTextured(object) && knownMaterial ? materials[material].color : nullptr;
}

void MeshModel::draw(int mode)
{
    if (mode == DRAW_POSITIONS && points && corners.ready()) {
        ClientArrays arrays;
        arrays.use(false, false);
        glVertexPointer(4, GL_FLOAT, 0, points);
        corners.draw(0, corners.count);
        leaveCurrentAttributes();
        return;
    }

    ClientArrays arrays;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const MeshObject& object = objects[i];
        const bool textured = drawsTextured(object);
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            glColor3ub(255, 255, 255);
            glBindTexture(GL_TEXTURE_2D, textures[object.materialIndex].glName);
        } else {
            glDisable(GL_TEXTURE_2D);
            glColor3ub(255, 255, 255);
        }
        if (!object.vertices || !object.faces || object.faceCount == 0)
            continue;
        const std::uint8_t* color = colorOf(object);
        const TexCoord* texCoords = textured ? object.texCoords : nullptr;
        if (texCoords && shortTexCoords[i]) {
            drawVertexAtATime(object, texCoords, color);
            continue;
        }

        if (color)
            glColor3ub(color[0], color[1], color[2]);
        arrays.use(object.normals != nullptr, texCoords != nullptr);
        glVertexPointer(3, GL_FLOAT, 0, object.vertices);
        if (object.normals)
            glNormalPointer(GL_FLOAT, 0, object.normals);
        if (texCoords)
            glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * object.faceCount), GL_UNSIGNED_SHORT, object.faces);

        const std::uint16_t last = object.faces[object.faceCount - 1].index[2];
        if (object.normals)
            glNormal3fv(&object.normals[last].x);
        if (texCoords)
            glTexCoord2fv(&texCoords[last].u);
    }
}

// The colour, normal and texture coordinate that the shaded drawing leaves
// current: the last object's colour, and the normal and coordinate last sent.
void MeshModel::leaveCurrentAttributes() const
{
    if (objects.empty())
        return;
    const MeshObject& lastObject = objects.back();
    const std::uint8_t* color = lastObject.vertices && lastObject.faces && lastObject.faceCount
                                    ? colorOf(lastObject)
                                    : nullptr;
    if (color)
        glColor3ub(color[0], color[1], color[2]);
    else
        glColor3ub(255, 255, 255);

    bool normalFound = false;
    bool texCoordFound = false;
    for (std::size_t i = objects.size(); i-- > 0 && !(normalFound && texCoordFound);) {
        const MeshObject& object = objects[i];
        if (!object.vertices || !object.faces || object.faceCount == 0)
            continue;
        if (!normalFound && object.normals) {
            glNormal3fv(&object.normals[object.faces[object.faceCount - 1].index[2]].x);
            normalFound = true;
        }
        if (texCoordFound || !object.texCoords || !drawsTextured(object))
            continue;
        for (std::uint32_t corner = 3 * object.faceCount; corner-- > 0;) {
            const std::uint16_t e = object.faces[corner / 3].index[corner % 3];
            if (e < object.texCoordCount) {
                glTexCoord2fv(&object.texCoords[e].u);
                texCoordFound = true;
                break;
            }
        }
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
