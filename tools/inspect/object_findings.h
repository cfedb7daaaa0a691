// What the inspector tells of one mesh object beyond the reader's counts:
// where it lies, which materials its face groups name and whether the
// reader finds them, and notes on what the program draws differently from
// the program that made the file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "camera/vector3.h"
#include "mesh/mesh_model.h"
#include "tools/inspect/model_chunk_facts.h"

// The box around vertices, leaving out any whose coordinates are not finite.
struct Bounds {
    bool empty = true;
    Vector3 min;
    Vector3 max;
    std::size_t notFinite = 0;

    void add(const Vector3& point);
    void add(const Bounds& other);
    // {"min": [x, y, z], "max": [x, y, z]}, or null for no vertex.
    std::string json() const;
};

Bounds objectBounds(const MeshObject& object);

// [{"material": name, "faces": n, "found": bool, "materialIndex": i or null}]
// in file order; the lookup is the reader's, against the materials that
// come before the object.
std::string faceGroupsJson(const ObjectFacts& facts, const MeshModel& model);

struct EdgeCounts {
    bool known = false;     // the neighbours were found (not in a damaged file)
    std::size_t open = 0;   // face edges with no face across them
    std::size_t crowded = 0;  // edges of three or more faces
};

std::vector<std::string> objectNotes(const MeshObject& object, const ObjectFacts* facts, const MeshModel& model,
                                     std::size_t keyframerNodes, const EdgeCounts& edges, const Bounds& bounds);
