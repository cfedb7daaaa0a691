// penumbrix-inspect model, run as its users run it, with its JSON parsed back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/image/image_files.h"
#include "tests/mesh/json_value.h"
#include "tests/mesh/model_file.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome inspect(const ScratchDirectory& dir, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {binaryDirectory() + "/tools/penumbrix-inspect", "model"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess child(argv, dir.path());
    EXPECT_TRUE(child.waitForExit(60));
    return {child.exitCode(), child.output(), child.errorOutput()};
}

std::string redBmp()
{
    BmpShape shape;
    shape.width = 2;
    shape.height = 2;
    shape.rows = paddedRows({std::string("\0\0\xFF\0\0\xFF", 6), std::string("\0\0\xFF\0\0\xFF", 6)});
    return bmpFile(shape);
}

}  // namespace

class InspectModelTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

TEST_F(InspectModelTest, ReportsMaterialsObjectsEdgesAndTheLight)
{
    // A closed cube, and a fan whose three triangles share one edge, one of
    // them wound the other way; the cube's material has its texture on disk.
    std::vector<Vector3> fan = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {0, -1, 5}, {-1, 0, 5}};
    scratch.write("data/a.bmp", redBmp());
    scratch.write("data/scene.3ds",
                  modelFile({materialChunk("Stone", {10, 20, 30}, "a.bmp"), materialChunk("D\xE9" "cor", {1, 2, 3}),
                             meshObject("Cube", {vertexList(cubeVertices({0, 0, 0}, 1)),
                                                 faceList(cubeFaces(), {faceGroup("Stone", {0})})}),
                             meshObject("Fan", {vertexList(fan), faceList({{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
                                                                          {faceGroup("missing", {0})})})}));
    Outcome run = inspect(scratch, {"data/scene.3ds", "--light", "10", "0", "0"});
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
    // Names come out as UTF-8 of the program's code page.
    EXPECT_EQ(json["materials"][1]["name"].string, "D\xC3\xA9" "cor");
    EXPECT_FALSE(json["materials"][1].has("texturePath"));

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
    // A sound model whose texture cannot be read: the scene would give up.
    scratch.write("models/textured.3ds", modelFile({materialChunk("Skin", {}, "skin.bmp"), materialChunk("Ok", {}, "ok.bmp")}));
    scratch.write("models/ok.bmp", redBmp());
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"cut.3ds", "Error: The file is damaged: cut.3ds!\n"},
        {"other.3ds", "Error: Unable to load PRIMARY chuck from file: other.3ds!\n"},
        {"absent.3ds", "Error: Unable to find the file: absent.3ds!\n"},
        {"models/textured.3ds", "Nen\xC3\xA1jden\xC3\xBD s\xC3\xBA" "bor: models/skin.bmp\n"},
    };
    for (const Case& c : cases) {
        Outcome run = inspect(scratch, {c.file});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(inspect(scratch, {}).status, 2);
    EXPECT_EQ(inspect(scratch, {"cut.3ds", "--light", "1", "x", "2"}).status, 2);
}
