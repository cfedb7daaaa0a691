// The reader's table from material names to the first material of each name,
// kept as the materials are appended, so that a face group finds its
// material without comparing its name with every material read so far.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh_model.h"

class MaterialNames {
public:
    MaterialNames() = default;
    ~MaterialNames();
    MaterialNames(const MaterialNames&) = delete;
    MaterialNames& operator=(const MaterialNames&) = delete;

    // Makes room for one more name beforehand, so that `add` cannot fail;
    // false when the memory is refused.
    bool reserveOne();
    // Enters materials[index] (the last one appended) unless an earlier
    // material has its name; after a true `reserveOne`.
    void add(const std::vector<MeshMaterial>& materials, std::uint32_t index);
    // The first material named `name`, byte for byte; -1 when none is.
    std::int32_t find(const std::vector<MeshMaterial>& materials, const char* name) const;

private:
    // A crit-bit tree: each inner node parts the names below it by one bit,
    // at byte `byte` (bytes past a name's end count as 0) under the mask
    // ~otherBits. A child with LEAF set is a material index, else a node.
    // Every step of a walk tests a later bit, so a walk takes at most one
    // step per bit of the longest name however the names were chosen, and
    // each name costs one node.
    static constexpr std::uint32_t LEAF = 0x80000000u;
    struct Node {
        std::uint32_t child[2];
        std::uint16_t byte;
        std::uint8_t otherBits;
    };

    std::uint32_t closest(const char* name, std::size_t length) const;

    Node* nodes = nullptr;
    std::uint32_t nodeCount = 0;
    std::uint32_t nodeCapacity = 0;
    std::uint32_t root = 0;
    bool empty = true;
};
