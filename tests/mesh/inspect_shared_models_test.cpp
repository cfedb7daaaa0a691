// penumbrix-inspect model on the shared 3DS files that nobody here wrote,
// against what other readers recorded from them (peer_readings.json): the
// face groups an independent chunk walker saw, which objects have a local
// matrix, which files have keyframer data, and lib3ds's bounding box of
// each mesh. lib3ds mirrors the points of a mesh whose local matrix has a
// negative determinant, where this program uses them as stored, so those
// meshes are left out of the box comparison.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tests/mesh/json_value.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

double determinant(const JsonValue& m)
{
    auto a = [&](int i) { return m[static_cast<std::size_t>(i)].number; };
    return a(0) * (a(4) * a(8) - a(5) * a(7)) - a(1) * (a(3) * a(8) - a(5) * a(6)) +
           a(2) * (a(3) * a(7) - a(4) * a(6));
}

std::vector<float> corner(const JsonValue& list)
{
    std::vector<float> out;
    for (const JsonValue& item : list.items)
        out.push_back(static_cast<float>(item.number));
    return out;
}

}  // namespace

TEST(InspectSharedModels, FaceGroupsMatricesKeyframersAndBoundsAgreeWithOtherReaders)
{
    const std::string testdata = testdataDirectory();
    if (testdata.empty())
        GTEST_SKIP() << "no shared test files";
    JsonValue readings;
    std::string error;
    ASSERT_TRUE(parseJson(fileBytes(testdata + "/3ds/peer_readings.json"), readings, error)) << error;
    ASSERT_GE(readings.size(), 38u);
    std::size_t boxes = 0, groups = 0, matrices = 0, keyframed = 0;
    ScratchDirectory dir;
    for (const auto& [name, reading] : readings.members) {
        SCOPED_TRACE(name);
        ChildProcess child({binaryDirectory() + "/tools/penumbrix-inspect", "model", testdata + "/3ds/" + name},
                           dir.path());
        ASSERT_TRUE(child.waitForExit(120));
        JsonValue json;
        ASSERT_TRUE(parseJson(child.output(), json, error)) << error << "\n" << child.errorOutput();
        EXPECT_EQ(child.exitCode(), json["loads"].boolean ? 0 : 1);
        const JsonValue& objects = json["objects"];
        const JsonValue& walked = reading["structure"]["objects"];
        ASSERT_EQ(objects.size(), walked.size());
        if (reading["size"].number == 0) {
            EXPECT_FALSE(json["loads"].boolean);
            EXPECT_EQ(json["bounds"].kind, JsonValue::Kind::Null);
        }

        // lib3ds's meshes by name, for names that only one mesh has.
        std::map<std::string, const JsonValue*> meshes;
        std::map<std::string, int> uses;
        for (const JsonValue& mesh : reading["lib3ds_geometry"].items)
            ++uses[mesh["name"].string];
        for (const JsonValue& mesh : reading["lib3ds_geometry"].items)
            if (uses[mesh["name"].string] == 1)
                meshes[utf8FromForeignText(mesh["name"].string)] = &mesh;

        const bool keyframer = reading["structure"]["has_keyframer"].boolean;
        std::size_t nodes = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const JsonValue& object = objects[i];
            SCOPED_TRACE(object["name"].string);
            // The groups, in file order, with the names as the inspector shows a model's names.
            const JsonValue& theirs = walked[i]["groups"];
            ASSERT_EQ(object["faceGroups"].size(), theirs.size());
            for (std::size_t g = 0; g < theirs.size(); ++g) {
                EXPECT_EQ(object["faceGroups"][g]["material"].string, utf8FromForeignText(theirs[g][0].string));
                EXPECT_EQ(object["faceGroups"][g]["faces"].integer(), theirs[g][1].integer());
                ++groups;
            }
            // The object's material is its last group's, as found.
            if (theirs.size() > 0) {
                const JsonValue& last = object["faceGroups"][theirs.size() - 1];
                if (last["found"].boolean)
                    EXPECT_EQ(object["materialIndex"].integer(), last["materialIndex"].integer());
                else
                    EXPECT_LE(object["materialIndex"].integer(), 0);
            }
            const bool matrix = object["localMatrix"].kind == JsonValue::Kind::Array;
            EXPECT_EQ(matrix, walked[i]["has_4160"].boolean);
            matrices += matrix;
            nodes += static_cast<std::size_t>(object["keyframerNodes"].integer());
            bool noted = false;
            for (const JsonValue& note : object["notes"].items)
                noted = noted || note.string.rfind("has a local matrix (0x4160)", 0) == 0;
            EXPECT_EQ(noted, matrix);

            const auto mesh = meshes.find(object["name"].string);
            if (mesh == meshes.end() || (matrix && determinant(object["localMatrix"]) < 0))
                continue;
            const JsonValue& box = (*mesh->second)["bbox"];
            if ((*mesh->second)["points"].integer() == 0) {
                EXPECT_EQ(object["bounds"].kind, JsonValue::Kind::Null);
                continue;
            }
            EXPECT_EQ(corner(object["bounds"]["min"]), corner(box[0]));
            EXPECT_EQ(corner(object["bounds"]["max"]), corner(box[1]));
            ++boxes;
        }
        if (!keyframer) {
            EXPECT_EQ(nodes, 0u);
        }
        if (name == "assimp/RotatingCube.3DS") {
            EXPECT_EQ(objects[0]["keyframerNodes"].integer(), 1);
        }
        keyframed += nodes > 0;
    }
    // Enough of each to mean something: most shared files have every kind.
    EXPECT_GT(boxes, 400u);
    EXPECT_GT(groups, 1000u);
    EXPECT_GT(matrices, 400u);
    EXPECT_GT(keyframed, 25u);
}
