// The committed models, as files and as the program reads them: each file is
// a well-formed tree of the chunks the reader knows; every face names real
// vertices, every object a known material and its texture one of the scene's
// images; every shadow caster is closed (each edge shared by exactly two
// faces, matched by vertex index as the silhouettes are), without degenerate
// faces, and wound counter-clockwise seen from outside.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>

#include "state/scene_failed.h"
#include "tests/scenegen/scene_models.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/scratch_directory.h"

namespace {

const std::set<std::string> SCENE_TEXTURES = {"paving.bmp", "stone.tga",  "plaster.bmp",
                                              "wood.tga",   "marble.jpg", "water.tga"};
constexpr float FLOOR = -2.0f;

// The chunk tree of a 3DS file, checked chunk by chunk: every container is
// filled exactly by its sub-chunks, every list exactly by its count, the
// material groups sit inside their face list, and no chunk is of a kind
// that neither the program's reader nor the usual 3DS tools expect here.
class ChunkTree {
public:
    explicit ChunkTree(const std::string& bytes) : bytes(bytes) {}

    // Gives the first fault found, or an empty string when the tree is well formed. The walk
    // alternates between chunk(), which checks one chunk, and children(), which steps through the
    // chunks inside it.
    std::string problem()
    {
        // The size test comes first, so the six header bytes exist before they are read: two for
        // the kind, then four for a length that counts the header too.
        if (bytes.size() < 6 || u16(0) != 0x4D4D || u32(2) != bytes.size())
            return "the primary chunk is not the whole file";
        // Parent 0 stands for having none; the table in chunk() allows it for 0x4D4D alone.
        chunk(0, bytes.size(), 0);
        return found;
    }

private:
    std::uint32_t u16(std::size_t at) const
    {
        // Little-endian: bytes 34 12 in hex give 0x1234. Without the casts a byte from 0x80 up
        // could be extended as a negative number and spoil the upper bits.
        return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
    }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }

    void fail(const std::string& what, std::size_t at)
    {
        // Only the first fault is kept, because later ones may merely follow from it.
        if (found.empty())
            found = what + " at byte " + std::to_string(at);
    }

    // Sub-chunks from `from` to `end`, which they must fill exactly.
    void children(std::size_t from, std::size_t end, std::uint32_t parent)
    {
        while (found.empty() && from < end) {
            // The length is read only once six bytes are known to remain, so one to five stray
            // bytes count as an overrun. A length below 6 could not hold its own header, and a
            // length of 0 would keep the loop from advancing.
            if (end - from < 6 || u32(from + 2) < 6 || u32(from + 2) > end - from)
                return fail("a chunk overruns its parent", from);
            chunk(from, from + u32(from + 2), parent);
            from += u32(from + 2);
        }
    }

    // The end of a NUL-terminated string from `from`, or `end` when it has none.
    std::size_t stringEnd(std::size_t from, std::size_t end) const
    {
        for (std::size_t i = from; i < end; ++i) {
            if (bytes[i] == '\0')
                return i + 1;
        }
        // A string whose NUL is the last byte already returns end, so a missing NUL needs a value
        // beyond it for the callers to tell the two apart.
        return end + 1;
    }

    // Expects at least six bytes between at and end, which problem() and children() have checked.
    // Each case tests the size before it reads the data.
    void chunk(std::size_t at, std::size_t end, std::uint32_t parent)
    {
        const std::uint32_t id = u16(at);
        const std::size_t data = at + 6, size = end - data;
        // Maps each known kind to the parents it may stand in. A new kind needs an entry here and
        // a case in the switch below, or it passes with its contents unchecked.
        static const std::map<std::uint32_t, std::set<std::uint32_t>> allowed = {
            {0x4D4D, {0}},
            {0x0002, {0x4D4D}},
            {0x3D3D, {0x4D4D}},
            {0x3D3E, {0x3D3D}},
            {0xAFFF, {0x3D3D}},
            {0xA000, {0xAFFF}},
            {0xA010, {0xAFFF}},
            {0xA020, {0xAFFF}},
            {0xA030, {0xAFFF}},
            {0x0011, {0xA010, 0xA020, 0xA030}},
            {0xA200, {0xAFFF}},
            {0xA300, {0xA200}},
            {0x4000, {0x3D3D}},
            {0x4100, {0x4000}},
            {0x4110, {0x4100}},
            {0x4120, {0x4100}},
            {0x4130, {0x4120}},
            {0x4140, {0x4100}},
        };
        auto rule = allowed.find(id);
        if (rule == allowed.end() || !rule->second.count(parent))
            return fail("a chunk of an unexpected kind or place", at);
        switch (id) {
        case 0x4D4D:
        case 0x3D3D:
        case 0xAFFF:
        case 0xA200:
        case 0x4100:
            return children(data, end, id);
        case 0x0002:
        case 0x3D3E:
            // The void() arm means nothing to report; it gives both arms of the conditional the
            // same type as fail().
            return size == 4 && u32(data) == 3 ? void() : fail("a version other than 3", at);
        case 0x0011:
            return size == 3 ? void() : fail("a colour of other than three bytes", at);
        case 0xA010:
        case 0xA020:
        case 0xA030:
            // Nine bytes are one sub-chunk: a six-byte header and three bytes of colour.
            if (size != 9 || u16(data) != 0x0011)
                return fail("a colour that is not one 24-bit colour chunk", at);
            return children(data, end, id);
        case 0xA000:
        case 0xA300:
            // Equality demands that the NUL is the very last byte: an earlier one gives less than
            // end, a missing one gives more.
            return stringEnd(data, end) == end ? void() : fail("a name that does not fill its chunk", at);
        case 0x4000:
            if (stringEnd(data, end) > end)
                return fail("an object without its name", at);
            return children(stringEnd(data, end), end, id);
        case 0x4110:
        case 0x4140: {
            // A two-byte count comes before the items, so 8 items of 12 bytes need a size of
            // exactly 98.
            std::size_t item = id == 0x4110 ? 12 : 8;
            return size >= 2 && size == 2 + item * u16(data) ? void() : fail("a list that does not fill its chunk", at);
        }
        case 0x4120: {
            // Only a lower bound, since sub-chunks may follow the faces. For 12 faces the list
            // takes 2 + 96 = 98 bytes, and children() must fill the rest exactly.
            if (size < 2 || size < 2 + 8 * std::size_t{u16(data)})
                return fail("a face list shorter than its count", at);
            return children(data + 2 + 8 * std::size_t{u16(data)}, end, id);
        }
        case 0x4130: {
            std::size_t after = stringEnd(data, end);
            // The first test also catches a name without its NUL, and it keeps the unsigned
            // subtraction from wrapping. After the name come a count and two bytes for each entry,
            // so 12 entries need 26 bytes.
            if (after + 2 > end || end - after != 2 + 2 * std::size_t{u16(after)})
                return fail("a material group that does not fill its chunk", at);
            return;
        }
        }
    }

    // A reference, not a copy: the string must outlive the tree.
    const std::string& bytes;
    // Empty while no fault is known, which is also what lets the loop in children() go on.
    std::string found;
};

class SceneModelTest : public ::testing::TestWithParam<SceneModelFile> {
protected:
    void SetUp() override
    {
        // The flag is global and may be left raised by an earlier test. It is cleared, and the
        // scripted platform installed, before the read, so that whatever the reader reports
        // belongs to this model.
        sceneFailed = false;
        scripted.install();
        model = readSceneModel(GetParam());
    }

    ScriptedPlatform scripted;
    std::unique_ptr<MeshModel> model;
};

TEST_P(SceneModelTest, IsAWellFormedTreeOfKnownChunks)
{
    std::string bytes = fileBytes(committedPath(GetParam()));
    // An unreadable or empty file stops here with its path, instead of being reported as a bad
    // primary chunk.
    ASSERT_FALSE(bytes.empty()) << committedPath(GetParam());
    EXPECT_EQ(ChunkTree(bytes).problem(), "");
}

TEST_P(SceneModelTest, LoadsWithValidFacesKnownMaterialsAndSceneTextures)
{
    EXPECT_FALSE(sceneFailed);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(scripted.boxes.empty()) << scripted.boxes.front().text;
    ASSERT_FALSE(model->objects.empty());
    ASSERT_FALSE(model->materials.empty());

    std::uint32_t faces = 0;
    for (const MeshObject& object : model->objects) {
        SCOPED_TRACE(object.name);
        ASSERT_GT(object.faceCount, 0u);
        ASSERT_LT(object.vertexCount, 65536u);
        faces += object.faceCount;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            for (std::uint16_t index : object.faces[f].index)
                ASSERT_LT(index, object.vertexCount) << "face " << f;
        }
        for (std::uint32_t v = 0; v < object.vertexCount; ++v) {
            const Vector3& p = object.vertices[v];
            ASSERT_LT(std::sqrt(dot(p, p)), 50.0f) << "vertex " << v << " is not well inside the far plane";
        }
        // Ruled out before the cast below, which would turn a negative index into a huge unsigned
        // number.
        ASSERT_GE(object.materialIndex, 0) << "the object names no known material";
        ASSERT_LT(static_cast<std::size_t>(object.materialIndex), model->materials.size());
        const MeshMaterial& material = model->materials[static_cast<std::size_t>(object.materialIndex)];
        if (material.textureFile[0] != '\0') {
            EXPECT_TRUE(SCENE_TEXTURES.count(material.textureFile)) << material.textureFile;
            EXPECT_TRUE(object.textured);
            EXPECT_EQ(object.texCoordCount, object.vertexCount) << "every vertex needs its texture coordinate";
        } else {
            // The brightest channel decides: (0, 0, 200) passes, while (150, 150, 150) does not.
            EXPECT_FALSE(object.textured);
            // Never as dark as a shadow.
            EXPECT_GT(std::max({material.color[0], material.color[1], material.color[2]}), 150);
        }
    }
    // The limit is for all objects of one file together.
    EXPECT_LT(faces, 20000u);
}

INSTANTIATE_TEST_SUITE_P(Data, SceneModelTest, ::testing::ValuesIn(sceneModelFiles()),
                         [](const auto& info) { return fileLabel(info.param); });

using Edge = std::pair<std::uint16_t, std::uint16_t>;

// Counts every edge by its start and end vertex. The face 0, 1, 2 gives 0-1, 1-2 and 2-0; a
// neighbour wound the same way runs a shared edge backwards, as 1-0, so each direction is counted
// once.
std::map<Edge, int> directedEdges(const MeshObject& object)
{
    std::map<Edge, int> edges;
    for (std::uint32_t f = 0; f < object.faceCount; ++f) {
        const std::uint16_t* corner = object.faces[f].index;
        for (int k = 0; k < 3; ++k)
            ++edges[{corner[k], corner[(k + 1) % 3]}];
    }
    return edges;
}

// The cross product of two sides is as long as twice the triangle's area: sides (1, 0, 0) and (0,
// 1, 0) give 1. Nothing is halved, so limits must be given for the doubled area.
double twiceArea(const MeshObject& object, const MeshFace& face)
{
    const Vector3 &a = object.vertices[face.index[0]], &b = object.vertices[face.index[1]],
                  &c = object.vertices[face.index[2]];
    Vector3 n = cross(b - a, c - a);
    return std::sqrt(double{n.x} * n.x + double{n.y} * n.y + double{n.z} * n.z);
}

// The signed volume of each closed part of an object (faces joined through
// shared vertices): positive when the part's faces turn outward.
std::vector<double> partVolumes(const MeshObject& object)
{
    // A union-find over the vertices: each starts as its own root, and every face then joins its
    // three corners under one root.
    std::vector<std::uint32_t> root(object.vertexCount);
    std::iota(root.begin(), root.end(), 0u);
    auto find = [&](std::uint32_t v) {
        // Shortens the path while climbing, so later lookups take fewer steps.
        while (root[v] != v)
            v = root[v] = root[root[v]];
        return v;
    };
    for (std::uint32_t f = 0; f < object.faceCount; ++f) {
        const std::uint16_t* corner = object.faces[f].index;
        root[find(corner[1])] = find(corner[0]);
        root[find(corner[2])] = find(corner[0]);
    }
    std::map<std::uint32_t, double> volumes;
    for (std::uint32_t f = 0; f < object.faceCount; ++f) {
        const std::uint16_t* corner = object.faces[f].index;
        const Vector3 &a = object.vertices[corner[0]], &b = object.vertices[corner[1]], &c = object.vertices[corner[2]];
        // The signed volume of the tetrahedron between the origin and the face, a · (b × c) / 6.
        // Corners at 1 on the x, y and z axes, in that order, give +1/6, and swapping two of them
        // gives -1/6. Over a closed part the sum is the enclosed volume, wherever the origin lies.
        double volume = (double{a.x} * (double{b.y} * c.z - double{b.z} * c.y) +
                         double{a.y} * (double{b.z} * c.x - double{b.x} * c.z) +
                         double{a.z} * (double{b.x} * c.y - double{b.y} * c.x)) /
                        6;
        volumes[find(corner[0])] += volume;
    }
    std::vector<double> out;
    for (const auto& [part, volume] : volumes)
        out.push_back(volume);
    return out;
}

// A suite name of its own, so it can be given the shadow casters alone while the tests above also
// run on the surroundings.
class ShadowCasterTest : public SceneModelTest {};

TEST_P(ShadowCasterTest, EveryObjectIsClosedOutwardAndWithoutDegenerateFaces)
{
    ASSERT_FALSE(sceneFailed);
    for (const MeshObject& object : model->objects) {
        SCOPED_TRACE(object.name);
        // Closed and consistently wound: every edge once in each direction.
        int open = 0, repeated = 0;
        const std::map<Edge, int> edges = directedEdges(object);
        for (const auto& [edge, count] : edges) {
            // An edge is open when its reverse is absent; a lone triangle has three.
            open += edges.count({edge.second, edge.first}) == 0;
            repeated += count > 1;
        }
        EXPECT_EQ(open, 0) << "edges with no face on their other side";
        EXPECT_EQ(repeated, 0) << "edges that two faces run the same way (a flipped face, or three faces on an edge)";

        // As the program sees it: a neighbour across every edge.
        ASSERT_NE(object.shadowFaces, nullptr);
        // Counted over the whole object, so one message gives the total instead of one for every
        // face.
        int missing = 0;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            for (std::int32_t neighbor : object.shadowFaces[f].neighbor)
                missing += neighbor < 0;
        }
        EXPECT_EQ(missing, 0) << "open edges in the program's neighbours";

        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const MeshFace& face = object.faces[f];
            // Such a face has no area either, but this check comes first and names the cause.
            ASSERT_TRUE(face.index[0] != face.index[1] && face.index[1] != face.index[2] &&
                        face.index[0] != face.index[2])
                << "face " << f << " repeats a vertex";
            ASSERT_GT(twiceArea(object, face), 1e-7) << "face " << f << " has no area";
        }
        // Checked part by part because a sum would hide a small inverted one: volumes of 8 and -1
        // still add up to 7.
        for (double volume : partVolumes(object))
            EXPECT_GT(volume, 0.0) << "a part wound inside out";
    }
}

INSTANTIATE_TEST_SUITE_P(Data, ShadowCasterTest, ::testing::ValuesIn(shadowCasterFiles()),
                         [](const auto& info) { return fileLabel(info.param); });

// The surroundings need not be closed, but where their faces meet they turn
// the same way, and every level face above the floor faces up.
TEST(Surroundings, FacesTurnOutward)
{
    // Not a parameterised test, so it does for itself what SceneModelTest::SetUp does.
    ScriptedPlatform scripted;
    scripted.install();
    sceneFailed = false;
    auto model = readSceneModel(sceneModelFiles().front());
    ASSERT_FALSE(sceneFailed);
    ASSERT_EQ(std::string(sceneModelFiles().front().name), "26_okolie.3ds");
    int levelFaces = 0;
    for (const MeshObject& object : model->objects) {
        SCOPED_TRACE(object.name);
        // Edges without a reverse are let through here; only two faces running an edge in the same
        // direction fail.
        for (const auto& [edge, count] : directedEdges(object))
            ASSERT_EQ(count, 1) << "two faces meeting at " << edge.first << "-" << edge.second << " turn opposite ways";
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const std::uint16_t* corner = object.faces[f].index;
            const Vector3 &a = object.vertices[corner[0]], &b = object.vertices[corner[1]],
                          &c = object.vertices[corner[2]];
            Vector3 n = cross(b - a, c - a);
            float length = std::sqrt(dot(n, n));
            float height = (a.y + b.y + c.y) / 3;
            // Level means the normal lies within about 2.6 degrees of the vertical, either way.
            // Comparing with the length saves a division, and a face without area is skipped
            // because 0 > 0 is false. The small margin takes in faces lying at floor height.
            if (std::abs(n.y) > 0.999f * length && height > FLOOR - 0.001f) {
                ++levelFaces;
                ASSERT_GT(n.y, 0.0f) << "face " << f << " at height " << height << " faces down";
            }
        }
    }
    // Without this the test would pass even if no face had counted as level.
    EXPECT_GT(levelFaces, 1000);
}

}  // namespace
