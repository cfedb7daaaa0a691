// Writes small 3DS files for tests and benchmarks: chunks are built as a
// tree and turned into bytes, with the lengths worked out (or overridden, to
// make damaged files).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "camera/vector3.h"

struct FileChunk {
    std::uint16_t id = 0;
    std::string data;                     // the chunk's own bytes, before its sub-chunks
    std::vector<FileChunk> children;
    std::optional<std::uint32_t> length;  // the header's length; worked out when empty

    std::string bytes() const;
};

using Triangle = std::array<std::uint16_t, 3>;

// Little-endian fields.
std::string u16(std::uint32_t value);
std::string u32(std::uint32_t value);
std::string f32(float value);
std::string text(const std::string& value);  // with its NUL

FileChunk chunk(std::uint16_t id, std::string data = {}, std::vector<FileChunk> children = {});

FileChunk versionChunk(std::uint32_t version);
// A material: name, diffuse colour (as an 0x0011 sub-chunk), and an 0xA200
// texture map with its file name when `textureFile` is not empty.
FileChunk materialChunk(const std::string& name, std::array<std::uint8_t, 3> color = {0, 0, 0},
                        const std::string& textureFile = {});
FileChunk vertexList(const std::vector<Vector3>& vertices);
// Faces with flags 0, and the material groups (or other chunks) inside the list.
FileChunk faceList(const std::vector<Triangle>& faces, std::vector<FileChunk> groups = {});
FileChunk faceGroup(const std::string& material, const std::vector<std::uint16_t>& faces);
FileChunk texCoordList(const std::vector<std::array<float, 2>>& coords);
// A named object with a triangle mesh of the given lists.
FileChunk meshObject(const std::string& name, std::vector<FileChunk> meshLists);

// A whole file: the primary chunk with a version 3 chunk and an editor chunk
// that holds `entries` (materials and objects).
std::string modelFile(std::vector<FileChunk> entries);

// A closed, counter-clockwise (seen from outside) cube of 8 shared vertices
// and 12 faces, centred at `center` with half side `half`.
std::vector<Vector3> cubeVertices(Vector3 center, float half);
std::vector<Triangle> cubeFaces();

// A closed torus about the y axis: `rings` around the axis, `sides` around
// the tube; faces counter-clockwise seen from outside.
void torus(Vector3 center, float radius, float tube, int rings, int sides, std::vector<Vector3>& vertices,
           std::vector<Triangle>& faces);
