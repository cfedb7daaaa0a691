// What a 3DS file holds beyond the records the program's reader fills, for
// telling a user why a model draws other than in the program that made it:
// every face material group of each object (the reader keeps only the last
// one's material), each object's local matrix, and the keyframer's object
// nodes. Neither matrices nor keyframer data are applied by the program.
//
// Read by a walk of its own over the same chunk tree, which stops at the
// first chunk that does not fit its parent, as the reader stops there; in a
// file cut short, chunks that run past the end are cut at it, as the reader
// cuts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FaceGroupFacts {
    std::string material;     // the name it names, cut to 254 bytes as the reader cuts it
    std::uint32_t faces = 0;  // its face count; 0 when the chunk ends first
};

struct ObjectFacts {
    std::string name;                     // cut to 254 bytes, as the reader keeps it
    std::vector<FaceGroupFacts> groups;   // in file order
    std::size_t materialsBefore = 0;      // material chunks of the file before this object
    bool localMatrix = false;             // a local coordinate system (0x4160) is present
    float matrix[12] = {};                // its three axes, then its origin; zero where the chunk ends first
};

struct ModelFacts {
    std::vector<ObjectFacts> objects;                    // one per named object chunk, in file order
    std::map<std::string, std::size_t> keyframerNodes;  // object nodes of the keyframer, by the name they place
};

ModelFacts readModelFacts(const char* path);
