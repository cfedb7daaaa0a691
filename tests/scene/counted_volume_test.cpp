// The volume as the stencil passes count it (the plan of a view, walked by
// countShadowVolumes): piece by piece, each under its scissor box, by z-pass
// where that gives z-fail's count. On real Mesa, over a floor, its stencil must be the whole volume's
// counted by z-fail, pixel for pixel, while it draws fewer fragments.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mesh/mesh_model.h"
#include "scene/shown_casters.h"
#include "scene/volume_counting.h"
#include "scene/volume_plan.h"
#include "state/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

constexpr int SIZE = 128;
constexpr float FLOOR_HALF = 20.0f;

std::vector<std::uint8_t> readStencil()
{
    std::vector<std::uint8_t> stencil(SIZE * SIZE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SIZE, SIZE, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    return stencil;
}

// Pixels whose values differ, as text for a failure.
std::string differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int count = 0;
    std::string where;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ++count <= 5)
            where += " (" + std::to_string(i % SIZE) + ", " + std::to_string(i / SIZE) + "): " +
                     std::to_string(a[i]) + ", not " + std::to_string(b[i]) + ";";
    return count ? std::to_string(count) + " pixels differ:" + where : "";
}

class CountedVolume : public testing::Test {
protected:
    void SetUp() override
    {
        sceneFailed = false;
        scripted.install();
        ASSERT_GL_READY(gl);
        const auto gen = reinterpret_cast<PFNGLGENQUERIESPROC>(gl.realPlatform().getProcAddress("glGenQueries"));
        beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(gl.realPlatform().getProcAddress("glBeginQuery"));
        endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(gl.realPlatform().getProcAddress("glEndQuery"));
        queryResult =
            reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(gl.realPlatform().getProcAddress("glGetQueryObjectuiv"));
        ASSERT_TRUE(gen && beginQuery && endQuery && queryResult);
        gen(1, &query);
    }

    // One object of the given parts (each a vertex list and its faces).
    std::unique_ptr<MeshModel> load(const std::vector<std::vector<Vector3>>& parts,
                                    const std::vector<std::vector<Triangle>>& faces)
    {
        std::vector<Vector3> vertices;
        std::vector<Triangle> all;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const auto base = static_cast<std::uint16_t>(vertices.size());
            vertices.insert(vertices.end(), parts[p].begin(), parts[p].end());
            for (Triangle face : faces[p]) {
                for (std::uint16_t& corner : face)
                    corner = static_cast<std::uint16_t>(corner + base);
                all.push_back(face);
            }
        }
        scratch.write("caster.3ds", modelFile({meshObject("Caster", {vertexList(vertices), faceList(all)})}));
        auto model = std::make_unique<MeshModel>("caster.3ds", 2, true, false);
        EXPECT_FALSE(sceneFailed);
        return model;
    }

    // The frame's z-fail projection (far plane at infinity) and a view, with
    // the depth of the floor and the caster laid down.
    void lookFrom(MeshModel& caster, Vector3 eye, Vector3 center)
    {
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 1.0, 0.1, 100.0);
        GLfloat m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        m[10] = -1.0f;
        m[11] = -1.0f;
        m[14] = -0.2f;
        glLoadMatrixf(m);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, 0, 1, 0.001);

        glClearStencil(128);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glBegin(GL_QUADS);
        glVertex3f(-FLOOR_HALF, 0, -FLOOR_HALF);
        glVertex3f(-FLOOR_HALF, 0, FLOOR_HALF);
        glVertex3f(FLOOR_HALF, 0, FLOOR_HALF);
        glVertex3f(FLOOR_HALF, 0, -FLOOR_HALF);
        glEnd();
        caster.draw(DRAW_POSITIONS);
        glDepthMask(GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
    }

    // Both culled passes over a stencil cleared to 128; `draw` sends one
    // orientation's geometry with the operations for z-pass (`pass`) and
    // for z-fail (`fail`) that it sets itself.
    template <typename Draw>
    std::vector<std::uint8_t> countBothPasses(Draw draw)
    {
        glClear(GL_STENCIL_BUFFER_BIT);
        glCullFace(GL_BACK);
        draw(GL_INCR, GL_DECR);
        glCullFace(GL_FRONT);
        draw(GL_DECR, GL_INCR);
        glCullFace(GL_BACK);
        return readStencil();
    }

    // The whole volume by z-fail, with caps, as the frame first counted it.
    std::vector<std::uint8_t> wholeByZFail(MeshModel& caster, const Vector3& light)
    {
        return countBothPasses([&](GLenum, GLenum fail) {
            glStencilOp(GL_KEEP, fail, GL_KEEP);
            caster.drawShadowVolume(light, true);
        });
    }

    std::vector<std::uint8_t> wholeByZPass(MeshModel& caster, const Vector3& light)
    {
        return countBothPasses([&](GLenum pass, GLenum) {
            glStencilOp(GL_KEEP, GL_KEEP, pass);
            caster.drawShadowVolume(light, false);
        });
    }

    static VolumePlan plan(MeshModel& caster, const Vector3& light)
    {
        ShownCasters casters;
        casters.models[casters.count++] = &caster;
        return planVolumes(casters, light, VolumeView::current(false));
    }

    // As the frame counts: the plan of the view, both orientations in two
    // culled passes (the extension query has not run here).
    std::vector<std::uint8_t> counted(MeshModel& caster, const Vector3& light)
    {
        glClear(GL_STENCIL_BUFFER_BIT);
        countShadowVolumes(plan(caster, light));
        glCullFace(GL_BACK);
        return readStencil();
    }

    // Fragments that `draw` makes with nothing tested, by an occlusion query.
    template <typename Draw>
    GLuint fragments(Draw draw)
    {
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        beginQuery(GL_SAMPLES_PASSED, query);
        draw();
        endQuery(GL_SAMPLES_PASSED);
        glPopAttrib();
        GLuint samples = 0;
        queryResult(query, GL_QUERY_RESULT, &samples);
        return samples;
    }

    static Box3 sceneBox(const MeshModel& caster)
    {
        Box3 box = caster.bounds();
        box.add(Vector3{-FLOOR_HALF, 0, -FLOOR_HALF});
        box.add(Vector3{FLOOR_HALF, 0, FLOOR_HALF});
        return box;
    }

    GlTestWindow gl{SIZE, SIZE};
    ScratchDirectory scratch;
    ScriptedPlatform scripted;
    GLuint query = 0;
    PFNGLBEGINQUERYPROC beginQuery = nullptr;
    PFNGLENDQUERYPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC queryResult = nullptr;
};

}  // namespace

// One object of two cubes apart, the light above them: two pieces, each
// counted where its own shadow can fall. The same counts, from the eye above
// and from inside one cube's shadow, with fewer fragments; before the scene
// says where its surfaces lie, nothing is cut.
TEST_F(CountedVolume, TwoPiecesOfAnObjectCountAsTheWholeVolumeInLessOfTheWindow)
{
    auto caster = load({cubeVertices({-3, 2, 0}, 0.5f), cubeVertices({3, 2, 0}, 0.5f)}, {cubeFaces(), cubeFaces()});
    const Vector3 light{0.2f, 6, 0.3f};
    caster->updateLightFacing(light);
    caster->buildSilhouette();
    struct Pose {
        const char* what;
        Vector3 eye, center;
    };
    // The first from above, where both boxes are small.
    const Pose poses[] = {{"from above", {0, 9, 9}, {0, 0, 0}},
                          {"from inside the left cube's shadow", {-3.4f, 0.3f, 0.1f}, {-8, 0.3f, 4}}};
    for (bool boxed : {false, true}) {
        if (boxed)
            caster->setSceneBox(sceneBox(*caster), 0.5f);
        for (const Pose& pose : poses) {
            SCOPED_TRACE(std::string(pose.what) + (boxed ? ", the scene's box set" : ", no box"));
            lookFrom(*caster, pose.eye, pose.center);
            const auto whole = wholeByZFail(*caster, light);
            EXPECT_EQ(differences(counted(*caster, light), whole), "");
            const GLuint all = fragments([&] { caster->drawShadowVolume(light, true); });
            const VolumePlan planned = plan(*caster, light);
            const GLuint cut = fragments([&] { drawPlannedVolumes(planned); });
            EXPECT_LE(cut, all) << "never more than the whole volume";
            if (boxed && &pose == poses) {
                // Both pieces are counted by z-pass from there, without caps.
                const GLuint sides = fragments([&] { caster->drawShadowVolume(light, false); });
                EXPECT_LT(cut, sides) << "from above, the pieces' sides are cut to their boxes";
            }
        }
    }
}

// A cube with its top face missing is open: the light falls in through the
// hole; with one face turned inside out its edges there run the same way
// twice; two cubes that share an edge in one object have an edge of four
// faces. z-pass and z-fail count such volumes differently, so such a piece
// is counted whole, by z-fail, as it always was: every fragment of the whole
// volume, over the whole window.
TEST_F(CountedVolume, AnOpenOrWronglyWoundObjectIsCountedWholeByZFail)
{
    const std::vector<Vector3> corners = cubeVertices({0, 2, 0}, 1);
    auto isTop = [&](const Triangle& face) {
        bool top = true;
        for (std::uint16_t corner : face)
            top = top && corners[corner].y > 2.5f;
        return top;
    };
    std::vector<Triangle> open, flipped;
    for (const Triangle& face : cubeFaces()) {
        if (!isTop(face))
            open.push_back(face);
        flipped.push_back(isTop(face) ? Triangle{face[0], face[2], face[1]} : face);
    }
    ASSERT_EQ(open.size() + 2, flipped.size()) << "the top's two triangles left out";
    // A second cube on the first's top back edge: its bottom front edge,
    // from its vertex 0 to 1, welded to the first's from 6 to 7.
    std::vector<Vector3> twoCubes = corners;
    for (const Vector3& v : cubeVertices({0, 4, 2}, 1))
        twoCubes.push_back(v);
    std::vector<Triangle> twoCubesFaces = cubeFaces();
    for (Triangle face : cubeFaces()) {
        for (std::uint16_t& corner : face)
            corner = static_cast<std::uint16_t>(corner + 8);
        twoCubesFaces.push_back(face);
    }
    for (Triangle& face : twoCubesFaces)
        for (std::uint16_t& corner : face)
            corner = corner == 8 ? 6 : corner == 9 ? 7 : corner;
    const struct {
        const char* what;
        std::vector<Vector3> vertices;
        std::vector<Triangle> faces;
    } cases[] = {{"the top left out", corners, open},
                 {"the top turned inside out", corners, flipped},
                 {"two cubes sharing an edge", twoCubes, twoCubesFaces}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto caster = load({c.vertices}, {c.faces});
        caster->setSceneBox(sceneBox(*caster), 0.5f);
        const Vector3 light{-4, 9, 1};
        caster->updateLightFacing(light);
        caster->buildSilhouette();
        lookFrom(*caster, {2, 8, 9}, {1, 0, 0});
        const auto whole = wholeByZFail(*caster, light);
        if (&c != &cases[2]) {
            ASSERT_NE(differences(wholeByZPass(*caster, light), whole), "") << "the two methods must see it apart";
        }
        EXPECT_EQ(differences(counted(*caster, light), whole), "");
        const GLuint all = fragments([&] { caster->drawShadowVolume(light, true); });
        const VolumePlan planned = plan(*caster, light);
        EXPECT_EQ(fragments([&] { drawPlannedVolumes(planned); }), all) << "the whole volume over the whole window";
    }
}

// Every corner of every face belongs to that face's piece, whichever place
// in the face's list it takes: a closed cube whose faces all list one
// corner last, and the light beside that corner, so that silhouette edges
// run from it; and a cube whose faces list first two corners of one rim, so
// that the first two corners alone would join the top and the bottom apart.
// Each is one piece and counts as the whole volume.
TEST_F(CountedVolume, EveryCornerOfAFaceBelongsToItsPieceWhateverItsPlace)
{
    const std::vector<Vector3> corners = cubeVertices({0, 2, 0}, 1);
    auto rotate = [](Triangle face, int by) {
        for (; by > 0; --by)
            face = Triangle{face[1], face[2], face[0]};
        return face;
    };
    std::vector<Triangle> sevenLast, rimFirst;
    for (const Triangle& face : cubeFaces()) {
        int place = 0;
        while (place < 3 && face[place] != 7)
            ++place;
        sevenLast.push_back(place < 3 ? rotate(face, (place + 1) % 3) : face);
        int by = 0;
        while (corners[rotate(face, by)[0]].y != corners[rotate(face, by)[1]].y)
            ++by;
        rimFirst.push_back(rotate(face, by));
    }
    for (const Triangle& face : sevenLast)
        ASSERT_TRUE(face[0] != 7 && face[1] != 7) << "vertex 7 only ever last";
    const struct {
        const char* what;
        std::vector<Triangle> faces;
    } cases[] = {{"vertex 7 always last", sevenLast}, {"the first two corners on one rim", rimFirst}};
    const Vector3 light{4, 6, -3};  // lights +x, +y and -z: the edges at vertex 7 are on the silhouette
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto caster = load({corners}, {c.faces});
        caster->setSceneBox(sceneBox(*caster), 0.5f);
        caster->updateLightFacing(light);
        caster->buildSilhouette();
        const auto& pieces = caster->volumePieces(light);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_TRUE(pieces[0].closed);
        EXPECT_EQ(pieces[0].bounds.high.x, 1.0f);
        EXPECT_EQ(pieces[0].bounds.high.z, 1.0f);
        EXPECT_EQ(pieces[0].bounds.high.y, 3.0f);
        for (const auto& eye : {std::pair<Vector3, Vector3>{{0, 9, 9}, {0, 0, 0}}, {{-3, 4, 9}, {3, 0, -6}}}) {
            lookFrom(*caster, eye.first, eye.second);
            EXPECT_EQ(differences(counted(*caster, light), wholeByZFail(*caster, light)), "");
        }
    }
}

// Counting keeps a scissor box that the caller set: the test stays on with
// the same box, and no count changes outside it.
TEST_F(CountedVolume, CountingUnderAScissorBoxLeavesThatBox)
{
    auto caster = load({cubeVertices({-3, 2, 0}, 0.5f), cubeVertices({3, 2, 0}, 0.5f)}, {cubeFaces(), cubeFaces()});
    caster->setSceneBox(sceneBox(*caster), 0.5f);
    const Vector3 light{0.2f, 6, 0.3f};
    caster->updateLightFacing(light);
    caster->buildSilhouette();
    lookFrom(*caster, {0, 9, 9}, {0, 0, 0});
    const auto whole = wholeByZFail(*caster, light);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, 20, 60, 50);
    countShadowVolumes(plan(*caster, light));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[1], 20);
    EXPECT_EQ(box[2], 60);
    EXPECT_EQ(box[3], 50);
    glDisable(GL_SCISSOR_TEST);
    const auto stencil = readStencil();
    int inside = 0, changedOutside = 0, wrongInside = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * SIZE + x;
            if (x >= 10 && x < 70 && y >= 20 && y < 70) {
                wrongInside += stencil[i] != whole[i];
                inside += whole[i] != 128;
            } else {
                changedOutside += stencil[i] != 128;
            }
        }
    EXPECT_GT(inside, 0) << "some shadow inside the box";
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(changedOutside, 0);
}

// A closed cube high over a wide floor, the light near it, beside it,
// touching it and inside it. A light just above the top shadows all of the
// floor, which lies below every point where the sides leave the scene's
// box; one inside shadows everything. So the pixels a piece can change
// reach past its own box and its silhouette's sides, to the faces of the
// scene's box and its corners. The pieces must count the whole volume's
// z-fail count there too, from above and from low beside the cube.
TEST_F(CountedVolume, ALightNearOrInsideAPieceCountsAsTheWholeVolume)
{
    auto caster = load({cubeVertices({0, 4, 0}, 1)}, {cubeFaces()});
    caster->setSceneBox(sceneBox(*caster), 0.5f);
    const struct {
        const char* what;
        Vector3 light;
    } lights[] = {
        {"0.3 above the top", {0.2f, 5.3f, 0.1f}},
        {"0.05 above the top", {0.2f, 5.05f, 0.1f}},
        {"0.01 above the top", {0.2f, 5.01f, 0.1f}},
        {"on the top", {0.2f, 5.0f, 0.1f}},
        {"0.01 inside the top", {0.2f, 4.99f, 0.1f}},
        {"in the middle", {0.1f, 4.0f, -0.2f}},
        {"0.02 beside a side", {1.02f, 4.4f, 0.3f}},
        {"0.01 off a top corner", {1.01f, 5.01f, 1.01f}},
        {"on a top edge", {1.0f, 5.0f, 0.3f}},
        {"0.05 below the bottom", {0.2f, 2.95f, 0.1f}},
    };
    const struct {
        const char* what;
        Vector3 eye, center;
    } eyes[] = {{"from above", {0, 12, 12}, {0, 0, 0}}, {"from low beside it", {7, 0.6f, -5}, {0, 2, 0}}};
    for (const auto& light : lights)
        for (const auto& eye : eyes) {
            SCOPED_TRACE(std::string(light.what) + ", " + eye.what);
            caster->updateLightFacing(light.light);
            caster->buildSilhouette();
            lookFrom(*caster, eye.eye, eye.center);
            const auto whole = wholeByZFail(*caster, light.light);
            int shadowed = 0;
            for (std::uint8_t count : whole)
                shadowed += count != 128;
            std::printf("%-24s %-20s whole volume shadows %d pixels\n", light.what, eye.what, shadowed);
            EXPECT_EQ(differences(counted(*caster, light.light), whole), "");
        }
}

// Every point of every side of the shipped casters' volumes that lies in the
// scene's box lies in its piece's reach, for lights high over the casters,
// low among them, a hair above a capital and inside a shaft. (A side runs
// from its silhouette edge away from the light; its piece is the one of its
// object whose box holds the edge.)
TEST_F(CountedVolume, EverySideOfTheShippedCastersLiesInItsPiecesReach)
{
    const char* source = std::getenv("PENUMBRIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string data = std::string(source) + "/data/";
    std::vector<std::unique_ptr<MeshModel>> casters;
    Box3 scene;
    for (const char* name : {"26_okolie", "26_fontana", "26_stlpy", "26_stred", "26_vrch", "3anuloid", "kocka"}) {
        auto model = std::make_unique<MeshModel>((data + name + ".3ds").c_str(), 2, true, false);
        ASSERT_FALSE(sceneFailed) << name;
        scene.add(model->bounds());
        if (std::string(name) != "26_okolie")
            casters.push_back(std::move(model));
    }
    auto inside = [](const Box3& box, const Vector3& p, float slack) {
        return p.x >= box.low.x - slack && p.y >= box.low.y - slack && p.z >= box.low.z - slack &&
               p.x <= box.high.x + slack && p.y <= box.high.y + slack && p.z <= box.high.z + slack;
    };
    const Vector3 lights[] = {{-1.1f, 3, -4.9f}, {1.2f, -1, 1.3f}, {3.363f, 0.42f, 1.393f}, {3.0488f, -0.85f, 1.2629f}};
    int sampled = 0;
    for (const Vector3& light : lights)
        for (auto& caster : casters) {
            caster->setSceneBox(scene, 0.5f);
            caster->updateLightFacing(light);
            caster->buildSilhouette();
            const auto& pieces = caster->volumePieces(light);
            for (std::uint32_t o = 0; o < caster->objects.size(); ++o) {
                const MeshObject& object = caster->objects[o];
                for (const SilhouetteEdge& edge : object.silhouette) {
                    const Vector3 a = object.vertices[edge.from], b = object.vertices[edge.to];
                    for (float s : {0.0f, 0.5f, 1.0f})
                        for (float t = 0.0f; t < 1e4f; t = t * 2.0f + 0.01f) {
                            const Vector3 e{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z)};
                            const Vector3 p{e.x + t * (e.x - light.x), e.y + t * (e.y - light.y),
                                            e.z + t * (e.z - light.z)};
                            if (!inside(scene, p, 0.0f))
                                break;
                            bool held = false;
                            for (const auto& piece : pieces)
                                held = held || (piece.object == o && inside(piece.bounds, a, 0.0f) &&
                                                inside(piece.bounds, b, 0.0f) &&
                                                (piece.anywhere || inside(piece.reach, p, 1e-4f)));
                            ++sampled;
                            if (!held)
                                ADD_FAILURE() << object.name << ": the side from (" << a.x << ", " << a.y << ", "
                                              << a.z << ") at (" << p.x << ", " << p.y << ", " << p.z
                                              << ") lies outside its piece's reach, the light at (" << light.x
                                              << ", " << light.y << ", " << light.z << ")";
                            if (!held)
                                return;
                        }
                }
            }
        }
    EXPECT_GT(sampled, 10000);
}
