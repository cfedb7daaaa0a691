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
    EXPECT_EQ(stone["texture"]["file"].string, "data/a.bmp");
    EXPECT_EQ(stone["texture"]["verdict"].string, "read");
    EXPECT_EQ(stone["texture"]["width"].integer(), 2);
    EXPECT_EQ(stone["texture"]["channels"].integer(), 3);
    EXPECT_TRUE(json["loads"].boolean);
    EXPECT_EQ(json["messages"].size(), 0u);
    // Names come out as UTF-8 of the program's code page.
    EXPECT_EQ(json["materials"][1]["name"].string, "D\xC3\xA9" "cor");
    EXPECT_EQ(json["materials"][1]["texture"].kind, JsonValue::Kind::Null);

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
        bool json;  // a 3DS file, however damaged, is shown
    };
    const Case cases[] = {
        {"cut.3ds", "Error: The file is damaged: cut.3ds!\n", true},
        {"other.3ds", "Error: Unable to load PRIMARY chuck from file: other.3ds!\n", false},
        {"absent.3ds", "Error: Unable to find the file: absent.3ds!\n", false},
        {"models/textured.3ds", "Nen\xC3\xA1jden\xC3\xBD s\xC3\xBA" "bor: models/skin.bmp\n", true},
    };
    for (const Case& c : cases) {
        Outcome run = inspect(scratch, {c.file});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.err, c.message);
        JsonValue json;
        std::string error;
        EXPECT_EQ(parseJson(run.out, json, error), c.json) << c.file << "\n" << run.out;
        if (!c.json) {
            EXPECT_EQ(run.out, "");
        }
    }
    EXPECT_EQ(inspect(scratch, {}).status, 2);
    EXPECT_EQ(inspect(scratch, {"cut.3ds", "--light", "1", "x", "2"}).status, 2);
}

TEST_F(InspectModelTest, EdgesOfThreeOrMoreCountDistinctFacesOnly)
{
    // (0, 1, 0) has the edge 0-1 twice; with (0, 1, 2) that is two faces.
    // A third face on the edge makes it crowded.
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    scratch.write("m.3ds", modelFile({meshObject("Two", {vertexList(points), faceList({{0, 1, 2}, {0, 1, 0}})}),
                                      meshObject("Three", {vertexList(points), faceList({{0, 1, 2}, {0, 1, 0}, {1, 0, 3}})})}));
    Outcome run = inspect(scratch, {"m.3ds"});
    ASSERT_EQ(run.status, 0) << run.err;
    JsonValue json;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    EXPECT_EQ(json["objects"][0]["edgesSharedByThreeOrMore"].integer(), 0);
    EXPECT_EQ(json["objects"][1]["edgesSharedByThreeOrMore"].integer(), 1);
}

TEST_F(InspectModelTest, FilesTheProgramWouldRefuseStillShowWhatWasRead)
{
    // Every texture's name, the file found for it and the reader's verdict;
    // status 1 with the program's messages whenever it would give up.
    const FileChunk tri = meshObject("Tri", {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faceList({{0, 1, 2}})});
    std::string tooLarge(18, '\0');
    tooLarge[2] = 2;
    tooLarge[12] = tooLarge[14] = static_cast<char>(9000 & 0xFF);
    tooLarge[13] = tooLarge[15] = static_cast<char>(9000 >> 8);
    tooLarge[16] = 24;
    scratch.write("models/ok.bmp", redBmp());
    scratch.write("models/broken.bmp", "BM and nothing more");
    scratch.write("models/picture.png", redBmp());
    scratch.write("models/huge.tga", tooLarge);
    scratch.write("models/textures.3ds",
                  modelFile({materialChunk("Skin", {}, "skin.bmp"), materialChunk("Ok", {}, "OK.BMP"),
                             materialChunk("Broken", {}, "broken.bmp"), materialChunk("Png", {}, "picture.png"),
                             materialChunk("Plain", {1, 2, 3}), tri}));
    scratch.write("models/huge.3ds", modelFile({materialChunk("Huge", {}, "huge.tga"), tri}));
    // Damaged after its first object: what came before is shown, without
    // the neighbours that a damaged file never gets; its textures are judged
    // though the program would not come to load them.
    FileChunk bad = meshObject("Bad", {vertexList({{0, 0, 0}})});
    bad.children[0].children[0].length = 500;
    scratch.write("models/damaged.3ds", modelFile({materialChunk("Skin", {}, "skin.bmp"), tri, bad}));

    struct Texture {
        std::string file;  // "" for null
        std::string verdict;
    };
    struct Case {
        std::string model;
        std::string messages;  // on the error stream
        std::vector<Texture> textures;
        bool adjacency;
    };
    const std::string notFound = "Nen\xC3\xA1jden\xC3\xBD s\xC3\xBA" "bor: ";
    const Case cases[] = {
        {"models/textures.3ds", notFound + "models/skin.bmp\n" + notFound + "models/broken.bmp\n" + notFound + "models/picture.png\n",
         {{"", "no such file"}, {"models/ok.bmp", "read"}, {"models/broken.bmp", "the reader rejects it"},
          {"models/picture.png", "no reader for its extension"}}, true},
        {"models/huge.3ds", "", {{"models/huge.tga", "too large to fit"}}, true},
        {"models/damaged.3ds", "Error: The file is damaged: models/damaged.3ds!\n", {{"", "no such file"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Outcome run = inspect(scratch, {c.model, "--light", "0", "0", "5"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.messages);
        JsonValue json;
        std::string error;
        ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
        EXPECT_FALSE(json["loads"].boolean);
        std::string messages;
        for (const JsonValue& message : json["messages"].items)
            messages += message.string + "\n";
        EXPECT_EQ(messages, c.messages);
        ASSERT_GE(json["materials"].size(), c.textures.size());
        for (std::size_t i = 0; i < c.textures.size(); ++i) {
            const JsonValue& texture = json["materials"][i]["texture"];
            EXPECT_EQ(texture["file"].kind == JsonValue::Kind::Null ? "" : texture["file"].string, c.textures[i].file);
            EXPECT_EQ(texture["verdict"].string, c.textures[i].verdict);
        }
        ASSERT_GE(json["objects"].size(), 1u);
        const JsonValue& first = json["objects"][0];
        EXPECT_EQ(first["name"].string, "Tri");
        EXPECT_EQ(first["faceCount"].integer(), 1);
        EXPECT_EQ(first["openEdges"].kind == JsonValue::Kind::Null, !c.adjacency);
        EXPECT_EQ(first.has("light"), c.adjacency);
    }
}
