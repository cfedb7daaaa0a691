// The reader on real 3DS files from other projects, against what other
// readers recorded from the same files (peer_readings.json beside them):
// an independent chunk walker (file order, every named object) and lib3ds.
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

#include <cmath>
#include <fstream>
#include <cctype>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <tuple>

#include "mesh/mesh_model.h"
#include "shell/scene_failed.h"
#include "tests/mesh/json_value.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

const JsonValue& readings()
{
    static JsonValue all = [] {
        JsonValue value;
        std::ifstream in(testdataDirectory() + "/3ds/peer_readings.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!parseJson(text.str(), value, error))
            value = JsonValue();
        return value;
    }();
    return all;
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
