// Neighbours, face planes and vertex normals: the named cases, and a
// comparison on random meshes with the plain pairwise search (shared with
// the benchmarks) and the plain per-vertex scan, transcribed as the rules
// state them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "mesh/mesh_model.h"
#include "state/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/mesh/pairwise_neighbors.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

// Each test builds a mesh in memory, writes it as a model file and loads it through MeshModel, so
// the derived data under test come from the ordinary loading path and not from a direct call to
// the builders.
class DerivedDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag is global and outlives a test, so one left set by an earlier test would fail
        // the check in load.
        sceneFailed = false;
        scripted.install();
    }

    // Writes over model.3ds and loads it, checking that the load neither raised sceneFailed nor
    // left anything in scripted.boxes. The checks are EXPECT because a function that returns a
    // value cannot use ASSERT; a failed load therefore still hands its model back.
    std::unique_ptr<MeshModel> load(const std::vector<FileChunk>& entries, bool castsShadow = true)
    {
        scratch.write("model.3ds", modelFile(entries));
        auto model = std::make_unique<MeshModel>("model.3ds", 2, castsShadow, false);
        EXPECT_FALSE(sceneFailed);
        EXPECT_TRUE(scripted.boxes.empty());
        return model;
    }

    std::unique_ptr<MeshModel> loadMesh(const std::vector<Vector3>& vertices, const std::vector<Triangle>& faces)
    {
        return load({meshObject("Mesh", {vertexList(vertices), faceList(faces)})});
    }

    ScratchDirectory scratch;
    ScriptedPlatform scripted;
};

// ---- the rules, transcribed ----

struct ScannedNormals {
    std::vector<Vector3> normals;
    // One entry for each face: the unit normal in the first three places and the distance term in
    // the fourth, so that a point on the plane gives zero.
    std::vector<std::array<float, 4>> planes;
};

// Works out the expected planes and normals by the plainest route, scanning every face for every
// vertex. The results are compared bit for bit, so the order of the operations is part of the
// rule: regrouping a sum or dividing in another place can change the last bit.
ScannedNormals scannedNormals(const MeshObject& object)
{
    ScannedNormals out;
    std::vector<Vector3> faceNormals;
    for (std::uint32_t f = 0; f < object.faceCount; ++f) {
        const Vector3& v0 = object.vertices[object.faces[f].index[0]];
        const Vector3& v1 = object.vertices[object.faces[f].index[1]];
        const Vector3& v2 = object.vertices[object.faces[f].index[2]];
        Vector3 p{v1.x - v0.x, v1.y - v0.y, v1.z - v0.z};
        Vector3 q{v2.x - v0.x, v2.y - v0.y, v2.z - v0.z};
        Vector3 n{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
        // The cross product is stored before it is scaled. Its length is twice the area of the
        // face, so larger faces weigh more in the vertex normals below.
        faceNormals.push_back(n);
        float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        std::array<float, 4> plane = {0, 0, 0, 0};
        if (length != 0.0f)
            plane = {n.x / length, n.y / length, n.z / length, 0};
        // Also done for a face without area, where the first three terms are zero. The result is
        // then a zero whose sign depends on this expression, and sameBits tells the two zeros
        // apart.
        plane[3] = -(plane[0] * v0.x + plane[1] * v0.y + plane[2] * v0.z);
        out.planes.push_back(plane);
    }
    for (std::uint32_t v = 0; v < object.vertexCount; ++v) {
        Vector3 sum;
        std::uint32_t count = 0;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const std::uint16_t* c = object.faces[f].index;
            // A face counts once for a vertex even if it names it twice. A face such as (0, 0, 2)
            // adds nothing to the sum of vertex 0 but still raises its count.
            if (c[0] == v || c[1] == v || c[2] == v) {
                sum.x += faceNormals[f].x;
                sum.y += faceNormals[f].y;
                sum.z += faceNormals[f].z;
                ++count;
            }
        }
        // A vertex that no face uses keeps its zero sum, and the division by a count of zero is
        // avoided.
        if (count != 0) {
            // Multiplying by the reciprocal is not the same as dividing: for a count of 3 the two
            // can differ in the last bit.
            float share = 1.0f / static_cast<float>(count);
            sum.x *= share;
            sum.y *= share;
            sum.z *= share;
            sum.normalize();
        }
        out.normals.push_back(sum);
    }
    return out;
}

// Stricter than ==, which takes 0.0f and -0.0f as equal, and also usable for NaN, which == finds
// unequal to itself.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- named cases ----

TEST_F(DerivedDataTest, ClosedCubeHasEveryNeighbourAndTheyPointBack)
{
    auto model = loadMesh(cubeVertices({0, 0, 0}, 1), cubeFaces());
    const MeshObject& cube = model->objects.at(0);
    ASSERT_NE(cube.shadowFaces, nullptr);
    for (std::uint32_t a = 0; a < 12; ++a) {
        for (int k = 0; k < 3; ++k) {
            std::int32_t b = cube.shadowFaces[a].neighbor[k];
            ASSERT_GE(b, 0);
            ASSERT_LT(b, 12);
            ASSERT_NE(static_cast<std::uint32_t>(b), a);
            // b lists a across the same two vertices.
            int from = cube.faces[a].index[k], to = cube.faces[a].index[(k + 1) % 3];
            // Looks in b for the side that runs from to back to from, since two faces wound alike
            // pass their common edge in opposite directions. The entry for that same side must be
            // a; finding a under another side is not enough.
            bool back = false;
            for (int j = 0; j < 3; ++j) {
                int bf = cube.faces[b].index[j], bt = cube.faces[b].index[(j + 1) % 3];
                if (bf == to && bt == from)
                    back = cube.shadowFaces[b].neighbor[j] == static_cast<std::int32_t>(a);
            }
            EXPECT_TRUE(back) << "face " << a << " edge " << k;
        }
        // Unit outward normals: the plane is positive at a point outside the face.
        const float* p = cube.shadowFaces[a].plane;
        EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1.0f, 1e-6f);
        // The sides lie at distance 1 from the centre, so the fourth term is -1 when the normal
        // points outward. An inward normal would give +1 and still pass the length check above.
        EXPECT_NEAR(p[3], -1.0f, 1e-6f);
    }
    // Corner normals of the cube point out along the diagonals.
    for (std::uint32_t v = 0; v < 8; ++v) {
        const Vector3& n = cube.normals[v];
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-5f);
        // The normal of one side alone would give exactly 1 here, for example (1, 0, 0) with
        // corner (1, 1, 1). A larger value shows that several sides took part; the full diagonal
        // gives about 1.73.
        EXPECT_GT(n.x * cube.vertices[v].x + n.y * cube.vertices[v].y + n.z * cube.vertices[v].z, 1.0f);
    }
}

TEST_F(DerivedDataTest, SmallMeshesGetTheirNeighbours)
{
    const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Case {
        const char* what;
        std::vector<Triangle> faces;
        std::vector<std::array<std::int32_t, 3>> neighbors;
    };
    // Entry k of a face is the face across the edge from corner k to corner k + 1, counted round,
    // or -1 if there is none. In the second case edge 2 of face 0 runs 2-0 and edge 0 of face 1
    // runs 0-2, which gives {-1, -1, 1} and {0, -1, -1}.
    const Case cases[] = {
        {"one triangle", {{0, 1, 2}}, {{-1, -1, -1}}},
        {"two across an edge", {{0, 1, 2}, {0, 2, 3}}, {{-1, -1, 1}, {0, -1, -1}}},
        // The second face runs the shared edge 0-2 the same way as the first.
        {"reversed winding", {{0, 1, 2}, {0, 3, 2}}, {{-1, -1, 1}, {-1, -1, 0}}},
        {"same vertices at another index do not join", {{0, 1, 2}, {4, 2, 3}}, {{-1, -1, -1}, {-1, -1, -1}}},
        // Three faces on edge 0-2: the first keeps the last, the others point at the first.
        {"three on one edge", {{0, 1, 2}, {0, 2, 3}, {2, 0, 4}}, {{-1, -1, 2}, {0, -1, -1}, {0, -1, -1}}},
    };
    std::vector<Vector3> vertices = square;
    vertices.push_back({0, 0, 0});  // a copy of vertex 0 at index 4
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = loadMesh(vertices, c.faces);
        const MeshObject& object = model->objects.at(0);
        for (std::size_t f = 0; f < c.faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(object.shadowFaces[f].neighbor[k], c.neighbors[f][k]) << "face " << f << " edge " << k;
    }
}

TEST_F(DerivedDataTest, DegenerateFaceHasNoPlaneAndAnUnusedVertexNoNormal)
{
    // Face 1 names vertex 0 twice; face 2 has two corners at one position.
    std::vector<Vector3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {1, 0, 0}};
    // Both odd faces have a zero cross product, though for different reasons. The first could be
    // found by comparing indices; the second, with vertices 1 and 4 at (1, 0, 0), shows up only in
    // the positions.
    auto model = loadMesh(vertices, {{0, 1, 2}, {0, 0, 2}, {1, 4, 2}});
    MeshObject& object = model->objects.at(0);
    for (int f : {1, 2}) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(object.shadowFaces[f].plane[i], 0.0f) << "face " << f;
    }
    EXPECT_EQ(object.normals[3].x, 0.0f);
    EXPECT_EQ(object.normals[3].y, 0.0f);
    EXPECT_EQ(object.normals[3].z, 0.0f);
    // Vertex 0 belongs to faces 0 and 1. The empty face adds nothing to the direction, and
    // normalizing removes the effect of the larger count, so the result is exactly 1.
    EXPECT_EQ(object.normals[0].z, 1.0f);
    // Never lit, wherever the light is.
    for (Vector3 light : {Vector3{0, 0, 10}, Vector3{0, 0, -10}, Vector3{3, 4, 0}}) {
        // With an all-zero plane the distance is 0 for every light, and facing needs a value above
        // 0. The lights stand above, below and within the plane of the good face.
        model->updateLightFacing(light);
        EXPECT_FALSE(object.shadowFaces[1].facesLight);
        EXPECT_FALSE(object.shadowFaces[2].facesLight);
    }
}

// ---- the linear builds against the rules ----

TEST_F(DerivedDataTest, LinearBuildsAndLightRefreshMatchThePlainRules)
{
    // The seed is fixed so that a failure comes back on the next run.
    std::mt19937 random(20240611);
    for (int round = 0; round < 12; ++round) {
        std::vector<FileChunk> entries;
        int objects = 1 + round % 3;
        for (int o = 0; o < objects; ++o) {
            // Few vertices for many faces: edges shared by many faces in both
            // directions, repeated faces, repeated corners, unused vertices.
            int vertexCount = round < 10 ? 3 + static_cast<int>(random() % 20) : 3000;
            int faceCount = round < 10 ? static_cast<int>(random() % 200) : 2000;
            std::vector<Vector3> vertices;
            std::uniform_real_distribution<float> coordinate(-10, 10);
            // Every seventh vertex copies the position of an earlier one, such as 6 that of 3 and
            // 13 that of 6. This yields faces with no area and edges that coincide in space but
            // must not be joined, as their indices differ.
            for (int v = 0; v < vertexCount; ++v)
                vertices.push_back(v % 7 == 6 ? vertices[v / 2] : Vector3{coordinate(random), coordinate(random), coordinate(random)});
            std::vector<Triangle> faces;
            for (int f = 0; f < faceCount; ++f) {
                auto pick = [&] { return static_cast<std::uint16_t>(random() % vertexCount); };
                Triangle t = {pick(), pick(), pick()};
                // About one face in five repeats an earlier one, half of these with the corners
                // reversed, so edges meet both a same-way and an opposite-way partner.
                if (f > 0 && random() % 5 == 0) {
                    const Triangle& earlier = faces[random() % faces.size()];
                    t = random() % 2 ? earlier : Triangle{earlier[2], earlier[1], earlier[0]};
                }
                faces.push_back(t);
            }
            if (round >= 10) {
                // A large closed surface with its own seams.
                std::vector<Vector3> ring;
                std::vector<Triangle> ringFaces;
                torus({0, 0, 0}, 3, 1, 40, 20, ring, ringFaces);
                // The ring's faces count from its own first vertex, but its vertices go in after
                // the random ones. Ring vertex 0 thus becomes index 3000, and the two parts share
                // no index.
                for (Triangle& t : ringFaces)
                    for (auto& index : t)
                        index = static_cast<std::uint16_t>(index + vertexCount);
                vertices.insert(vertices.end(), ring.begin(), ring.end());
                faces.insert(faces.end(), ringFaces.begin(), ringFaces.end());
            }
            entries.push_back(meshObject("Random", {vertexList(vertices), faceList(faces)}));
        }
        auto model = load(entries);
        ASSERT_EQ(model->objects.size(), static_cast<std::size_t>(objects));
        for (const MeshObject& object : model->objects) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", " << object.faceCount << " faces");
            std::vector<std::array<std::int32_t, 3>> expected = pairwiseNeighbors(object);
            ScannedNormals scanned = scannedNormals(object);
            // Counts differences for one object and ends the loops at about five, since a broken
            // build would otherwise report thousands. Enough wrong faces also skip the vertex
            // normals.
            int wrong = 0;
            for (std::uint32_t f = 0; f < object.faceCount && wrong < 5; ++f) {
                for (int k = 0; k < 3; ++k) {
                    if (object.shadowFaces[f].neighbor[k] != expected[f][k]) {
                        ++wrong;
                        ADD_FAILURE() << "neighbour of face " << f << " edge " << k << ": "
                                      << object.shadowFaces[f].neighbor[k] << ", expected " << expected[f][k];
                    }
                }
                for (int i = 0; i < 4; ++i)
                    if (!sameBits(object.shadowFaces[f].plane[i], scanned.planes[f][i]))
                        ADD_FAILURE() << "plane of face " << f << " [" << i << "]" << ++wrong;
            }
            for (std::uint32_t v = 0; v < object.vertexCount && wrong < 5; ++v) {
                const Vector3& got = object.normals[v];
                const Vector3& want = scanned.normals[v];
                if (!sameBits(got.x, want.x) || !sameBits(got.y, want.y) || !sameBits(got.z, want.z))
                    ADD_FAILURE() << "normal of vertex " << v << ++wrong;
            }
        }

        // Light-facing flags and silhouettes for a few lights, against the
        // rules applied to the records themselves.
        std::uniform_real_distribution<float> place(-15, 15);
        for (int l = 0; l < 3; ++l) {
            Vector3 light{place(random), place(random), place(random)};
            // The flags are refreshed before the silhouette is built, because the expected edges
            // below are taken from the flags for this light.
            model->updateLightFacing(light);
            model->buildSilhouette();
            for (const MeshObject& object : model->objects) {
                std::vector<std::pair<int, int>> expected;
                for (std::uint32_t f = 0; f < object.faceCount; ++f) {
                    const ShadowFace& face = object.shadowFaces[f];
                    const float* p = face.plane;
                    ASSERT_EQ(face.facesLight, p[0] * light.x + p[1] * light.y + p[2] * light.z + p[3] > 0.0f)
                        << "round " << round << " face " << f;
                    if (!face.facesLight)
                        continue;
                    for (int k = 0; k < 3; ++k) {
                        std::int32_t n = face.neighbor[k];
                        // An edge of a lit face belongs to the outline if nothing lies across it
                        // or if the face there is dark. The test for -1 comes first because n is
                        // used as an index after it.
                        if (n == -1 || !object.shadowFaces[n].facesLight)
                            expected.push_back({object.faces[f].index[k], object.faces[f].index[(k + 1) % 3]});
                    }
                }
                // Compared as ordered lists, so the model has to go through faces and sides in the
                // same order and keep the direction of the lit face. Edges left over from the
                // previous light would also fail here.
                std::vector<std::pair<int, int>> got;
                for (const SilhouetteEdge& edge : object.silhouette)
                    got.push_back({edge.from, edge.to});
                ASSERT_EQ(got, expected) << "round " << round;
            }
        }
    }
}

}  // namespace
