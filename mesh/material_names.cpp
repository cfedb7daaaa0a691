#include "mesh/material_names.h"

#include <cstring>
#include <new>

namespace {

unsigned byteAt(const char* name, std::size_t length, std::size_t at)
{
    return at < length ? static_cast<unsigned char>(name[at]) : 0u;
}

}  // namespace

MaterialNames::~MaterialNames()
{
    delete[] nodes;
}

bool MaterialNames::reserveOne()
{
    if (nodeCount < nodeCapacity)
        return true;
    const std::uint32_t capacity = nodeCapacity ? 2 * nodeCapacity : 16;
    Node* grown = new (std::nothrow) Node[capacity];
    if (!grown)
        return false;
    if (nodeCount)
        std::memcpy(grown, nodes, nodeCount * sizeof(Node));
    delete[] nodes;
    nodes = grown;
    nodeCapacity = capacity;
    return true;
}

// The leaf that a walk for `name` ends at: the only material that can have
// that name, or, when none has it, one that shares its longest prefix of bits
// with the names of the tree.
std::uint32_t MaterialNames::closest(const char* name, std::size_t length) const
{
    std::uint32_t at = root;
    while (!(at & LEAF)) {
        const Node& node = nodes[at];
        at = node.child[(1 + (node.otherBits | byteAt(name, length, node.byte))) >> 8];
    }
    return at & ~LEAF;
}

std::int32_t MaterialNames::find(const std::vector<MeshMaterial>& materials, const char* name) const
{
    if (empty)
        return -1;
    const std::uint32_t index = closest(name, std::strlen(name));
    return std::strcmp(materials[index].name, name) == 0 ? static_cast<std::int32_t>(index) : -1;
}

void MaterialNames::add(const std::vector<MeshMaterial>& materials, std::uint32_t index)
{
    const char* name = materials[index].name;
    if (empty) {
        root = index | LEAF;
        empty = false;
        return;
    }
    const std::size_t length = std::strlen(name);
    const char* near = materials[closest(name, length)].name;
    const std::size_t nearLength = std::strlen(near);

    // The first differing byte and its highest differing bit. Equal names
    // keep the earlier material.
    std::size_t byte = 0;
    while (byte <= length && byteAt(name, length, byte) == byteAt(near, nearLength, byte))
        ++byte;
    if (byte > length)
        return;
    unsigned differing = byteAt(name, length, byte) ^ byteAt(near, nearLength, byte);
    while (differing & (differing - 1))
        differing &= differing - 1;
    const auto otherBits = static_cast<std::uint8_t>(differing ^ 0xFFu);
    const unsigned nearSide = (1 + (otherBits | byteAt(near, nearLength, byte))) >> 8;

    // The new node goes above the first node on the name's path that tests a
    // later bit.
    std::uint32_t* link = &root;
    while (!(*link & LEAF)) {
        Node& node = nodes[*link];
        if (node.byte > byte || (node.byte == byte && node.otherBits > otherBits))
            break;
        link = &node.child[(1 + (node.otherBits | byteAt(name, length, node.byte))) >> 8];
    }
    Node& made = nodes[nodeCount];
    made.byte = static_cast<std::uint16_t>(byte);
    made.otherBits = otherBits;
    made.child[nearSide] = *link;
    made.child[1 - nearSide] = index | LEAF;
    *link = nodeCount++;
}
