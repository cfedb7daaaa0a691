/*
 * Builds a 3DS file in memory in two stages: small builders nest FileChunk values into a tree, and
 * bytes() then walks the tree from the root and joins headers, data and sub-chunks into one
 * string. Counts come from the sizes of the vectors passed in, and lengths are worked out during
 * that walk, so a caller may still change a chunk's data, children or length after it is built.
 * The cube and torus functions stand apart: they make vertices and faces that can be passed to
 * vertexList and faceList. Nothing is checked here, which lets callers describe damaged files.
 */
#include "tests/mesh/model_file.h"

#include <cmath>
#include <cstring>

std::string FileChunk::bytes() const
{
    std::string body = data;
    for (const FileChunk& child : children)
        body += child.bytes();
    // The length counts the 6-byte header, the data and the sub-chunks: a version chunk with 4
    // data bytes gives 10. An override changes this field alone, so the parent still counts the
    // bytes really written.
    std::uint32_t size = length ? *length : static_cast<std::uint32_t>(6 + body.size());
    return u16(id) + u32(size) + body;
}

std::string u16(std::uint32_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string u32(std::uint32_t value)
{
    return u16(value & 0xFFFF) + u16(value >> 16);
}

std::string f32(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return u32(bits);
}

std::string text(const std::string& value)
{
    // Appending "" would add nothing, so the NUL is added as a string of one character.
    return value + std::string(1, '\0');
}

FileChunk chunk(std::uint16_t id, std::string data, std::vector<FileChunk> children)
{
    FileChunk made;
    made.id = id;
    made.data = std::move(data);
    made.children = std::move(children);
    return made;
}

FileChunk versionChunk(std::uint32_t version)
{
    return chunk(0x0002, u32(version));
}

FileChunk materialChunk(const std::string& name, std::array<std::uint8_t, 3> color, const std::string& textureFile)
{
    std::string rgb(color.begin(), color.end());
    std::vector<FileChunk> parts = {chunk(0xA000, text(name)), chunk(0xA020, {}, {chunk(0x0011, rgb)})};
    if (!textureFile.empty())
        parts.push_back(chunk(0xA200, {}, {chunk(0xA300, text(textureFile))}));
    return chunk(0xAFFF, {}, std::move(parts));
}

FileChunk vertexList(const std::vector<Vector3>& vertices)
{
    std::string data = u16(static_cast<std::uint32_t>(vertices.size()));
    for (const Vector3& v : vertices)
        data += f32(v.x) + f32(v.y) + f32(v.z);
    return chunk(0x4110, data);
}

FileChunk faceList(const std::vector<Triangle>& faces, std::vector<FileChunk> groups)
{
    // The count keeps its low 16 bits, so above 65,535 faces it no longer matches the list.
    std::string data = u16(static_cast<std::uint32_t>(faces.size()));
    for (const Triangle& face : faces)
        data += u16(face[0]) + u16(face[1]) + u16(face[2]) + u16(0);
    return chunk(0x4120, data, std::move(groups));
}

FileChunk faceGroup(const std::string& material, const std::vector<std::uint16_t>& faces)
{
    std::string data = text(material) + u16(static_cast<std::uint32_t>(faces.size()));
    for (std::uint16_t face : faces)
        data += u16(face);
    return chunk(0x4130, data);
}

FileChunk texCoordList(const std::vector<std::array<float, 2>>& coords)
{
    std::string data = u16(static_cast<std::uint32_t>(coords.size()));
    for (const auto& uv : coords)
        data += f32(uv[0]) + f32(uv[1]);
    return chunk(0x4140, data);
}

FileChunk meshObject(const std::string& name, std::vector<FileChunk> meshLists)
{
    return chunk(0x4000, text(name), {chunk(0x4100, {}, std::move(meshLists))});
}

std::string modelFile(std::vector<FileChunk> entries)
{
    return chunk(0x4D4D, {}, {versionChunk(3), chunk(0x3D3D, {}, std::move(entries))}).bytes();
}

std::vector<Vector3> cubeVertices(Vector3 c, float h)
{
    std::vector<Vector3> vertices;
    // Vertex 5 is binary 101, so it lies at +h in x, -h in y and +h in z; cubeFaces relies on this
    // order.
    for (int i = 0; i < 8; ++i)
        vertices.push_back({c.x + (i & 1 ? h : -h), c.y + (i & 2 ? h : -h), c.z + (i & 4 ? h : -h)});
    return vertices;
}

std::vector<Triangle> cubeFaces()
{
    // Vertex i has x from bit 0, y from bit 1, z from bit 2.
    return {
        {0, 2, 3}, {0, 3, 1},  // -z
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 4, 6}, {0, 6, 2},  // -x
        {1, 3, 7}, {1, 7, 5},  // +x
        {0, 1, 5}, {0, 5, 4},  // -y
        {2, 6, 7}, {2, 7, 3},  // +y
    };
}

void torus(Vector3 c, float radius, float tube, int rings, int sides, std::vector<Vector3>& vertices,
           std::vector<Triangle>& faces)
{
    const float pi = 3.14159265f;
    // Faces must count from the vertices already in the list, so several shapes can share it;
    // indices past 65,535 would wrap.
    std::uint16_t base = static_cast<std::uint16_t>(vertices.size());
    for (int i = 0; i < rings; ++i) {
        float u = 2 * pi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j < sides; ++j) {
            float v = 2 * pi * static_cast<float>(j) / static_cast<float>(sides);
            float r = radius + tube * std::cos(v);
            vertices.push_back({c.x + r * std::cos(u), c.y + tube * std::sin(v), c.z - r * std::sin(u)});
        }
    }
    auto at = [&](int i, int j) {
        // With 4 rings and 3 sides, at(4, 3) wraps to at(0, 0), which closes the torus without
        // repeated vertices.
        return static_cast<std::uint16_t>(base + (i % rings) * sides + (j % sides));
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
}
