// Light-facing flags and silhouette lists for known lights.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "mesh/mesh_model.h"
#include "state/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

class SilhouetteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sceneFailed = false;
        scripted.install();
    }

    std::unique_ptr<MeshModel> loadMesh(const std::vector<Vector3>& vertices, const std::vector<Triangle>& faces)
    {
        scratch.write("model.3ds", modelFile({meshObject("Mesh", {vertexList(vertices), faceList(faces)})}));
        return std::make_unique<MeshModel>("model.3ds", 2, true, false);
    }

    ScratchDirectory scratch;
    ScriptedPlatform scripted;
};

using Edge = std::pair<int, int>;

std::set<Edge> edgesOf(const MeshObject& object)
{
    std::set<Edge> edges;
    for (const SilhouetteEdge& e : object.silhouette)
        EXPECT_TRUE(edges.insert({e.from, e.to}).second) << "edge " << e.from << "-" << e.to << " twice";
    return edges;
}

// Every vertex of the list is left once and entered once: closed loops.
void expectClosedLoops(const std::set<Edge>& edges)
{
    std::map<int, int> out, in;
    for (const Edge& e : edges) {
        ++out[e.first];
        ++in[e.second];
    }
    EXPECT_EQ(out, in);
    for (const auto& [vertex, count] : out)
        EXPECT_EQ(count, 1) << "vertex " << vertex;
}

TEST_F(SilhouetteTest, ClosedCubeLitFromOutsideGivesClosedLoopsInTheLitWinding)
{
    auto model = loadMesh(cubeVertices({0, 0, 0}, 1), cubeFaces());
    const MeshObject& cube = model->objects.at(0);

    // Only the +x side faces this light: its square, in its own winding.
    model->updateLightFacing({10, 0, 0});
    model->buildSilhouette();
    std::set<Edge> side = edgesOf(cube);
    EXPECT_EQ(side, (std::set<Edge>{{1, 3}, {3, 7}, {7, 5}, {5, 1}}));

    // Three sides face a light off the corner: a hexagon.
    model->updateLightFacing({10, 10, 10});
    model->buildSilhouette();
    std::set<Edge> corner = edgesOf(cube);
    EXPECT_EQ(corner.size(), 6u);
    expectClosedLoops(corner);
    for (const Edge& e : corner) {
        EXPECT_NE(e.first, 7);   // the corner nearest the light is inside the lit part
        EXPECT_NE(e.first, 0);   // the far corner is inside the dark part
    }
}

TEST_F(SilhouetteTest, LightInAFacePlaneLeavesItUnlitAndLightInsideLightsNothing)
{
    auto model = loadMesh(cubeVertices({0, 0, 0}, 1), cubeFaces());
    const MeshObject& cube = model->objects.at(0);
    model->updateLightFacing({1, 5, 0});  // in the plane of the +x side
    for (int f : {6, 7})
        EXPECT_FALSE(cube.shadowFaces[f].facesLight);
    for (int f : {10, 11})
        EXPECT_TRUE(cube.shadowFaces[f].facesLight);

    model->updateLightFacing({0, 0, 0});
    model->buildSilhouette();
    for (std::uint32_t f = 0; f < cube.faceCount; ++f)
        EXPECT_FALSE(cube.shadowFaces[f].facesLight);
    EXPECT_TRUE(cube.silhouette.empty());
}

TEST_F(SilhouetteTest, OpenEdgesOfLitFacesAreAlwaysSilhouette)
{
    // Two lit triangles of a square: its four outer edges, not the shared one.
    auto model = loadMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    model->updateLightFacing({0.5f, 0.5f, 3});
    model->buildSilhouette();
    EXPECT_EQ(edgesOf(model->objects[0]), (std::set<Edge>{{0, 1}, {1, 2}, {2, 3}, {3, 0}}));
    // From below nothing is lit.
    model->updateLightFacing({0.5f, 0.5f, -3});
    model->buildSilhouette();
    EXPECT_TRUE(model->objects[0].silhouette.empty());
}

TEST_F(SilhouetteTest, ListsKeepTheirStorage)
{
    std::vector<Vector3> vertices;
    std::vector<Triangle> faces;
    torus({0, 0, 0}, 3, 1, 24, 12, vertices, faces);
    auto model = loadMesh(vertices, faces);
    const MeshObject& ring = model->objects.at(0);
    model->updateLightFacing({0, 10, 0});
    model->buildSilhouette();
    const SilhouetteEdge* storage = ring.silhouette.data();
    std::size_t size = ring.silhouette.size();
    ASSERT_GT(size, 0u);
    expectClosedLoops(edgesOf(ring));
    // The next build reuses the list's storage.
    model->updateLightFacing({0, 10, 0});
    model->buildSilhouette();
    EXPECT_EQ(ring.silhouette.size(), size);
    EXPECT_EQ(ring.silhouette.data(), storage);
}

}  // namespace
