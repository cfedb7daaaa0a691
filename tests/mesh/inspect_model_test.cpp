// The inspector's model subcommand, called as its dispatcher calls it, with
// its output parsed back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/scene_failed.h"
#include "tests/mesh/json_value.h"
#include "tests/mesh/model_file.h"
#include "tests/support/scratch_directory.h"
#include "tools/inspect/inspect_model.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string contents(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

Outcome inspect(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = inspectModel(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, contents(out), contents(err)};
}

class InspectModelTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

TEST_F(InspectModelTest, ReportsMaterialsObjectsEdgesAndTheLight)
{
    // A closed cube, and a fan whose three triangles share one edge, one of
    // them wound the other way; the cube's material has its texture on disk.
    std::vector<Vector3> fan = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {0, -1, 5}, {-1, 0, 5}};
    scratch.write("data/a.bmp", "not really an image");
    scratch.write("data/scene.3ds",
                  modelFile({materialChunk("Stone", {10, 20, 30}, "a.bmp"), materialChunk("D\xE9" "cor", {1, 2, 3}, "none.tga"),
                             meshObject("Cube", {vertexList(cubeVertices({0, 0, 0}, 1)),
                                                 faceList(cubeFaces(), {faceGroup("Stone", {0})})}),
                             meshObject("Fan", {vertexList(fan), faceList({{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
                                                                          {faceGroup("missing", {0})})})}));
    Outcome run = inspect({"data/scene.3ds", "--light", "10", "0", "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    JsonValue json;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;

    EXPECT_EQ(json["file"].string, "data/scene.3ds");
    ASSERT_EQ(json["materials"].size(), 2u);
    const JsonValue& stone = json["materials"][0];
    EXPECT_EQ(stone["name"].string, "Stone");
    EXPECT_EQ(stone["color"][2].integer(), 30);
    EXPECT_EQ(stone["textureFile"].string, "a.bmp");
    EXPECT_EQ(stone["texturePath"].string, "data/a.bmp");
    EXPECT_TRUE(stone["textureFound"].boolean);
    // Names come out as UTF-8 of the program's code page.
    EXPECT_EQ(json["materials"][1]["name"].string, "D\xC3\xA9" "cor");
    EXPECT_FALSE(json["materials"][1]["textureFound"].boolean);

    ASSERT_EQ(json["objects"].size(), 2u);
    const JsonValue& cube = json["objects"][0];
    EXPECT_EQ(cube["name"].string, "Cube");
    EXPECT_EQ(cube["vertexCount"].integer(), 8);
    EXPECT_EQ(cube["faceCount"].integer(), 12);
    EXPECT_EQ(cube["texCoordCount"].integer(), 0);
    EXPECT_EQ(cube["materialIndex"].integer(), 0);
    EXPECT_TRUE(cube["textured"].boolean);
    EXPECT_EQ(cube["openEdges"].integer(), 0);
    EXPECT_EQ(cube["edgesSharedByThreeOrMore"].integer(), 0);
    EXPECT_EQ(cube["light"]["litFaces"].integer(), 2);
    EXPECT_EQ(cube["light"]["silhouetteEdges"].integer(), 4);

    const JsonValue& fanObject = json["objects"][1];
    EXPECT_EQ(fanObject["materialIndex"].integer(), -1);
    EXPECT_FALSE(fanObject["textured"].boolean);
    // Six outer edges are open; the shared edge 0-1 has three faces, of which
    // the first keeps the last and the others point back at it.
    EXPECT_EQ(fanObject["openEdges"].integer(), 6);
    EXPECT_EQ(fanObject["edgesSharedByThreeOrMore"].integer(), 1);
}

TEST_F(InspectModelTest, RejectedFilesGiveTheProgramsMessageAndStatusOne)
{
    std::string good = modelFile({meshObject("Tri", {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faceList({{0, 1, 2}})})});
    scratch.write("cut.3ds", good.substr(0, good.size() - 4));
    scratch.write("other.3ds", "MZ not a model");
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"cut.3ds", "Error: The file is damaged: cut.3ds!\n"},
        {"other.3ds", "Error: Unable to load PRIMARY chuck from file: other.3ds!\n"},
        {"absent.3ds", "Error: Unable to find the file: absent.3ds!\n"},
    };
    for (const Case& c : cases) {
        Outcome run = inspect({c.file});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(inspect({}).status, 2);
    EXPECT_EQ(inspect({"cut.3ds", "--light", "1", "x", "2"}).status, 2);
}

}  // namespace
