// Vertex normals (the area-weighted mean of the normals of the faces around
// a vertex) and, in a shadow caster, the plane of every face.
//
// Each vertex's sum is built by one pass over the faces in index order that
// adds a face's normal to each of its distinct corners. A vertex therefore
// receives the same additions in the same order as a search of all faces per
// vertex would make, so the floats agree to the bit, at linear cost.
#include "mesh/mesh_model.h"

#include <cmath>
#include <new>

namespace {

Vector3 faceNormal(const Vector3& v0, const Vector3& v1, const Vector3& v2)
{
    float px = v1.x - v0.x, py = v1.y - v0.y, pz = v1.z - v0.z;
    float qx = v2.x - v0.x, qy = v2.y - v0.y, qz = v2.z - v0.z;
    return {py * qz - pz * qy, pz * qx - px * qz, px * qy - py * qx};
}

void setPlane(ShadowFace& face, const Vector3& n, const Vector3& v0)
{
    float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    float a = 0.0f, b = 0.0f, c = 0.0f;
    if (length != 0.0f) {
        a = n.x / length;
        b = n.y / length;
        c = n.z / length;
    }
    face.plane[0] = a;
    face.plane[1] = b;
    face.plane[2] = c;
    face.plane[3] = -(a * v0.x + b * v0.y + c * v0.z);
}

void add(Vector3& sum, const Vector3& n)
{
    sum.x += n.x;
    sum.y += n.y;
    sum.z += n.z;
}

}  // namespace

void MeshModel::computeNormals()
{
    for (MeshObject& object : objects) {
        if (object.vertexCount == 0) {
            // No vertices means no faces either (the reader checks every index).
            continue;
        }
        Vector3* normals = new (std::nothrow) Vector3[object.vertexCount];
        std::uint32_t* users = new (std::nothrow) std::uint32_t[object.vertexCount]();
        if (!normals || !users) {
            delete[] normals;
            delete[] users;
            return;
        }
        const Vector3* vertices = object.vertices;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const std::uint16_t* corner = object.faces[f].index;
            const Vector3& v0 = vertices[corner[0]];
            Vector3 n = faceNormal(v0, vertices[corner[1]], vertices[corner[2]]);
            if (castsShadow && object.shadowFaces)
                setPlane(object.shadowFaces[f], n, v0);
            add(normals[corner[0]], n);
            ++users[corner[0]];
            if (corner[1] != corner[0]) {
                add(normals[corner[1]], n);
                ++users[corner[1]];
            }
            if (corner[2] != corner[0] && corner[2] != corner[1]) {
                add(normals[corner[2]], n);
                ++users[corner[2]];
            }
        }
        for (std::uint32_t v = 0; v < object.vertexCount; ++v) {
            Vector3& normal = normals[v];
            if (users[v] == 0)
                continue;  // (0, 0, 0): no face uses the vertex
            float share = 1.0f / static_cast<float>(users[v]);
            normal.x *= share;
            normal.y *= share;
            normal.z *= share;
            normal.normalize();
        }
        delete[] users;
        object.normals = normals;
    }
}
