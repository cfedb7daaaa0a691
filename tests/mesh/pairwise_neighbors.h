// The neighbour rule as it is stated, face pair by face pair: for each face a
// in order and each of its edges still without a neighbour, every later face
// b with an edge of the same two vertex indices (either direction) is taken,
// and takes a in return. Quadratic in the faces: the yardstick that the
// model's own adjacency is compared with in the tests and timed against in
// the benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mesh/mesh_model.h"

std::vector<std::array<std::int32_t, 3>> pairwiseNeighbors(const MeshObject& object);
