// penumbrix-inspect model, run as its users run it, with its JSON parsed back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tests/image/image_files.h"
#include "tests/mesh/json_value.h"
#include "tests/mesh/model_file.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

// Runs the inspector as a child process and compares its exit status, JSON output and error text
// with what the model files should give. Most tests build a .3ds from chunks in memory, write it
// to the scratch directory, call inspect() and parse the standard output into a JsonValue. Status
// 0 means the program would load the model, 1 that it would give up, and 2 that the arguments are
// wrong. The JSON is expected with status 0 and 1 alike, while status 2 leaves standard output
// empty.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The child runs inside the scratch directory, so tests pass relative names and find the same
// names in messages and JSON, free of the directory's own path.
Outcome inspect(const ScratchDirectory& dir, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {binaryDirectory() + "/tools/penumbrix-inspect", "model"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess child(argv, dir.path());
    // The wait comes before the exit code and output are collected. It is an EXPECT because an
    // ASSERT can be used only in a function that returns void.
    EXPECT_TRUE(child.waitForExit(60));
    return {child.exitCode(), child.output(), child.errorOutput()};
}

std::string redBmp()
{
    BmpShape shape;
    shape.width = 2;
    shape.height = 2;
    // BMP stores blue first, so 00 00 FF is red. The explicit length of 6 is needed because a
    // string made from the literal alone would end at its first zero byte.
    shape.rows = paddedRows({std::string("\0\0\xFF\0\0\xFF", 6), std::string("\0\0\xFF\0\0\xFF", 6)});
    return bmpFile(shape);
}

}  // namespace

// GoogleTest makes a new fixture for each test, so each starts with a scratch directory of its own
// and file names can be used again.
class InspectModelTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

TEST_F(InspectModelTest, ReportsMaterialsObjectsEdgesAndTheLight)
{
    // A closed cube, and a fan whose three triangles share one edge, one of
    // them wound the other way; the cube's material has its texture on disk.
    std::vector<Vector3> fan = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {0, -1, 5}, {-1, 0, 5}};
    // The material says just "a.bmp", yet the file lies in data/. The texture is looked for beside
    // the model, which is why the JSON is expected to give "data/a.bmp".
    scratch.write("data/a.bmp", redBmp());
    scratch.write("data/scene.3ds",
                  modelFile({materialChunk("Stone", {10, 20, 30}, "a.bmp"), materialChunk("D\xE9" "cor", {1, 2, 3}),
                             meshObject("Cube", {vertexList(cubeVertices({0, 0, 0}, 1)),
                                                 faceList(cubeFaces(), {faceGroup("Stone", {0})})}),
                             meshObject("Fan", {vertexList(fan), faceList({{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
                                                                          {faceGroup("missing", {0})})})}));
    // The light lies on the x axis beyond the cube, in front of one side and behind the planes of
    // the other five.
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
    // A material without a texture name has a null here, unlike one whose texture is named but not
    // found, which gets an object with a verdict.
    EXPECT_EQ(json["materials"][1]["texture"].kind, JsonValue::Kind::Null);

    ASSERT_EQ(json["objects"].size(), 2u);
    const JsonValue& cube = json["objects"][0];
    EXPECT_EQ(cube["name"].string, "Cube");
    EXPECT_EQ(cube["vertexCount"].integer(), 8);
    EXPECT_EQ(cube["faceCount"].integer(), 12);
    EXPECT_EQ(cube["texCoordCount"].integer(), 0);
    // The face group names Stone but lists only face 0; the index still holds for the whole
    // object.
    EXPECT_EQ(cube["materialIndex"].integer(), 0);
    EXPECT_TRUE(cube["textured"].boolean);
    // Twelve triangles have 36 sides, which pair up into 18 edges with two faces each, so none is
    // open.
    EXPECT_EQ(cube["openEdges"].integer(), 0);
    EXPECT_EQ(cube["edgesSharedByThreeOrMore"].integer(), 0);
    // The lit side is two triangles. The diagonal between them has light on both sides, so the
    // silhouette is the 4 outer edges of the square.
    EXPECT_EQ(cube["light"]["litFaces"].integer(), 2);
    EXPECT_EQ(cube["light"]["silhouetteEdges"].integer(), 4);

    const JsonValue& fanObject = json["objects"][1];
    // -1 stands for a group whose material name matches none in the file, and goes with `textured`
    // false.
    EXPECT_EQ(fanObject["materialIndex"].integer(), -1);
    EXPECT_FALSE(fanObject["textured"].boolean);
    // Six outer edges are open; the shared edge 0-1 has three faces, of which
    // the first keeps the last and the others point back at it.
    EXPECT_EQ(fanObject["openEdges"].integer(), 6);
    EXPECT_EQ(fanObject["edgesSharedByThreeOrMore"].integer(), 1);
}

TEST_F(InspectModelTest, RejectedFilesGiveTheProgramsMessageStatusOneAndTheJsonAlways)
{
    std::string good = modelFile({meshObject("Tri", {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faceList({{0, 1, 2}})})});
    // Dropping the last 4 bytes leaves the length in the main chunk's header as it was, so the
    // header claims more than the file has.
    scratch.write("cut.3ds", good.substr(0, good.size() - 4));
    scratch.write("other.3ds", "MZ not a model");
    scratch.write("picture.3ds", redBmp());
    scratch.write("empty.3ds", "");
    scratch.write("folder.3ds/inside", "");
    // The link points at itself, so opening it fails. That gives the "Unable to find" message,
    // while a directory or an empty file gets as far as the missing main chunk.
    ASSERT_EQ(symlink("loop.3ds", (scratch.path() + "/loop.3ds").c_str()), 0);
    // A sound model whose texture cannot be read: the scene would give up.
    scratch.write("models/textured.3ds", modelFile({materialChunk("Skin", {}, "skin.bmp"), materialChunk("Ok", {}, "ok.bmp")}));
    scratch.write("models/ok.bmp", redBmp());
    // An empty `why` means that the key is absent from the JSON, not that it holds an empty text.
    // `objects` counts what was read before the file was given up.
    struct Case {
        std::string file;
        std::string message;  // the program's
        std::string why;      // what the file is, for one the reader does not take as a model at all
        std::size_t objects;
    };
    const std::string notAModel = "not a 3DS file: it does not start with the main chunk's identifier, 0x4D4D";
    const Case cases[] = {
        // The main chunk runs past the end; the vertices before the cut are read.
        {"cut.3ds", "Error: The file is damaged: cut.3ds!\n", "", 1},
        {"other.3ds", "Error: Unable to load PRIMARY chuck from file: other.3ds!\n", notAModel, 0},
        {"picture.3ds", "Error: Unable to load PRIMARY chuck from file: picture.3ds!\n",
         "not a 3DS file: it holds a BMP image", 0},
        {"empty.3ds", "Error: Unable to load PRIMARY chuck from file: empty.3ds!\n", "an empty file", 0},
        {"folder.3ds", "Error: Unable to load PRIMARY chuck from file: folder.3ds!\n", "is a directory", 0},
        {"loop.3ds", "Error: Unable to find the file: loop.3ds!\n", "too many levels of symbolic links", 0},
        {"absent.3ds", "Error: Unable to find the file: absent.3ds!\n", "no such file", 0},
        {"models/textured.3ds", "Nen\xC3\xA1jden\xC3\xBD s\xC3\xBA" "bor: models/skin.bmp\n", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Outcome run = inspect(scratch, {c.file});
        EXPECT_EQ(run.status, 1);
        // The tool puts a comma in numbers from 1,000 up and std::to_string does not, so this
        // comparison needs a model smaller than that.
        const std::string damage = c.file == "cut.3ds" ? "cut.3ds: damaged: the main chunk claims " +
                                                             std::to_string(good.size()) + " bytes; the file has " +
                                                             std::to_string(good.size() - 4) +
                                                             " (chunk 0x4D4D at offset 0)\n"
                                                       : "";
        // The order on the error stream is fixed: the program's own message, then what the file
        // is, then where it is damaged.
        EXPECT_EQ(run.err, c.message + (c.why.empty() ? "" : c.file + ": " + c.why + "\n") + damage);
        JsonValue json;
        std::string error;
        ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
        EXPECT_EQ(json["file"].string, c.file);
        EXPECT_EQ(json["loads"].kind, JsonValue::Kind::Bool);
        EXPECT_FALSE(json["loads"].boolean);
        ASSERT_EQ(json["messages"].size(), 1u);
        // The JSON holds the message without the newline that ends it on the error stream.
        EXPECT_EQ(json["messages"][0].string + "\n", c.message);
        // The lookup below gives an empty string for an absent key as well, so has() is what tells
        // the two apart.
        EXPECT_EQ(json.has("why"), !c.why.empty());
        EXPECT_EQ(json["why"].string, c.why);
        EXPECT_EQ(json["damage"].kind, damage.empty() ? JsonValue::Kind::Null : JsonValue::Kind::Object);
        EXPECT_EQ(json["objects"].size(), c.objects);
        // Bounds need vertices: the cut file still has those read before its end, and the others
        // have none and get null.
        EXPECT_EQ(json["bounds"].kind, c.objects ? JsonValue::Kind::Object : JsonValue::Kind::Null);
    }
    EXPECT_EQ(inspect(scratch, {}).status, 2);
    // cut.3ds exists and would give status 1, so 2 shows that wrong arguments win over a bad file.
    // "nan" is refused although C's number parser accepts it.
    EXPECT_EQ(inspect(scratch, {"cut.3ds", "--light", "1", "x", "2"}).status, 2);
    EXPECT_EQ(inspect(scratch, {"cut.3ds", "--light", "1", "nan", "2"}).status, 2);
}

// A wrong argument is named with what is wrong about it, before the usage
// line; nothing goes to standard output.
TEST_F(InspectModelTest, AWrongArgumentIsNamedBeforeTheUsage)
{
    const std::string usage = "usage: penumbrix-inspect model FILE.3ds [--light X Y Z]\n";
    const std::string light = "--light takes the light's position, three numbers X Y Z, not ";
    // The cases cover a word, a NaN, a value too large for a double and a missing third number. In
    // "--light 1 2 3" the option takes all three values, so none is left over to be the file.
    const struct {
        std::vector<std::string> arguments;
        std::string why;
    } cases[] = {
        {{}, "no FILE.3ds given"},
        {{"a.3ds", "--light", "1", "x", "2"}, light + "'x'"},
        {{"a.3ds", "--light", "1", "nan", "2"}, light + "'nan'"},
        {{"a.3ds", "--light", "1", "2", "1e999"}, light + "'1e999'"},
        {{"a.3ds", "--light", "1", "2"}, "--light needs the light's position, three numbers X Y Z"},
        {{"--light", "1", "2", "3"}, "no FILE.3ds given"},
        {{"a.3ds", "--lights", "1", "2", "3"}, "unknown option '--lights'"},
        {{"a.3ds", "b.3ds"}, "one FILE.3ds at a time: 'b.3ds' is a second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Outcome run = inspect(scratch, c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The whole stream is compared, so exactly one reason may stand before the usage line.
        EXPECT_EQ(run.err, "penumbrix-inspect model: " + c.why + "\n" + usage);
    }
    // Negative and fractional coordinates are numbers like any other.
    scratch.write("a.3ds", modelFile({meshObject("Tri", {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                                         faceList({{0, 1, 2}})})}));
    // What follows --light is read as a coordinate even with a leading minus, which elsewhere
    // could look like an option.
    EXPECT_EQ(inspect(scratch, {"a.3ds", "--light", "-1.5", "-2", "3e1"}).status, 0);
}

// A damaged file shows what was read before the damage, and `damage` says
// where it is (the chunk and the offset of its header) and what the chunk
// claims against what the file holds.
TEST_F(InspectModelTest, ADamagedFileSaysWhereAndWhatAndShowsWhatCameBefore)
{
    // The shipped crate cut in half: the main chunk claims the whole file.
    const std::string kocka = fileBytes(sourceDirectory() + "/data/kocka.3ds");
    // The cut at 545 and the texts below hold for a file of exactly this size. If the crate
    // changes, this stops the test before those checks mislead.
    ASSERT_EQ(kocka.size(), 1091u) << "the shipped data/kocka.3ds";
    scratch.write("data/kocka.3ds", kocka.substr(0, 545));
    Outcome run = inspect(scratch, {"data/kocka.3ds"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error: The file is damaged: data/kocka.3ds!\n"
                       "data/kocka.3ds: damaged: the main chunk claims 1,091 bytes; the file has 545 (chunk 0x4D4D at "
                       "offset 0)\n");
    JsonValue json;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    EXPECT_EQ(json["damage"]["chunk"].string, "0x4D4D");
    EXPECT_EQ(json["damage"]["offset"].integer(), 0);
    EXPECT_EQ(json["damage"]["what"].string, "the main chunk claims 1,091 bytes; the file has 545");
    // The material and the cube's vertices lie before the cut; its faces do not.
    ASSERT_EQ(json["materials"].size(), 1u);
    EXPECT_EQ(json["materials"][0]["name"].string, "Crate");
    ASSERT_EQ(json["objects"].size(), 1u);
    EXPECT_EQ(json["objects"][0]["name"].string, "Cube");
    EXPECT_EQ(json["objects"][0]["vertexCount"].integer(), 24);
    // The face list is not complete at the cut, so its count is 0. The bounds are there all the
    // same, since they come from the vertices.
    EXPECT_EQ(json["objects"][0]["faceCount"].integer(), 0);
    EXPECT_EQ(json["objects"][0]["bounds"].kind, JsonValue::Kind::Object);

    // Cut in the texture coordinates, after the faces and their group: all
    // that comes before the cut is shown, the group too.
    const std::string coords =
        modelFile({materialChunk("Crate"),
                   meshObject("Cube", {vertexList(cubeVertices({0, 0, 0}, 1)),
                                       faceList(cubeFaces(), {faceGroup("Crate", {0, 1, 2})}),
                                       texCoordList(std::vector<std::array<float, 2>>(8, {0.5f, 0.5f}))})});
    // Eight pairs of floats take 64 bytes. Losing 10 leaves six whole pairs, yet the count
    // expected below is 0: a list that is cut counts as not read at all.
    scratch.write("coords.3ds", coords.substr(0, coords.size() - 10));
    run = inspect(scratch, {"coords.3ds"});
    EXPECT_EQ(run.status, 1);
    // Emptied before it is used again, so nothing from the run before can satisfy a check.
    json = JsonValue();
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    EXPECT_EQ(json["damage"]["what"].string, "the main chunk claims " + std::to_string(coords.size()) +
                                                 " bytes; the file has " + std::to_string(coords.size() - 10));
    ASSERT_EQ(json["objects"].size(), 1u);
    EXPECT_EQ(json["objects"][0]["faceCount"].integer(), 12);
    EXPECT_EQ(json["objects"][0]["texCoordCount"].integer(), 0);
    ASSERT_EQ(json["objects"][0]["faceGroups"].size(), 1u);
    EXPECT_EQ(json["objects"][0]["faceGroups"][0]["faces"].integer(), 3);
    EXPECT_EQ(json["objects"][0]["materialIndex"].integer(), 0);

    // A face that names a vertex the object does not have: the faces go, and
    // the object's note says why its face group has more faces than it.
    std::vector<Vector3> vertices;
    // Three cubes of 8 vertices give the 24 that the damage text counts. The faces use just the
    // first cube's, so the extra vertices are harmless.
    for (float x : {0.0f, 3.0f, 6.0f}) {
        const std::vector<Vector3> cube = cubeVertices({x, 0, 0}, 1);
        vertices.insert(vertices.end(), cube.begin(), cube.end());
    }
    std::vector<Triangle> faces = cubeFaces();
    // This changes the second corner of the fourth triangle, hence "face 3" in the message. The
    // chunk lengths stay right, so the damage lies in the contents alone.
    faces[3][1] = 9999;
    std::vector<std::uint16_t> all(faces.size());
    // The group lists all 12 faces, so its count can be told from the object's faceCount, which
    // drops to 0.
    for (std::size_t f = 0; f < all.size(); ++f)
        all[f] = static_cast<std::uint16_t>(f);
    // Kept in a variable because its bytes are searched for in the finished file, which gives the
    // offset that the tool should report without working it out by hand.
    const FileChunk list = faceList(faces, {faceGroup("Crate", all)});
    const std::string file = modelFile({materialChunk("Crate"), meshObject("Cube", {vertexList(vertices), list}),
                                        meshObject("After", {vertexList(cubeVertices({0, 0, 0}, 1))})});
    scratch.write("face.3ds", file);
    run = inspect(scratch, {"face.3ds"});
    EXPECT_EQ(run.status, 1);
    json = JsonValue();
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    // The chunk's bytes begin with its header, and the offset in the report is the header's too.
    // "After" has no face list, so the first match is the one wanted.
    const std::size_t listAt = file.find(list.bytes());
    ASSERT_NE(listAt, std::string::npos);
    EXPECT_EQ(json["damage"]["chunk"].string, "0x4120");
    EXPECT_EQ(json["damage"]["offset"].integer(), static_cast<long long>(listAt));
    EXPECT_EQ(json["damage"]["what"].string, "face 3 names vertex 9999 of 24");
    EXPECT_EQ(run.err, "Error: The file is damaged: face.3ds!\nface.3ds: damaged: face 3 names vertex 9999 of 24 (chunk "
                       "0x4120 at offset " + std::to_string(listAt) + ")\n");
    ASSERT_EQ(json["objects"].size(), 1u) << "nothing after the damage is read";
    const JsonValue& cube = json["objects"][0];
    EXPECT_EQ(cube["faceCount"].integer(), 0);
    EXPECT_EQ(cube["faceGroups"][0]["faces"].integer(), 12);
    // At least one note and not exactly one: only the first, about the damage, matters here.
    ASSERT_GE(cube["notes"].size(), 1u);
    EXPECT_EQ(cube["notes"][0].string,
              "the file is damaged in this object: face 3 names vertex 9999 of 24; the program reads nothing after it");

    // A sound file has no damage.
    scratch.write("sound.3ds", modelFile({meshObject("Cube", {vertexList(vertices), faceList(cubeFaces())})}));
    run = inspect(scratch, {"sound.3ds"});
    json = JsonValue();
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    EXPECT_EQ(json["damage"].kind, JsonValue::Kind::Null);
    EXPECT_FALSE(json.has("why"));
}

// Paths are bytes of the system, UTF-8 here, and pass unchanged; names from
// the model file are UTF-8 where they are that and Windows-1252 (so also
// Latin-1) otherwise; the JSON is valid UTF-8 whatever the bytes.
TEST_F(InspectModelTest, NamesAreUtf8AsTheirToolMeantThemAndPathsPassUnchanged)
{
    const std::string folder = "j\xC3\xBCrgen inst/";
    TgaShape wood;
    wood.width = wood.height = 2;
    // 2 x 2 pixels of 3 bytes make 12, so the texture is complete and the second material can read
    // it.
    wood.afterHeader = std::string(12, '\x40');
    // The file is stored under the UTF-8 spelling alone. The first material spells the same name
    // in Latin-1, which differs in its bytes: it looks the same in the JSON but finds no file.
    scratch.write(folder + "w\xC3\xB6" "d.tga", tgaFile(wood));
    scratch.write(folder + "m.3ds",
                  modelFile({materialChunk("Barri\xE8re_I", {}, "w\xF6" "d.tga"),
                             materialChunk("D\xC3\xA9" "cor", {}, "w\xC3\xB6" "d.tga"),
                             meshObject("Ch\xE2teau", {vertexList(cubeVertices({0, 0, 0}, 1)),
                                                       faceList(cubeFaces(), {faceGroup("Barri\xE8re_I", {0}),
                                                                              faceGroup("barri\xE8re_i", {1})})})}));
    Outcome run = inspect(scratch, {folder + "m.3ds"});
    // One texture that cannot be found is enough for status 1, although the second material's is
    // read.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Nenájdený súbor: jürgen inst/wöd.tga\n");
    EXPECT_TRUE(isValidUtf8(run.out));
    JsonValue json;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    EXPECT_EQ(json["file"].string, "jürgen inst/m.3ds");
    ASSERT_EQ(json["messages"].size(), 1u);
    EXPECT_EQ(json["messages"][0].string, "Nenájdený súbor: jürgen inst/wöd.tga");
    const JsonValue& latin = json["materials"][0];
    EXPECT_EQ(latin["name"].string, "Barrière_I");
    EXPECT_EQ(latin["textureFile"].string, "wöd.tga");
    EXPECT_EQ(latin["texture"]["verdict"].string, "no such file");
    const JsonValue& utf8 = json["materials"][1];
    EXPECT_EQ(utf8["name"].string, "Décor");
    EXPECT_EQ(utf8["textureFile"].string, "wöd.tga");
    EXPECT_EQ(utf8["texture"]["file"].string, "jürgen inst/wöd.tga");
    EXPECT_EQ(utf8["texture"]["verdict"].string, "read");
    const JsonValue& castle = json["objects"][0];
    EXPECT_EQ(castle["name"].string, "Château");
    EXPECT_EQ(castle["faceGroups"][0]["material"].string, "Barrière_I");
    EXPECT_EQ(castle["faceGroups"][1]["material"].string, "barrière_i");
    // The two group names differ only in the case of B and I. The first finds its material and
    // brings no note, so the note on the second comes first.
    EXPECT_EQ(castle["notes"][0].string, "its face group names \"barrière_i\", but no material has that name (names "
                                         "must match exactly, in case and spaces too)");

    // A folder whose name is not UTF-8 (Latin-1 é): its bytes stay on the
    // error stream, and the JSON marks each with U+FFFD.
    scratch.write("caf\xE9/m.3ds", "");
    run = inspect(scratch, {"caf\xE9/m.3ds"});
    // The raw byte \xE9 is expected here. No split literal is needed, since the slash after it is
    // not a hex digit.
    EXPECT_EQ(run.err, "Error: Unable to load PRIMARY chuck from file: caf\xE9/m.3ds!\ncaf\xE9/m.3ds: an empty file\n");
    EXPECT_TRUE(isValidUtf8(run.out));
    json = JsonValue();
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    // EF BF BD is U+FFFD in UTF-8, one for the single byte that is not valid.
    EXPECT_EQ(json["file"].string, "caf\xEF\xBF\xBD/m.3ds");
    EXPECT_EQ(json["messages"][0].string, "Error: Unable to load PRIMARY chuck from file: caf\xEF\xBF\xBD/m.3ds!");
}

TEST_F(InspectModelTest, EdgesOfThreeOrMoreCountDistinctFacesOnly)
{
    // (0, 1, 0) has the edge 0-1 twice; with (0, 1, 2) that is two faces.
    // A third face on the edge makes it crowded.
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    scratch.write("m.3ds", modelFile({meshObject("Two", {vertexList(points), faceList({{0, 1, 2}, {0, 1, 0}})}),
                                      meshObject("Three", {vertexList(points), faceList({{0, 1, 2}, {0, 1, 0}, {1, 0, 3}})})}));
    Outcome run = inspect(scratch, {"m.3ds"});
    // A crowded edge or a face that uses a vertex twice does not stop the program, so the status
    // stays 0.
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
    TgaShape tooLarge;  // read, but its stretch to 16384 x 16384 is refused
    tooLarge.width = tooLarge.height = 9000;
    scratch.write("models/ok.bmp", redBmp());
    // The text is 19 bytes long, the number that the reason gives against the 54 of a BMP's two
    // headers.
    scratch.write("models/broken.bmp", "BM and nothing more");
    // A BMP under a .png name: the reader is chosen by extension, so it is refused, and the
    // contents serve only to complete the reason.
    scratch.write("models/picture.png", redBmp());
    scratch.write("models/huge.tga", tgaFile(tooLarge));
    // The second material asks for "OK.BMP" while the file is ok.bmp. The JSON is expected to show
    // the file as found, so letter case does not matter in this search.
    scratch.write("models/textures.3ds",
                  modelFile({materialChunk("Skin", {}, "skin.bmp"), materialChunk("Ok", {}, "OK.BMP"),
                             materialChunk("Broken", {}, "broken.bmp"), materialChunk("Png", {}, "picture.png"),
                             materialChunk("Plain", {1, 2, 3}), tri}));
    scratch.write("models/huge.3ds", modelFile({materialChunk("Huge", {}, "huge.tga"), tri}));
    // Damaged after its first object: what came before is shown, without
    // the neighbours that a damaged file never gets; its textures are judged
    // though the program would not come to load them.
    FileChunk bad = meshObject("Bad", {vertexList({{0, 0, 0}})});
    // The first child of the object is its mesh chunk, whose first child is the vertex list. With
    // one vertex that list is 6 + 2 + 12 = 20 bytes long, so a claim of 500 runs past the mesh
    // chunk around it.
    bad.children[0].children[0].length = 500;
    scratch.write("models/damaged.3ds", modelFile({materialChunk("Skin", {}, "skin.bmp"), tri, bad}));

    struct Texture {
        std::string file;  // "" for null
        std::string verdict;
        std::string why;
    };
    // `messages` holds what the JSON lists, and `errors` the same lines with the reason put before
    // each one whose file is there. For damaged.3ds the textures are judged but cause no message,
    // as the damage comes first.
    struct Case {
        std::string model;
        std::string messages;  // the boxes
        // The error stream before `damage`: the boxes, each after the reason
        // that the program gives with it when the file is there.
        std::string errors;
        std::vector<Texture> textures;
        // False where the neighbours of faces were never worked out; openEdges is then null and
        // `light` absent.
        bool adjacency;
        std::string damage;    // the error stream's last line
    };
    const std::string notFound = "Nen\xC3\xA1jden\xC3\xBD s\xC3\xBA" "bor: ";
    const Case cases[] = {
        {"models/textures.3ds", notFound + "models/skin.bmp\n" + notFound + "models/broken.bmp\n" + notFound + "models/picture.png\n",
         notFound + "models/skin.bmp\n" +
             "models/broken.bmp: refused: the reader rejects it: too short: 19 bytes, less than the 54 of its two headers\n" +
             notFound + "models/broken.bmp\n" +
             "models/picture.png: refused: no reader for its extension: the program reads .bmp, .jpg, .jpeg and .tga "
             "files; this one holds a BMP image\n" +
             notFound + "models/picture.png\n",
         {{"", "no such file", ""},
          {"models/ok.bmp", "read", ""},
          {"models/broken.bmp", "the reader rejects it", "too short: 19 bytes, less than the 54 of its two headers"},
          {"models/picture.png", "no reader for its extension",
           "the program reads .bmp, .jpg, .jpeg and .tga files; this one holds a BMP image"}},
         true, ""},
        {"models/huge.3ds", notFound + "models/huge.tga\n",
         "models/huge.tga: refused: too large to fit: 9000 x 9000 stretched to 16384 x 16384 needs more than the 256 "
         "MiB the program allows\n" +
             notFound + "models/huge.tga\n",
         {{"models/huge.tga", "too large to fit",
           "9000 x 9000 stretched to 16384 x 16384 needs more than the 256 MiB the program allows"}},
         true, ""},
        {"models/damaged.3ds", "Error: The file is damaged: models/damaged.3ds!\n",
         "Error: The file is damaged: models/damaged.3ds!\n", {{"", "no such file", ""}}, false,
         "models/damaged.3ds: damaged: the vertex list claims 500 bytes; the mesh chunk around it has 20 left (chunk "
         "0x4110 at offset 167)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The light is given for all the cases, so a missing `light` in the JSON can be due only
        // to missing neighbours.
        Outcome run = inspect(scratch, {c.model, "--light", "0", "0", "5"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.errors + c.damage);
        JsonValue json;
        std::string error;
        ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
        EXPECT_FALSE(json["loads"].boolean);
        std::string messages;
        for (const JsonValue& message : json["messages"].items)
            messages += message.string + "\n";
        EXPECT_EQ(messages, c.messages);
        // The table may list fewer textures than the file has materials: "Plain" has none and is
        // left out.
        ASSERT_GE(json["materials"].size(), c.textures.size());
        for (std::size_t i = 0; i < c.textures.size(); ++i) {
            const JsonValue& texture = json["materials"][i]["texture"];
            // A null file and an empty name are made equal here, as the table uses "" for null.
            EXPECT_EQ(texture["file"].kind == JsonValue::Kind::Null ? "" : texture["file"].string, c.textures[i].file);
            EXPECT_EQ(texture["verdict"].string, c.textures[i].verdict);
            EXPECT_EQ(texture["why"].string, c.textures[i].why);
        }
        ASSERT_GE(json["objects"].size(), 1u);
        const JsonValue& first = json["objects"][0];
        EXPECT_EQ(first["name"].string, "Tri");
        EXPECT_EQ(first["faceCount"].integer(), 1);
        EXPECT_EQ(first["openEdges"].kind == JsonValue::Kind::Null, !c.adjacency);
        EXPECT_EQ(first.has("light"), c.adjacency);
    }
}

namespace {

// A keyframer object node naming `object`, with its node header only.
FileChunk objectNode(const std::string& object)
{
    return chunk(0xB002, {}, {chunk(0xB010, text(object) + u16(0) + u16(0) + u16(0xFFFF))});
}

// The values are narrowed to float so that they can be compared exactly with float literals. A
// list without items gives an empty vector.
std::vector<float> numbers(const JsonValue& list)
{
    std::vector<float> out;
    for (const JsonValue& item : list.items)
        out.push_back(static_cast<float>(item.number));
    return out;
}

std::vector<std::string> strings(const JsonValue& list)
{
    std::vector<std::string> out;
    for (const JsonValue& item : list.items)
        out.push_back(item.string);
    return out;
}

}  // namespace

TEST_F(InspectModelTest, ShowsBoundsFaceGroupsMatricesKeyframerNodesAndWhatTheProgramIgnores)
{
    const std::vector<Triangle> box = cubeFaces();
    std::vector<Vector3> far = cubeVertices({10, 20, 30}, 0.5f);
    // A NaN spoils simple minimum and maximum sums, so it checks that the bounds leave such a
    // vertex out. No face uses it, so it affects nothing else.
    far.push_back({std::nanf(""), 0.0f, 0.0f});  // used by no face
    // Three rows of three numbers for the axes, then the position 4, 5, 6. The values are not the
    // identity, so applying the matrix would show, and their order can be checked.
    const std::string matrix = f32(1) + f32(0) + f32(0) + f32(0) + f32(0) + f32(-1) + f32(0) + f32(1) + f32(0) +
                               f32(4) + f32(5) + f32(6);
    // Put together chunk by chunk because the order matters: "Later" must follow the object that
    // names it, and the keyframer section stands beside the 0x3D3D chunk, not in it.
    const std::string file =
        chunk(0x4D4D, {},
              {versionChunk(3),
               chunk(0x3D3D, {},
                     {materialChunk("Stone", {10, 20, 30}),
                      // Two groups, the last of which names no material there is.
                      meshObject("Cube", {vertexList(cubeVertices({0, 0, 0}, 1)),
                                          faceList(box, {faceGroup("Stone", {0, 1, 2, 3, 4, 5}),
                                                         faceGroup("stone", {6, 7, 8, 9, 10, 11})}),
                                          chunk(0x4160, matrix)}),
                      // No group at all: materialIndex 0, the first material's colour.
                      meshObject("Plain", {vertexList(far), faceList(box)}),
                      // A material that is read only after the object.
                      meshObject("Early", {vertexList(cubeVertices({0, 0, 0}, 1)),
                                           faceList(box, {faceGroup("Later", {0})})}),
                      materialChunk("Later", {1, 2, 3}),
                      // A light: no mesh, no box.
                      chunk(0x4000, text("Lamp"), {chunk(0x4600, f32(0) + f32(0) + f32(0))})}),
               chunk(0xB000, {}, {objectNode("Cube"), objectNode("Plain"), objectNode("Plain")})})
            .bytes();
    scratch.write("m.3ds", file);
    Outcome run = inspect(scratch, {"m.3ds"});
    // All that the program merely ignores leads to notes, so the status is still 0.
    ASSERT_EQ(run.status, 0) << run.err;
    JsonValue json;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    ASSERT_EQ(json["objects"].size(), 4u);
    const JsonValue& cube = json["objects"][0];
    const JsonValue& plain = json["objects"][1];
    const JsonValue& early = json["objects"][2];
    const JsonValue& lamp = json["objects"][3];

    EXPECT_EQ(numbers(cube["bounds"]["min"]), (std::vector<float>{-1, -1, -1}));
    EXPECT_EQ(numbers(cube["bounds"]["max"]), (std::vector<float>{1, 1, 1}));
    // A centre of 10, 20, 30 and a half side of 0.5 give these corners, with the NaN vertex left
    // out.
    EXPECT_EQ(numbers(plain["bounds"]["min"]), (std::vector<float>{9.5f, 19.5f, 29.5f}));
    EXPECT_EQ(numbers(plain["bounds"]["max"]), (std::vector<float>{10.5f, 20.5f, 30.5f}));
    EXPECT_EQ(lamp["bounds"].kind, JsonValue::Kind::Null);
    // The whole model's box joins those of its objects: the low corner is the first cube's and the
    // high one is Plain's. Lamp has no box and must not pull in a zero.
    EXPECT_EQ(numbers(json["bounds"]["min"]), (std::vector<float>{-1, -1, -1}));
    EXPECT_EQ(numbers(json["bounds"]["max"]), (std::vector<float>{10.5f, 20.5f, 30.5f}));

    // Every group, with the material it names and whether the reader finds it.
    ASSERT_EQ(cube["faceGroups"].size(), 2u);
    EXPECT_EQ(cube["faceGroups"][0]["material"].string, "Stone");
    EXPECT_EQ(cube["faceGroups"][0]["faces"].integer(), 6);
    EXPECT_TRUE(cube["faceGroups"][0]["found"].boolean);
    EXPECT_EQ(cube["faceGroups"][0]["materialIndex"].integer(), 0);
    EXPECT_EQ(cube["faceGroups"][1]["material"].string, "stone");
    EXPECT_FALSE(cube["faceGroups"][1]["found"].boolean);
    EXPECT_EQ(cube["faceGroups"][1]["materialIndex"].kind, JsonValue::Kind::Null);
    // The last group decides. The first one found Stone at index 0, but the second names "stone",
    // which differs in case, so the result is -1.
    EXPECT_EQ(cube["materialIndex"].integer(), -1);
    EXPECT_EQ(plain["faceGroups"].size(), 0u);
    // 0 here means that no group set it, and not that a group named the first material. The note
    // on the object tells the two apart.
    EXPECT_EQ(plain["materialIndex"].integer(), 0);
    // The name exists in the file but is read later than the object, so it is not found when it is
    // looked up.
    EXPECT_FALSE(early["faceGroups"][0]["found"].boolean);

    EXPECT_EQ(numbers(cube["localMatrix"]), (std::vector<float>{1, 0, 0, 0, 0, -1, 0, 1, 0, 4, 5, 6}));
    EXPECT_EQ(plain["localMatrix"].kind, JsonValue::Kind::Null);
    // Nodes are matched to objects by name, so two nodes called "Plain" count as 2 and an object
    // without one has 0.
    EXPECT_EQ(cube["keyframerNodes"].integer(), 1);
    EXPECT_EQ(plain["keyframerNodes"].integer(), 2);
    EXPECT_EQ(early["keyframerNodes"].integer(), 0);

    const std::vector<std::string> cubeNotes = {
        "its face group names \"stone\", but no material has that name (names must match exactly, in case and "
        "spaces too)",
        "its 2 face groups name 2 materials; the program draws all its faces with the last one's, \"stone\"",
        "its last face group finds no material, so the program draws it white",
        "has a local matrix (0x4160), which the program does not apply: it draws the vertices as stored",
        "has keyframer data (an object node), which the program does not apply: it draws the vertices as stored, "
        "with no pivot, placement or animation",
    };
    // The full lists are compared, so the order of the notes and the absence of others are checked
    // as well.
    EXPECT_EQ(strings(cube["notes"]), cubeNotes);
    const std::vector<std::string> plainNotes = {
        "names no material (it has no face group): the program draws it in the colour of the first material, "
        "\"Stone\"",
        "has keyframer data (2 object nodes, so other programs may show it 2 times), which the program does not "
        "apply: it draws it once, with the vertices as stored",
        "1 vertex with coordinates that are not finite numbers, left out of its bounds",
    };
    EXPECT_EQ(strings(plain["notes"]), plainNotes);
    const std::vector<std::string> earlyNotes = {
        "its face group names \"Later\", a material that comes after the object in the file: the program looks "
        "only at the materials before it",
        "its last face group finds no material, so the program draws it white",
    };
    EXPECT_EQ(strings(early["notes"]), earlyNotes);
    EXPECT_EQ(strings(lamp["notes"]), std::vector<std::string>{});
}

TEST_F(InspectModelTest, OpenAndCrowdedEdgesAreNotedForTheShadows)
{
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    // The file has no materials, so the first note says white. With one present, an object without
    // groups gets the first material's colour instead. The faces share edge 0-1, and each has two
    // more sides of its own: 3 x 2 = 6 open edges.
    scratch.write("m.3ds", modelFile({meshObject("Fan", {vertexList(points), faceList({{0, 1, 2}, {1, 0, 3}, {0, 1, 4}})})}));
    Outcome run = inspect(scratch, {"m.3ds"});
    ASSERT_EQ(run.status, 0) << run.err;
    JsonValue json;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    const std::vector<std::string> notes = {
        "names no material (it has no face group): the program draws it white",
        "6 open face edges (no face across): as a shadow caster its shadow volume is open there, so its shadows "
        "can leak or go missing",
        "1 edge shared by three or more faces: as a shadow caster its silhouette is wrong there, so its shadows can "
        "be miscounted",
    };
    EXPECT_EQ(strings(json["objects"][0]["notes"]), notes);
}

TEST_F(InspectModelTest, FaceListsInsideFaceListsAreFollowedAsDeepAsTheFileGoes)
{
    // 200000 face lists of no faces, each inside the one before, and in the
    // innermost a face and its material group: 1.6 MB of file, and as many
    // levels to follow to the group.
    constexpr std::uint32_t depth = 200000;
    const std::string innermost = faceList({{0, 1, 2}}, {faceGroup("Stone", {0})}).bytes();
    std::string between;
    // The outermost list comes from chunk() and the innermost is built above, so the loop writes
    // levels 2 to depth - 1. Each is a 6-byte header and a zero count, 8 bytes, and must claim all
    // that lies inside it: level 199999 claims 8 plus the innermost, level 2 claims 8 x 199998
    // plus the innermost.
    for (std::uint32_t level = 2; level < depth; ++level)
        between += u16(0x4120) + u32(8 * (depth - level) + static_cast<std::uint32_t>(innermost.size())) + u16(0);
    scratch.write("deep.3ds", modelFile({materialChunk("Stone"),
                                         meshObject("Deep", {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                                             chunk(0x4120, u16(0) + between + innermost)})}));
    Outcome run = inspect(scratch, {"deep.3ds"});
    ASSERT_EQ(run.status, 0) << run.err;
    JsonValue json;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    const JsonValue& deep = json["objects"][0];
    // The only face stands in the innermost list, so a count of 1 shows that its faces reach the
    // object through all the empty lists above.
    EXPECT_EQ(deep["faceCount"].integer(), 1);
    EXPECT_EQ(deep["materialIndex"].integer(), 0);
    ASSERT_EQ(deep["faceGroups"].size(), 1u);
    EXPECT_EQ(deep["faceGroups"][0]["material"].string, "Stone");
    EXPECT_EQ(deep["faceGroups"][0]["faces"].integer(), 1);
    EXPECT_TRUE(deep["faceGroups"][0]["found"].boolean);
}

TEST_F(InspectModelTest, ObjectsWithoutFacesHaveNoOpenEdgesAndControlBytesInNamesAreEscaped)
{
    // Points alone, with and without an empty face list, beside a cube; the
    // file's, a material's and an object's name hold control bytes up to
    // 0x1F, which JSON allows only as escapes.
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::string file = "m\x1F.3ds";
    scratch.write(file, modelFile({materialChunk("Ink\x01\x1F", {1, 2, 3}),
                                   meshObject("Dots\x1F\x1E", {vertexList(points)}),
                                   meshObject("NoFaces", {vertexList(points), faceList({})}),
                                   meshObject("Cube", {vertexList(cubeVertices({0, 0, 0}, 1)), faceList(cubeFaces())})}));
    Outcome run = inspect(scratch, {file, "--light", "0", "5", "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    JsonValue json;
    std::string error;
    ASSERT_TRUE(parseJson(run.out, json, error)) << error << "\n" << run.out;
    // Comparing after the parse shows that the escapes turn back into the same bytes; a raw
    // control byte in a string would not be valid JSON.
    EXPECT_EQ(json["file"].string, file);
    EXPECT_EQ(json["materials"][0]["name"].string, "Ink\x01\x1F");
    ASSERT_EQ(json["objects"].size(), 3u);
    EXPECT_EQ(json["objects"][0]["name"].string, "Dots\x1F\x1E");
    for (std::size_t i = 0; i < 3; ++i) {
        const JsonValue& object = json["objects"][i];
        SCOPED_TRACE(object["name"].string);
        // The kind is checked as well as the value. A null would mean that neighbours were not
        // worked out, while an object without faces has them worked out and simply has 0 open
        // edges.
        EXPECT_EQ(object["openEdges"].kind, JsonValue::Kind::Number);
        EXPECT_EQ(object["openEdges"].integer(), 0);
        ASSERT_TRUE(object.has("light"));
        // Index 2 is the cube, with the light straight above its top: two lit triangles and the 4
        // edges around them. The other two objects have no faces to light.
        EXPECT_EQ(object["light"]["litFaces"].integer(), i == 2 ? 2 : 0);
        EXPECT_EQ(object["light"]["silhouetteEdges"].integer(), i == 2 ? 4 : 0);
    }
}
