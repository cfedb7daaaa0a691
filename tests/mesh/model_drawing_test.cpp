// Drawing models on real Mesa: colours by material, the texture switch left
// behind, and the normals view restoring what it changes.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <memory>

#include "mesh/mesh_model.h"
#include "state/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/mesh/plain_view.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

constexpr int SIZE = 64;


class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sceneFailed = false;
        scripted.install();
    }

    std::unique_ptr<MeshModel> load(const std::vector<FileChunk>& entries)
    {
        scratch.write("model.3ds", modelFile(entries));
        auto model = std::make_unique<MeshModel>("model.3ds", 2, true, false);
        EXPECT_FALSE(sceneFailed);
        return model;
    }

    ScratchDirectory scratch;
    ScriptedPlatform scripted;
};

// A quad of two triangles over the left or the right half of the view.
FileChunk halfQuad(const std::string& name, bool right, std::vector<FileChunk> groups = {})
{
    float x0 = right ? 0.0f : -1.0f, x1 = x0 + 1.0f;
    return meshObject(name, {vertexList({{x0, -1, 0}, {x1, -1, 0}, {x1, 1, 0}, {x0, 1, 0}}),
                             faceList({{0, 1, 2}, {0, 2, 3}}, std::move(groups))});
}

TEST_F(DrawingTest, ObjectsTakeTheirMaterialColourOrWhite)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    // Left: no group, so the first material. Right: a group naming no material.
    auto model = load({materialChunk("Red", {200, 40, 10}), materialChunk("Blue", {0, 0, 255}), halfQuad("NoGroup", false),
                       halfQuad("Unknown", true, {faceGroup("Green", {0, 1})})});
    ASSERT_EQ(model->objects[0].materialIndex, 0);
    ASSERT_EQ(model->objects[1].materialIndex, -1);
    plainView(SIZE);
    glEnable(GL_TEXTURE_2D);
    model->draw(1);
    EXPECT_EQ(rgbAt(gl, 16, 32), (Rgb{200, 40, 10}));
    EXPECT_EQ(rgbAt(gl, 48, 32), (Rgb{255, 255, 255}));
    // None of the objects is textured, so texturing is left off.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(DrawingTest, ModelWithoutMaterialsAndMeshlessObjectsDrawWhite)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    auto model = load({halfQuad("Plain", false, {faceGroup("Any", {0, 1})}), chunk(0x4000, text("Camera")),
                       meshObject("Empty", {})});
    ASSERT_EQ(model->objects.size(), 3u);
    plainView(SIZE);
    glColor3ub(10, 10, 10);
    model->draw(1);
    EXPECT_EQ(rgbAt(gl, 16, 32), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgbAt(gl, 48, 32), (Rgb{0, 0, 0}));
}

TEST_F(DrawingTest, NormalsAreYellowLinesAndTheStateComesBack)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    // A triangle in the plane x = -0.5 whose normal points along +x; one of its
    // vertices sits on the centre of pixel row 47, and another uses no face.
    const float row = 47.5f / 32.0f - 1.0f;
    auto model = load({meshObject("Wall", {vertexList({{-0.5f, -0.9f, 0}, {-0.5f, row, 0}, {-0.5f, -0.9f, 1}, {0.5f, 0.5f, 0}}),
                                           faceList({{0, 1, 2}})})});
    const MeshObject& wall = model->objects.at(0);
    ASSERT_NEAR(wall.normals[1].x, 1.0f, 1e-6f);
    plainView(SIZE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glColor3ub(1, 2, 3);
    model->drawNormals(0.8f);
    glFinish();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(color[0], 1.0f);
    EXPECT_EQ(color[1], 1.0f);
    EXPECT_EQ(color[2], 1.0f);
    // Along the line from x = -0.5 to 0.3 on row 47, and nothing beyond it.
    EXPECT_EQ(rgbAt(gl, 24, 47), (Rgb{255, 255, 0}));
    EXPECT_EQ(rgbAt(gl, 36, 47), (Rgb{255, 255, 0}));
    EXPECT_EQ(rgbAt(gl, 50, 47), (Rgb{0, 0, 0}));
    // The unused vertex has no normal: a line of no length draws nothing.
    EXPECT_EQ(rgbAt(gl, 48, 48), (Rgb{0, 0, 0}));
}

}  // namespace
