// The arrays a model is drawn from that its records do not already hold:
// all objects' positions in one array, with w, and all faces' corners into
// it, so that a pass that needs positions alone draws the whole model in one
// call; and for a caster, room behind the positions for the vertices at
// infinity and an index array for the whole shadow volume, so that the
// volume is sent in one call too. Everything is allocated here, once; the
// volume is written again only when the light or the silhouette changes
// (shadow_volume.cpp). The shaded drawing needs nothing of this: the
// records' own vertex, normal, coordinate and face arrays are laid out as GL
// reads them.
#include <GL/gl.h>

#include <new>

#include "mesh/mesh_model.h"
#include "state/scene_failed.h"

static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(TexCoord) == 2 * sizeof(float) &&
                  sizeof(MeshFace) == 3 * sizeof(std::uint16_t),
              "the records are read by GL as packed arrays");

namespace {

// Three edges of every face are the most a silhouette can have, each two
// triangles; and one cap triangle per face.
constexpr std::size_t VOLUME_INDICES_PER_FACE = 3 * 6 + 3;
constexpr std::size_t NARROW_LIMIT = 65536;

template <typename Index>
void writeCorners(const std::vector<MeshObject>& objects, Index* out)
{
    std::uint32_t base = 0;
    for (const MeshObject& object : objects) {
        if (!object.vertices)
            continue;
        if (object.faces) {
            for (std::uint32_t f = 0; f < object.faceCount; ++f)
                for (int k = 0; k < 3; ++k)
                    *out++ = static_cast<Index>(base + object.faces[f].index[k]);
        }
        base += object.vertexCount;
    }
}

}  // namespace

MeshModel::IndexArray::~IndexArray()
{
    delete[] narrow;
    delete[] wide;
}

bool MeshModel::IndexArray::allocate(std::size_t capacity, bool wideIndices)
{
    if (wideIndices)
        wide = new (std::nothrow) std::uint32_t[capacity ? capacity : 1];
    else
        narrow = new (std::nothrow) std::uint16_t[capacity ? capacity : 1];
    this->capacity = ready() ? capacity : 0;
    return ready();
}

void MeshModel::IndexArray::draw(std::size_t first, std::size_t indices) const
{
    if (indices == 0)
        return;
    if (wide)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_INT, wide + first);
    else if (narrow)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_SHORT, narrow + first);
}

void MeshModel::prepareDrawing()
{
    std::size_t vertexTotal = 0;
    std::size_t cornerTotal = 0;
    std::size_t shadowFaceTotal = 0;
    shortTexCoords.assign(objects.size(), false);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const MeshObject& object = objects[i];
        if (!object.vertices)
            continue;
        vertexTotal += object.vertexCount;
        if (!object.faces)
            continue;
        cornerTotal += 3 * static_cast<std::size_t>(object.faceCount);
        if (object.shadowFaces)
            shadowFaceTotal += object.faceCount;
        if (object.texCoords) {
            for (std::uint32_t f = 0; f < object.faceCount && !shortTexCoords[i]; ++f)
                for (int k = 0; k < 3; ++k)
                    if (object.faces[f].index[k] >= object.texCoordCount)
                        shortTexCoords[i] = true;
        }
    }

    const std::size_t halves = castsShadow ? 2 : 1;
    if (halves * vertexTotal > 0xFFFFFFFFu) {
        sceneFailed = true;
        return;
    }
    pointCount = static_cast<std::uint32_t>(vertexTotal);
    const bool wideIndices = halves * vertexTotal > NARROW_LIMIT;
    points = new (std::nothrow) float[4 * halves * vertexTotal + 4];
    if (!points || !corners.allocate(cornerTotal, wideIndices) ||
        (castsShadow && !volume.allocate(VOLUME_INDICES_PER_FACE * shadowFaceTotal, wideIndices))) {
        sceneFailed = true;
        return;
    }

    float* point = points;
    for (const MeshObject& object : objects) {
        if (!object.vertices)
            continue;
        for (std::uint32_t v = 0; v < object.vertexCount; ++v, point += 4) {
            point[0] = object.vertices[v].x;
            point[1] = object.vertices[v].y;
            point[2] = object.vertices[v].z;
            point[3] = 1.0f;
        }
    }
    if (wideIndices)
        writeCorners(objects, corners.wide);
    else
        writeCorners(objects, corners.narrow);
    corners.count = cornerTotal;
    if (castsShadow)
        findVolumePieces();
}
