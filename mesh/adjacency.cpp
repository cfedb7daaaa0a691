// The neighbour face across every edge of a shadow caster.
//
// The rule is the simple pairwise search: for each face a in order, for each
// of its edges whose entry is still -1, every later face b with an edge of
// the same two vertex indices (either direction) becomes a's neighbour across
// it (the last such b wins) and gets a as its own entry for that edge. Edges
// match by index, never by position.
//
// Call the edges with the same two indices a group. Following the search
// through a group shows what it leaves behind:
//   - the first face of the group (lowest index) is the only one whose edges
//     are searched: it writes itself into every edge of every later face of
//     the group, and those edges are then skipped;
//   - its own edges in the group end with the group's last face, or -1 when
//     the group has no other face;
//   - every edge of every other face of the group ends with the first face.
// For the usual closed mesh (two faces per edge) this is the symmetric
// pairing; where three or more faces share an edge it is exactly what the
// overwrites of the search produce.
//
// So it is enough to know, per group, its first and its last face. The edges
// are bucketed by their lower vertex index with a stable counting sort (which
// keeps face order within a bucket), and inside a bucket the groups are told
// apart by the higher index through a table stamped with the bucket. That is
// linear in faces plus vertices, with results identical to the search.
#include "mesh/mesh_model.h"

#include <algorithm>
#include <new>

#include "state/scene_failed.h"

namespace {

struct EdgeKey {
    std::uint32_t low;
    std::uint32_t high;
};

EdgeKey edgeKey(const MeshFace& face, int k)
{
    std::uint32_t a = face.index[k];
    std::uint32_t b = face.index[k == 2 ? 0 : k + 1];
    return a < b ? EdgeKey{a, b} : EdgeKey{b, a};
}

// Working arrays sized for the largest object, made once per model.
struct AdjacencyWork {
    std::uint32_t* bucketStart = nullptr;  // vertices + 1 entries
    std::uint32_t* order = nullptr;        // edge slots (3 per face) sorted by lower index
    std::uint32_t* stamp = nullptr;        // per higher index: bucket + 1 that last used it
    std::uint32_t* firstFace = nullptr;    // per higher index: first face of the group
    std::uint32_t* lastFace = nullptr;     // per higher index: last face of the group
    std::uint32_t* members = nullptr;      // per higher index: edges in the group
    std::int32_t* turn = nullptr;          // per higher index: edges run low to high, less those run back

    ~AdjacencyWork()
    {
        delete[] bucketStart;
        delete[] order;
        delete[] stamp;
        delete[] firstFace;
        delete[] lastFace;
        delete[] members;
        delete[] turn;
    }

    bool make(std::uint32_t vertices, std::uint32_t slots)
    {
        bucketStart = new (std::nothrow) std::uint32_t[vertices + 1];
        order = new (std::nothrow) std::uint32_t[slots];
        stamp = new (std::nothrow) std::uint32_t[vertices];
        firstFace = new (std::nothrow) std::uint32_t[vertices];
        lastFace = new (std::nothrow) std::uint32_t[vertices];
        members = new (std::nothrow) std::uint32_t[vertices];
        turn = new (std::nothrow) std::int32_t[vertices];
        return bucketStart && order && stamp && firstFace && lastFace && members && turn;
    }
};

// Links the object's faces, and says whether it is closed and consistently
// wound: every edge shared by exactly two faces, which run it in opposite
// directions.
bool linkObject(const MeshObject& object, AdjacencyWork& work)
{
    const MeshFace* faces = object.faces;
    ShadowFace* shadow = object.shadowFaces;
    const std::uint32_t slots = object.faceCount * 3;
    std::uint32_t vertices = 0;
    for (std::uint32_t f = 0; f < object.faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            vertices = std::max<std::uint32_t>(vertices, faces[f].index[k] + 1u);

    std::uint32_t* start = work.bucketStart;
    std::fill(start, start + vertices + 1, 0u);
    for (std::uint32_t f = 0; f < object.faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            ++start[edgeKey(faces[f], k).low + 1];
    for (std::uint32_t v = 0; v < vertices; ++v)
        start[v + 1] += start[v];
    // start[v] now runs ahead as the fill position and ends at the bucket's end.
    for (std::uint32_t slot = 0; slot < slots; ++slot)
        work.order[start[edgeKey(faces[slot / 3], static_cast<int>(slot % 3)).low]++] = slot;

    std::fill(work.stamp, work.stamp + vertices, 0u);
    bool closed = true;
    std::uint32_t begin = 0;
    for (std::uint32_t low = 0; low < vertices; ++low) {
        const std::uint32_t end = start[low];
        const std::uint32_t mark = low + 1;
        for (std::uint32_t i = begin; i < end; ++i) {
            std::uint32_t slot = work.order[i];
            std::uint32_t face = slot / 3;
            std::uint32_t high = edgeKey(faces[face], static_cast<int>(slot % 3)).high;
            if (work.stamp[high] != mark) {
                work.stamp[high] = mark;
                work.firstFace[high] = face;
                work.members[high] = 0;
                work.turn[high] = 0;
            }
            work.lastFace[high] = face;
            ++work.members[high];
            work.turn[high] += faces[face].index[slot % 3] == low ? 1 : -1;
        }
        for (std::uint32_t i = begin; i < end; ++i) {
            std::uint32_t slot = work.order[i];
            std::uint32_t face = slot / 3;
            std::uint32_t high = edgeKey(faces[face], static_cast<int>(slot % 3)).high;
            std::uint32_t first = work.firstFace[high];
            std::uint32_t last = work.lastFace[high];
            std::int32_t neighbor = -1;
            if (face != first)
                neighbor = static_cast<std::int32_t>(first);
            else if (last != face)
                neighbor = static_cast<std::int32_t>(last);
            shadow[face].neighbor[slot % 3] = neighbor;
            closed = closed && high != low && work.members[high] == 2 && work.turn[high] == 0 && first != last;
        }
        begin = end;
    }
    return closed;
}

}  // namespace

void MeshModel::buildAdjacency()
{
    closedObjects.assign(objects.size(), false);
    std::uint32_t mostFaces = 0;
    for (MeshObject& object : objects) {
        if (!object.shadowFaces)
            continue;
        for (std::uint32_t f = 0; f < object.faceCount; ++f)
            object.shadowFaces[f].neighbor[0] = object.shadowFaces[f].neighbor[1] =
                object.shadowFaces[f].neighbor[2] = -1;
        mostFaces = std::max(mostFaces, object.faceCount);
    }
    if (mostFaces == 0) {
        copyNeighbors();
        return;
    }

    // Vertex indices are 16-bit, so the tables never need more than 65536 entries.
    AdjacencyWork work;
    if (!work.make(65536, mostFaces * 3)) {
        sceneFailed = true;
        copyNeighbors();
        return;
    }
    for (std::size_t o = 0; o < objects.size(); ++o)
        if (objects[o].shadowFaces && objects[o].faces)
            closedObjects[o] = linkObject(objects[o], work);
    copyNeighbors();
}

void MeshModel::copyNeighbors()
{
    if (!neighbors)
        return;
    std::uint16_t* copy = neighbors;
    for (const MeshObject& object : objects) {
        if (!object.shadowFaces)
            continue;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            for (int k = 0; k < 3; ++k) {
                std::int32_t n = object.shadowFaces[f].neighbor[k];
                *copy++ = static_cast<std::uint16_t>(n < 0 ? object.faceCount : static_cast<std::uint32_t>(n));
            }
        }
    }
}
