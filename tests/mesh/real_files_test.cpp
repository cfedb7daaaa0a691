// The reader on real 3DS files from other projects, against what other
// readers recorded from the same files (peer_readings.json beside them):
// an independent chunk walker (file order, every named object) and lib3ds,
// whose geometry readings (bounding box and sums of the coordinates, face
// indices and texture coordinates of each mesh) pin the values read, not
// only their counts: a list read at a wrong offset or with its axes swapped
// differs from them. lib3ds mirrors the points of a mesh whose local matrix
// (0x4160) has a negative determinant, across the plane of the matrix's
// first axis; this program uses every point as stored, so for those meshes
// the comparison mirrors ours the same way.
//
// Where this reader's rules differ, the test says so:
//   - cameras and lights are named objects too, so they are objects here,
//     with no mesh (lib3ds keeps them in lists of their own);
//   - lib3ds keeps meshes and materials sorted by name, so they are matched
//     by name, not by position;
//   - lib3ds gives the diffuse colour as floats (the 8-bit value / 255);
//   - the material index follows this program's rule from the groups the
//     walker saw: the last group's name, first material of that name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <cctype>
#include <map>
#include <set>
#include <memory>
#include <tuple>

#include "mesh/mesh_model.h"
#include "state/scene_failed.h"
#include "tests/mesh/json_value.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

const JsonValue& readings()
{
    static JsonValue all = [] {
        JsonValue value;
        std::string error;
        if (!parseJson(fileBytes(testdataDirectory() + "/3ds/peer_readings.json"), value, error))
            value = JsonValue();
        return value;
    }();
    return all;
}

// Each mesh's local matrix as stored (axes X, Y, Z, then the origin), by
// object name: the few chunks between the file and the mesh lists.
std::map<std::string, std::array<float, 12>> localMatrices(const std::string& path)
{
    const std::string data = fileBytes(path);
    std::map<std::string, std::array<float, 12>> matrices;
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at]) |
                                          static_cast<unsigned char>(data[at + 1]) << 8);
    };
    auto walk = [&](auto& self, std::size_t at, std::size_t end, const std::string& object) -> void {
        while (at + 6 <= end) {
            const std::uint32_t id = u16(at);
            const std::size_t length = u16(at + 2) | static_cast<std::size_t>(u16(at + 4)) << 16;
            if (length < 6 || length > end - at)
                return;
            const std::size_t body = at + 6, next = at + length;
            if (id == 0x4D4D || id == 0x3D3D || id == 0x4100) {
                self(self, body, next, object);
            } else if (id == 0x4000) {
                const std::size_t nul = data.find('\0', body);
                if (nul < next)
                    self(self, nul + 1, next, data.substr(body, nul - body));
            } else if (id == 0x4160 && length >= 6 + 48) {
                std::array<float, 12> m;
                std::memcpy(m.data(), data.data() + body, 48);
                matrices[object] = m;
            }
            at = next;
        }
    };
    walk(walk, 0, data.size(), "");
    return matrices;
}

// The point as lib3ds holds it: for a negative determinant, the flip of its
// local x coordinate, p - 2 ((Y x Z) . (p - origin) / det) X; otherwise p.
Vector3 asLib3dsHoldsIt(const Vector3& p, const std::array<float, 12>* m)
{
    if (!m)
        return p;
    const double x[3] = {(*m)[0], (*m)[1], (*m)[2]};
    const double y[3] = {(*m)[3], (*m)[4], (*m)[5]};
    const double z[3] = {(*m)[6], (*m)[7], (*m)[8]};
    const double yz[3] = {y[1] * z[2] - y[2] * z[1], y[2] * z[0] - y[0] * z[2], y[0] * z[1] - y[1] * z[0]};
    const double det = x[0] * yz[0] + x[1] * yz[1] + x[2] * yz[2];
    if (!(det < 0))
        return p;
    const double local = (yz[0] * (p.x - (*m)[9]) + yz[1] * (p.y - (*m)[10]) + yz[2] * (p.z - (*m)[11])) / det;
    return {static_cast<float>(p.x - 2 * local * x[0]), static_cast<float>(p.y - 2 * local * x[1]),
            static_cast<float>(p.z - 2 * local * x[2])};
}

std::vector<std::string> fileNames()
{
    std::vector<std::string> names;
    for (const auto& [name, reading] : readings().members)
        names.push_back(name);
    return names;
}

class RealFileTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        sceneFailed = false;
        scripted.install();
    }

    ScriptedPlatform scripted;
};

TEST(RealFiles, ReadingsArePresent)
{
    ASSERT_FALSE(testdataDirectory().empty()) << "PENUMBRIX_TESTDATA is not set";
    EXPECT_GT(readings().size(), 30u) << "peer_readings.json is missing or unreadable";
}

TEST_P(RealFileTest, AgreesWithOtherReaders)
{
    const std::string relative = GetParam();
    const JsonValue& reading = readings()[relative];
    const std::string path = testdataDirectory() + "/3ds/" + relative;
    MeshModel model(path.c_str(), 2, true, false);

    if (!reading["lib3ds"]["ok"].boolean) {
        // The empty file that every peer refuses.
        ASSERT_EQ(scripted.boxes.size(), 1u);
        EXPECT_EQ(scripted.boxes[0].text, "Unable to load PRIMARY chuck from file: " + path + "!");
        EXPECT_TRUE(sceneFailed);
        EXPECT_TRUE(model.objects.empty());
        return;
    }
    for (const ShownBox& box : scripted.boxes)
        ADD_FAILURE() << box.caption << ": " << box.text;
    EXPECT_FALSE(sceneFailed);

    // Materials in file order, as the walker found them.
    const JsonValue& walkedMaterials = reading["structure"]["materials"];
    ASSERT_EQ(model.materials.size(), walkedMaterials.size());
    std::map<std::string, const MeshMaterial*> byName;
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const MeshMaterial& material = model.materials[i];
        const JsonValue& walked = walkedMaterials[i];
        EXPECT_EQ(material.name, walked["name"].string);
        EXPECT_EQ(material.textureFile, walked["tex1"].string) << material.name;
        const JsonValue& diffuse = walked["diffuse"];
        if (diffuse.size() > 0) {
            const JsonValue& first = diffuse[0][1];
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(material.color[c], first[c].integer()) << material.name;
        }
        byName.emplace(material.name, &material);
    }
    for (const JsonValue& peer : reading["lib3ds"]["materials"].items) {
        auto found = byName.find(peer["name"].string);
        ASSERT_NE(found, byName.end()) << "lib3ds has material " << peer["name"].string;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(found->second->color[c], peer["diffuse"][c].number * 255.0, 0.6) << peer["name"].string;
        EXPECT_EQ(found->second->textureFile, peer["tex1"].string);
    }

    // Objects in file order; the meshes also against lib3ds.
    const JsonValue& walkedObjects = reading["structure"]["objects"];
    ASSERT_EQ(model.objects.size(), walkedObjects.size());
    using Counts = std::tuple<std::string, std::uint32_t, std::uint32_t, std::uint32_t>;
    std::multiset<Counts> ours, lib3ds;
    for (std::size_t i = 0; i < model.objects.size(); ++i) {
        const MeshObject& object = model.objects[i];
        const JsonValue& walked = walkedObjects[i];
        SCOPED_TRACE(object.name);
        EXPECT_EQ(object.name, walked["name"].string);
        EXPECT_EQ(object.vertexCount, static_cast<std::uint32_t>(walked["nverts"].integer()));
        EXPECT_EQ(object.faceCount, static_cast<std::uint32_t>(walked["nfaces"].integer()));
        EXPECT_EQ(object.texCoordCount, static_cast<std::uint32_t>(walked["ntex"].integer()));
        bool mesh = false;
        for (const JsonValue& kind : walked["kind"].items)
            mesh = mesh || kind.string == "mesh";
        if (mesh)
            ours.insert({object.name, object.vertexCount, object.faceCount, object.texCoordCount});
        else
            EXPECT_EQ(object.vertexCount + object.faceCount + object.texCoordCount, 0u);

        int expectedIndex = 0;
        bool expectedTextured = false;
        for (const JsonValue& group : walked["groups"].items) {
            if (model.materials.empty())
                break;
            expectedIndex = -1;
            for (std::size_t m = 0; m < model.materials.size(); ++m) {
                if (group[0].string == model.materials[m].name) {
                    expectedIndex = static_cast<int>(m);
                    expectedTextured = expectedTextured || model.materials[m].textureFile[0] != '\0';
                    break;
                }
            }
        }
        EXPECT_EQ(object.materialIndex, expectedIndex);
        EXPECT_EQ(object.textured, expectedTextured);

        // Derived data of a sound file: neighbours in range, unit or zero
        // planes and normals, repeated corners exactly where the walker saw them.
        int degenerate = 0;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const MeshFace& face = object.faces[f];
            degenerate += face.index[0] == face.index[1] || face.index[1] == face.index[2] || face.index[0] == face.index[2];
            for (int k = 0; k < 3; ++k) {
                std::int32_t n = object.shadowFaces[f].neighbor[k];
                EXPECT_TRUE(n >= -1 && n < static_cast<std::int32_t>(object.faceCount) && n != static_cast<std::int32_t>(f));
            }
            const float* p = object.shadowFaces[f].plane;
            float length = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
            EXPECT_TRUE(length == 0.0f || std::fabs(length - 1.0f) < 1e-4f) << "face " << f;
        }
        EXPECT_EQ(degenerate, walked["degenerate_faces"].integer());
        for (std::uint32_t v = 0; v < object.vertexCount; ++v) {
            const Vector3& n = object.normals[v];
            float length = n.x * n.x + n.y * n.y + n.z * n.z;
            EXPECT_TRUE(length == 0.0f || std::fabs(length - 1.0f) < 1e-4f) << "vertex " << v;
        }
    }
    for (const JsonValue& peer : reading["lib3ds"]["meshes"].items)
        lib3ds.insert({peer["name"].string, static_cast<std::uint32_t>(peer["v"].integer()),
                       static_cast<std::uint32_t>(peer["f"].integer()), static_cast<std::uint32_t>(peer["t"].integer())});
    EXPECT_EQ(ours, lib3ds);

    // Some light above everything: the silhouette step runs on real meshes.
    model.updateLightFacing({10, 1000, 10});
    model.buildSilhouette();
}

TEST_P(RealFileTest, PositionsIndicesAndTexCoordsAgreeWithLib3ds)
{
    const JsonValue& reading = readings()[GetParam()];
    if (!reading["lib3ds"]["ok"].boolean)
        return;
    const std::string path = testdataDirectory() + "/3ds/" + GetParam();
    MeshModel model(path.c_str(), 2, false, false);
    ASSERT_FALSE(sceneFailed);
    std::map<std::string, const MeshObject*> byName;
    for (const MeshObject& object : model.objects)
        byName.emplace(object.name, &object);
    const auto matrices = localMatrices(path);
    const JsonValue& meshes = reading["lib3ds_geometry"];
    ASSERT_GT(meshes.size(), 0u);
    for (const JsonValue& peer : meshes.items) {
        SCOPED_TRACE(peer["name"].string);
        auto found = byName.find(peer["name"].string);
        ASSERT_NE(found, byName.end());
        const MeshObject& object = *found->second;
        const auto matrix = matrices.find(object.name);
        const std::array<float, 12>* mirror = matrix == matrices.end() ? nullptr : &matrix->second;
        // Mirrored points differ from lib3ds's by the rounding of the mirroring.
        bool mirrored = false;
        if (mirror && object.vertexCount) {
            const Vector3 first = object.vertices[0], held = asLib3dsHoldsIt(first, mirror);
            mirrored = held.x != first.x || held.y != first.y || held.z != first.z;
        }
        ASSERT_EQ(object.vertexCount, static_cast<std::uint32_t>(peer["points"].integer()));
        ASSERT_EQ(object.faceCount, static_cast<std::uint32_t>(peer["faces"].integer()));

        // The box skips coordinates that are not numbers, as comparisons do.
        float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
        double positions = 0, magnitude = 0;
        for (std::uint32_t v = 0; v < object.vertexCount; ++v) {
            const Vector3 held = asLib3dsHoldsIt(object.vertices[v], mirror);
            const float p[3] = {held.x, held.y, held.z};
            for (int axis = 0; axis < 3; ++axis) {
                if (p[axis] < low[axis])
                    low[axis] = p[axis];
                if (p[axis] > high[axis])
                    high[axis] = p[axis];
                positions += p[axis];
                magnitude += std::fabs(p[axis]);
            }
        }
        for (int axis = 0; axis < 3 && peer["bbox"].size() == 2; ++axis) {
            const float peerLow = static_cast<float>(peer["bbox"][0][axis].number);
            const float peerHigh = static_cast<float>(peer["bbox"][1][axis].number);
            if (mirrored) {
                const float near = 1e-5f * (1 + std::fabs(peerLow) + std::fabs(peerHigh));
                EXPECT_NEAR(low[axis], peerLow, near) << "axis " << axis;
                EXPECT_NEAR(high[axis], peerHigh, near) << "axis " << axis;
            } else {
                EXPECT_FLOAT_EQ(low[axis], peerLow) << "axis " << axis;
                EXPECT_FLOAT_EQ(high[axis], peerHigh) << "axis " << axis;
            }
        }
        // The sums agree to a float rounding of each value (the recorded
        // texture coordinate sums carry one per pair); a value read from the
        // wrong place is off by far more.
        if (peer["position_sum"].kind == JsonValue::Kind::Number) {
            EXPECT_NEAR(positions, peer["position_sum"].number, (mirrored ? 1e-5 : 1e-6) * magnitude + 1e-9);
        }

        double indices = 0;
        for (std::uint32_t f = 0; f < object.faceCount; ++f)
            indices += object.faces[f].index[0] + object.faces[f].index[1] + object.faces[f].index[2];
        EXPECT_EQ(indices, peer["index_sum"].number);

        double coords = 0, coordMagnitude = 0;
        for (std::uint32_t t = 0; t < object.texCoordCount; ++t) {
            coords += static_cast<double>(object.texCoords[t].u) + object.texCoords[t].v;
            coordMagnitude += std::fabs(object.texCoords[t].u) + std::fabs(object.texCoords[t].v);
        }
        if (peer["texcoord_sum"].kind == JsonValue::Kind::Number) {
            EXPECT_NEAR(coords, peer["texcoord_sum"].number, 1e-6 * coordMagnitude + 1e-9);
        }
    }
}

// In an object that is closed and wound alike throughout (every edge shared
// by exactly two faces that run along it in opposite directions), the
// silhouette seen from any light outside it is a set of closed loops: at
// every vertex as many silhouette edges leave as arrive.
TEST_P(RealFileTest, SilhouettesOfClosedObjectsFormBalancedLoops)
{
    const JsonValue& reading = readings()[GetParam()];
    if (!reading["lib3ds"]["ok"].boolean)
        return;
    const std::string path = testdataDirectory() + "/3ds/" + GetParam();
    MeshModel model(path.c_str(), 2, true, false);
    ASSERT_FALSE(sceneFailed);
    auto closed = [](const MeshObject& object) {
        if (object.faceCount == 0 || !object.shadowFaces)
            return false;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const std::uint16_t* corner = object.faces[f].index;
            if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0])
                return false;
            for (int k = 0; k < 3; ++k) {
                const std::int32_t n = object.shadowFaces[f].neighbor[k];
                if (n < 0)
                    return false;
                // The neighbour has the edge the other way round, and points back.
                const std::uint16_t from = corner[k], to = corner[(k + 1) % 3];
                bool reversed = false;
                for (int j = 0; j < 3; ++j) {
                    const std::uint16_t* other = object.faces[n].index;
                    if (other[j] == to && other[(j + 1) % 3] == from &&
                        object.shadowFaces[n].neighbor[j] == static_cast<std::int32_t>(f))
                        reversed = true;
                }
                if (!reversed)
                    return false;
            }
        }
        return true;
    };
    for (const MeshObject& object : model.objects) {
        if (!closed(object))
            continue;
        SCOPED_TRACE(object.name);
        Vector3 low = object.vertices[0], high = object.vertices[0];
        for (std::uint32_t v = 1; v < object.vertexCount; ++v) {
            const Vector3& p = object.vertices[v];
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        const Vector3 middle{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
        const float reach = std::max({high.x - low.x, high.y - low.y, high.z - low.z, 1e-3f});
        // Lights off the axes, near and far, from every side.
        for (const Vector3& direction : std::vector<Vector3>{{1, 2, 3}, {-3, 1, -2}, {2, -3, 1}, {0.3f, 0.2f, -4}}) {
            for (float distance : {2.0f, 30.0f}) {
                const Vector3 light{middle.x + direction.x * reach * distance, middle.y + direction.y * reach * distance,
                                    middle.z + direction.z * reach * distance};
                model.updateLightFacing(light);
                model.buildSilhouette();
                EXPECT_FALSE(object.silhouette.empty()) << "light " << light.x << " " << light.y << " " << light.z;
                std::map<std::uint16_t, int> balance;
                for (const SilhouetteEdge& edge : object.silhouette) {
                    ++balance[edge.from];
                    --balance[edge.to];
                }
                for (const auto& [vertex, left] : balance)
                    EXPECT_EQ(left, 0) << "vertex " << vertex << ", light " << light.x << " " << light.y << " " << light.z;
            }
        }
    }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name;
    for (char c : info.param)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(SharedTestdata, RealFileTest, ::testing::ValuesIn(fileNames()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealFileTest);

}  // namespace
