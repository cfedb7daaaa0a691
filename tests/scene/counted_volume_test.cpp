// The volume as the stencil passes count it (the plan of a view, walked by
// countShadowVolumes): piece by piece, each under its scissor box, by z-pass
// where that gives z-fail's count. On real Mesa, over a floor, its stencil must be the whole volume's
// counted by z-fail, pixel for pixel, while it draws fewer fragments.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdio>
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
// twice. z-pass and z-fail count such volumes differently, so such a piece
// is counted whole, by z-fail, as it always was.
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
    const std::pair<const char*, std::vector<Triangle>> cases[] = {{"the top left out", open},
                                                                   {"the top turned inside out", flipped}};
    for (const auto& [what, faces] : cases) {
        SCOPED_TRACE(what);
        auto caster = load({corners}, {faces});
        caster->setSceneBox(sceneBox(*caster), 0.5f);
        const Vector3 light{-4, 9, 1};
        caster->updateLightFacing(light);
        caster->buildSilhouette();
        lookFrom(*caster, {2, 8, 9}, {1, 0, 0});
        const auto whole = wholeByZFail(*caster, light);
        ASSERT_NE(differences(wholeByZPass(*caster, light), whole), "") << "the two methods must see it apart";
        EXPECT_EQ(differences(counted(*caster, light), whole), "");
    }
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
