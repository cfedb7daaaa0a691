// Material textures on real Mesa: where the files are looked for, what a
// failed load leaves, and how textured objects draw.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "image/texture.h"
#include "mesh/material_textures.h"
#include "mesh/mesh_model.h"
#include "state/extensions.h"
#include "state/scene_failed.h"
#include "tests/image/image_files.h"
#include "tests/mesh/model_file.h"
#include "tests/mesh/plain_view.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

constexpr int SIZE = 64;


// A 2 x 2 BMP of one colour.
std::string bmpOf(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::string pixel = {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    BmpShape shape;
    shape.width = 2;
    shape.height = 2;
    shape.rows = paddedRows({pixel + pixel, pixel + pixel});
    return bmpFile(shape);
}

// A quad over the left or the right half of the view, with or without
// texture coordinates.
FileChunk halfQuad(const std::string& name, bool right, std::vector<FileChunk> groups, bool coords = true)
{
    float x0 = right ? 0.0f : -1.0f, x1 = x0 + 1.0f;
    std::vector<FileChunk> lists = {vertexList({{x0, -1, 0}, {x1, -1, 0}, {x1, 1, 0}, {x0, 1, 0}}),
                                    faceList({{0, 1, 2}, {0, 2, 3}}, std::move(groups))};
    if (coords)
        lists.push_back(texCoordList({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    return meshObject(name, std::move(lists));
}

class MaterialTexturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GL_READY(gl);
        sceneFailed = false;
        glExtensions = GlExtensions();
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glExtensions.maxTextureSize);
        scripted.install();
    }

    GlTestWindow gl{SIZE, SIZE};
    ScratchDirectory scratch;
    ScriptedPlatform scripted;
};

TEST_F(MaterialTexturesTest, TextureFilesAreLookedForBesideTheModel)
{
    // Only the copy in the model's folder is red; a backslash is no separator.
    scratch.write("data/a.bmp", bmpOf(255, 0, 0));
    scratch.write("a.bmp", bmpOf(0, 0, 255));
    scratch.write("data/sub\\b.bmp", bmpOf(0, 255, 0));
    scratch.write("data/kocka.3ds", modelFile({materialChunk("A", {}, "a.bmp"), materialChunk("Plain", {1, 2, 3}),
                                               materialChunk("B", {}, "sub\\b.bmp")}));
    MeshModel model("data/kocka.3ds", 0, true);
    EXPECT_FALSE(sceneFailed);
    EXPECT_TRUE(scripted.boxes.empty());
    ASSERT_NE(model.textures, nullptr);
    EXPECT_NE(model.textures[0].glName, 0u);
    EXPECT_STREQ(model.textures[0].fileName, "data/a.bmp");
    EXPECT_EQ(model.textures[1].glName, 0u);  // no texture file: no load
    EXPECT_STREQ(model.textures[2].fileName, "data/sub\\b.bmp");

    // Without a folder in the model path the working directory is used.
    scratch.write("kocka.3ds", modelFile({materialChunk("A", {}, "a.bmp")}));
    MeshModel here("kocka.3ds", 0, true);
    EXPECT_FALSE(sceneFailed);
    EXPECT_STREQ(here.textures[0].fileName, "a.bmp");
}

TEST_F(MaterialTexturesTest, TextureNamesInAnotherCaseAreFoundInTheModelsFolder)
{
    // The exact name first; else the first file in byte order whose name
    // matches without regard to case; folders do not count, and the name
    // that nothing matches is the one the box shows.
    scratch.write("data/mp5sil.bmp", bmpOf(255, 0, 0));
    scratch.write("data/Exact.bmp", bmpOf(0, 255, 0));
    scratch.write("data/EXACT.BMP", bmpOf(0, 0, 255));
    scratch.write("data/two.bmp", bmpOf(0, 0, 255));
    scratch.write("data/Two.bmp", bmpOf(0, 255, 0));
    scratch.write("data/folder.bmp/x", "");
    scratch.write("data/folder.BMP.bmp", bmpOf(1, 1, 1));
    scratch.write("other/mp5sil.bmp", bmpOf(1, 1, 1));
    scratch.write("data/m.3ds", modelFile({materialChunk("A", {}, "MP5SIL.BMP"), materialChunk("B", {}, "Exact.bmp"),
                                           materialChunk("C", {}, "TWO.bmp"), materialChunk("D", {}, "FOLDER.BMP"),
                                           materialChunk("E", {}, "none.BMP")}));
    MeshModel model("data/m.3ds", 0, true);
    EXPECT_TRUE(sceneFailed);
    ASSERT_EQ(scripted.boxes.size(), 2u);
    EXPECT_EQ(scripted.boxes[0].text, "data/FOLDER.BMP");
    EXPECT_EQ(scripted.boxes[1].text, "data/none.BMP");
    EXPECT_STREQ(model.textures[0].fileName, "data/mp5sil.bmp");
    EXPECT_STREQ(model.textures[1].fileName, "data/Exact.bmp");
    EXPECT_STREQ(model.textures[2].fileName, "data/Two.bmp");
    EXPECT_EQ(model.textures[3].glName, 0u);
    EXPECT_EQ(model.textures[4].glName, 0u);

    // The working directory is a folder like any other.
    scratch.write("a.bmp", bmpOf(0, 0, 255));
    EXPECT_EQ(findTextureFile("A.BMP"), "a.bmp");
    EXPECT_EQ(findTextureFile("missing/A.BMP"), "missing/A.BMP");
}

// A folder named in UTF-8, as the system names it, goes into the boxes as it
// is; a texture name from the model file is shown as UTF-8 when it is that,
// and read as Windows-1252 otherwise (so Latin-1 \xE8 is è, where Windows-1250
// would make it č).
TEST_F(MaterialTexturesTest, BoxesShowAFoldersUtf8AsItIsAndTheModelsNamesAsItsToolMeantThem)
{
    const std::string folder = "j\xC3\xBCrgen inst/data/";
    scratch.write(folder + "m.3ds", modelFile({materialChunk("A", {}, "w\xC3\xB6" "d.tga"),
                                               materialChunk("B", {}, "w\xF6" "d.tga"),
                                               materialChunk("C", {}, "Barri\xE8re_I.bmp")}));
    MeshModel model((folder + "m.3ds").c_str(), 0, true);
    EXPECT_TRUE(sceneFailed);
    ASSERT_EQ(scripted.boxes.size(), 3u);
    EXPECT_EQ(scripted.boxes[0].text, "jürgen inst/data/wöd.tga");
    EXPECT_EQ(scripted.boxes[1].text, "jürgen inst/data/wöd.tga");
    EXPECT_EQ(scripted.boxes[2].text, "jürgen inst/data/Barrière_I.bmp");
    for (const ShownBox& box : scripted.boxes)
        EXPECT_EQ(box.caption, "Nenájdený súbor");

    scripted.boxes.clear();
    MeshModel missing((folder + "none.3ds").c_str(), 0, true);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "Unable to find the file: jürgen inst/data/none.3ds!");
}

TEST_F(MaterialTexturesTest, RealModelsNamingTheirTexturesInUpperCaseLoadThem)
{
    if (testdataDirectory().empty())
        GTEST_SKIP() << "no shared test files";
    struct Case {
        const char* model;
        std::vector<std::string> files;  // per material, as found on disk
    };
    const Case cases[] = {
        {"assimp-nonbsd/mp5_sil.3ds", {"mp5sil.bmp"}},
        {"assimp/test1.3ds", {"CWALL02.jpg", "IMAGE1.jpg", "IMAGE2.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        sceneFailed = false;
        scripted.boxes.clear();
        const std::string path = testdataDirectory() + "/3ds/" + c.model;
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        MeshModel model(path.c_str(), 2, true);
        EXPECT_FALSE(sceneFailed);
        for (const ShownBox& box : scripted.boxes)
            ADD_FAILURE() << box.caption << ": " << box.text;
        ASSERT_EQ(model.materials.size(), c.files.size());
        std::vector<std::string> loaded;
        for (std::size_t j = 0; j < c.files.size(); ++j) {
            EXPECT_NE(model.textures[j].glName, 0u) << model.materials[j].textureFile;
            ASSERT_NE(model.textures[j].fileName, nullptr);
            loaded.push_back(std::string(model.textures[j].fileName).substr(folder.size()));
        }
        std::sort(loaded.begin(), loaded.end());
        EXPECT_EQ(loaded, c.files);
    }
}

TEST_F(MaterialTexturesTest, FailedTextureSetsSceneFailedAndLeavesTheGeometry)
{
    scratch.write("data/ok.bmp", bmpOf(9, 9, 9));
    scratch.write("data/m.3ds", modelFile({materialChunk("Gone", {}, "missing.bmp"), materialChunk("Ok", {}, "ok.bmp"),
                                           meshObject("Cube", {vertexList(cubeVertices({0, 0, 0}, 1)), faceList(cubeFaces())})}));
    MeshModel model("data/m.3ds", 2, true);
    EXPECT_TRUE(sceneFailed);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "data/missing.bmp");
    EXPECT_EQ(scripted.boxes[0].caption, "Nenájdený súbor");
    // The next material was still loaded, and the shadow data are complete.
    EXPECT_NE(model.textures[1].glName, 0u);
    const MeshObject& cube = model.objects.at(0);
    ASSERT_NE(cube.normals, nullptr);
    ASSERT_NE(cube.shadowFaces, nullptr);
    for (std::uint32_t f = 0; f < cube.faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_GE(cube.shadowFaces[f].neighbor[k], 0);
}

TEST_F(MaterialTexturesTest, TexturedObjectsDrawTheirTextureInWhite)
{
    scratch.write("red.bmp", bmpOf(255, 0, 0));
    // Left: textured, its material blue. Right: textured by its first group,
    // then a group of no known material: it draws untextured, in white.
    scratch.write("m.3ds", modelFile({materialChunk("Red", {0, 0, 255}, "red.bmp"),
                                      halfQuad("Textured", false, {faceGroup("Red", {0, 1})}),
                                      halfQuad("Lost", true, {faceGroup("Red", {0, 1}), faceGroup("Nothing", {0, 1})})}));
    MeshModel model("m.3ds", 0, true);
    ASSERT_FALSE(sceneFailed);
    ASSERT_TRUE(model.objects[1].textured);
    ASSERT_EQ(model.objects[1].materialIndex, -1);
    plainView(SIZE);
    model.draw(1);
    EXPECT_EQ(rgbAt(gl, 16, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgbAt(gl, 48, 32), (Rgb{255, 255, 255}));
    // The last object drew untextured, so texturing is left off...
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // ...and on when the last object is textured. Without coordinates the
    // texture is still bound and every vertex uses the current coordinate.
    scratch.write("n.3ds", modelFile({materialChunk("Red", {0, 0, 255}, "red.bmp"),
                                      halfQuad("Bare", false, {faceGroup("Red", {0, 1})}, false)}));
    MeshModel bare("n.3ds", 0, true);
    plainView(SIZE);
    glTexCoord2f(0.5f, 0.5f);
    bare.draw(1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), bare.textures[0].glName);
    EXPECT_EQ(rgbAt(gl, 16, 32), (Rgb{255, 0, 0}));
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

namespace {

std::array<float, 4> current(GLenum what)
{
    std::array<float, 4> value{};
    glGetFloatv(what, value.data());
    return value;
}

// The client arrays left enabled, by name; empty when none is.
std::string enabledClientArrays()
{
    std::string names;
    for (auto [array, name] : {std::pair<GLenum, const char*>{GL_VERTEX_ARRAY, "vertex"}, {GL_NORMAL_ARRAY, "normal"},
                               {GL_TEXTURE_COORD_ARRAY, "texture coordinate"}, {GL_COLOR_ARRAY, "colour"}})
        if (glIsEnabled(array))
            names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

}  // namespace

// However many vertices a call sends, drawing leaves GL's current normal,
// texture coordinate and colour as a drawing a vertex at a time leaves them:
// the last object's colour, and the last normal and coordinate sent, which a
// later vertex without its own takes. Both modes leave the same, and no
// client array enabled. An object with fewer coordinates than vertices
// sends only those it has.
TEST_F(MaterialTexturesTest, DrawingLeavesTheLastAttributesSentCurrent)
{
    scratch.write("red.bmp", bmpOf(255, 0, 0));
    auto quad = [](const std::string& name, bool right, const std::string& material, int coords) {
        float x0 = right ? 0.0f : -1.0f, x1 = x0 + 1.0f;
        const std::vector<std::array<float, 2>> all = {{0.125f, 0.25f}, {1, 0}, {0.5f, 0.75f}, {0.625f, 1}};
        std::vector<FileChunk> lists = {vertexList({{x0, -1, 0}, {x1, -1, 0}, {x1, 1, 0}, {x0, 1, 0}}),
                                        faceList({{0, 1, 2}, {0, 2, 3}}, {faceGroup(material, {0, 1})})};
        if (coords)
            lists.push_back(texCoordList({all.begin(), all.begin() + coords}));
        return meshObject(name, std::move(lists));
    };
    const FileChunk red = materialChunk("Red", {0, 0, 255}, "red.bmp");
    const FileChunk blue = materialChunk("Blue", {0, 0, 255});
    struct Case {
        const char* what;
        std::vector<FileChunk> objects;
        std::array<float, 2> texCoord;
        std::array<float, 3> colour;
    };
    const Case cases[] = {
        // The last corner is vertex 3.
        {"too few coordinates, then all", {red, quad("Short", false, "Red", 2), quad("Full", true, "Red", 4)},
         {0.625f, 1}, {1, 1, 1}},
        // Of the corners 0, 1, 2, 0, 2, 3 only vertices 0 and 1 have one.
        {"too few coordinates last", {red, quad("Full", true, "Red", 4), quad("Short", false, "Red", 2)},
         {0.125f, 0.25f}, {1, 1, 1}},
        {"an untextured object last", {red, blue, quad("Full", true, "Red", 4), quad("Plain", false, "Blue", 0)},
         {0.625f, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.write("m.3ds", modelFile(c.objects));
        MeshModel model("m.3ds", 0, true);
        ASSERT_FALSE(sceneFailed);
        plainView(SIZE);
        for (int mode : {DRAW_SHADED, DRAW_POSITIONS}) {
            glNormal3f(1, 0, 0);
            glTexCoord2f(9, 9);
            glColor3f(0.5f, 0.5f, 0.5f);
            model.draw(mode);
            EXPECT_EQ(current(GL_CURRENT_NORMAL), (std::array<float, 4>{0, 0, 1, 0})) << mode;
            EXPECT_EQ(current(GL_CURRENT_TEXTURE_COORDS), (std::array<float, 4>{c.texCoord[0], c.texCoord[1], 0, 1}))
                << mode;
            EXPECT_EQ(current(GL_CURRENT_COLOR), (std::array<float, 4>{c.colour[0], c.colour[1], c.colour[2], 1}))
                << mode;
            EXPECT_EQ(enabledClientArrays(), "") << mode;
        }
        glDisable(GL_TEXTURE_2D);
    }
}

// An object one texture coordinate short: vertex 3 of the quad has none.
// Such an object is drawn a vertex at a time, so vertex 3 takes the last
// coordinate sent before it, which is the last one there is (vertex 2's,
// blue); the value behind the array (white, put there by the test) must not
// reach the picture. The texture's four columns are red, green, blue and
// white.
TEST_F(MaterialTexturesTest, AVertexPastTheLastCoordinateTakesTheLastOne)
{
    BmpShape columns;
    columns.width = 4;
    columns.rows = std::string("\0\0\xFF" "\0\xFF\0" "\xFF\0\0" "\xFF\xFF\xFF", 12);
    scratch.write("columns.bmp", bmpFile(columns));
    const float red = 0.125f, blue = 0.625f, white = 0.875f;
    scratch.write("m.3ds",
                  modelFile({materialChunk("Columns", {}, "columns.bmp"),
                             meshObject("Short", {vertexList({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}),
                                                  faceList({{0, 1, 2}, {0, 2, 3}}, {faceGroup("Columns", {0, 1})}),
                                                  texCoordList({{red, 0.5f}, {red, 0.5f}, {blue, 0.5f}})})}));
    MeshModel model("m.3ds", 0, true);
    ASSERT_FALSE(sceneFailed);
    MeshObject& object = model.objects.at(0);
    ASSERT_EQ(object.texCoordCount, 3u);
    TexCoord* longer = new TexCoord[4];
    std::copy(object.texCoords, object.texCoords + 3, longer);
    longer[3] = {white, 0.5f};
    delete[] object.texCoords;
    object.texCoords = longer;

    plainView(SIZE);
    model.draw(DRAW_SHADED);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(rgbAt(gl, 60, 3), (Rgb{255, 0, 0})) << "at vertex 1";
    EXPECT_EQ(rgbAt(gl, 60, 56), (Rgb{0, 0, 255})) << "at vertex 2";
    EXPECT_EQ(rgbAt(gl, 3, 60), (Rgb{0, 0, 255})) << "at vertex 3, which has no coordinate";
}
