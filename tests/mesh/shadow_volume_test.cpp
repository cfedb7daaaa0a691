// Shadow volumes counted in the stencil buffer on real Mesa. A small harness
// runs the frame's passes: depth of a floor and the caster, then the volume's
// front faces and back faces in two culled passes, starting from 128. Floor
// points in one volume's shadow must end at 129 (one more exit than entry
// behind them for z-fail, one more entry than exit in front for z-pass: a
// wrong winding gives 127, a missing cap 128) and lit points at 128.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "mesh/mesh_model.h"
#include "state/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

constexpr int SIZE = 96;

enum class Method { ZFail, ZPass };

struct Camera {
    Vector3 eye;
    Vector3 center;
};

class ShadowVolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sceneFailed = false;
        scripted.install();
    }

    std::unique_ptr<MeshModel> loadMesh(const std::vector<Vector3>& vertices, const std::vector<Triangle>& faces,
                                        bool castsShadow = true)
    {
        scratch.write("caster.3ds", modelFile({meshObject("Caster", {vertexList(vertices), faceList(faces)})}));
        return std::make_unique<MeshModel>("caster.3ds", 2, castsShadow, false);
    }

    // The projection and view of the frame: z-fail moves the far plane to
    // infinity as the frame does for a near plane of 0.1.
    void setView(Method method, const Camera& camera)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 1.0, 0.1, 100.0);
        if (method == Method::ZFail) {
            GLfloat m[16];
            glGetFloatv(GL_PROJECTION_MATRIX, m);
            m[10] = -1.0f;
            m[11] = -1.0f;
            m[14] = -0.2f;
            glLoadMatrixf(m);
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.center.x, camera.center.y, camera.center.z, 0, 1,
                  0.001);
    }

    static void drawFloor()
    {
        glBegin(GL_QUADS);
        glVertex3f(-40, 0, -40);
        glVertex3f(-40, 0, 40);
        glVertex3f(40, 0, 40);
        glVertex3f(40, 0, -40);
        glEnd();
    }

    void runPasses(MeshModel& model, const Vector3& light, Method method)
    {
        model.updateLightFacing(light);
        model.buildSilhouette();
        drawPasses(model, light, method);
    }

    // The passes with the model's shadow data as they stand.
    void drawPasses(MeshModel& model, const Vector3& light, Method method)
    {
        glClearColor(0, 0, 0, 0);
        glClearStencil(128);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

        glColor3f(1, 1, 1);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        drawFloor();
        model.draw(1);

        const bool caps = method == Method::ZFail;
        glDepthMask(GL_FALSE);
        glStencilMask(0xFF);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        if (caps)
            glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
        else
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        model.drawShadowVolume(light, caps);
        glCullFace(GL_FRONT);
        if (caps)
            glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
        else
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        model.drawShadowVolume(light, caps);
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << "the volume's vertex array is left enabled";

        glCullFace(GL_BACK);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glFinish();
    }

    // The stencil value where the point `p` of the floor or the caster
    // shows; the pixel must show that point itself (its depth), or the check
    // would say nothing.
    int floorStencil(const GlTestWindow& gl, Vector3 p)
    {
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble x, y, z;
        gluProject(p.x, p.y, p.z, model, projection, viewport, &x, &y, &z);
        int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        EXPECT_TRUE(px >= 0 && px < SIZE && py >= 0 && py < SIZE) << "off screen";
        EXPECT_NEAR(gl.depth(px, py), z, 2e-3) << "the floor is hidden there";
        return gl.stencil(px, py);
    }

    ScratchDirectory scratch;
    ScriptedPlatform scripted;
};

struct Scene {
    const char* what;
    Method method;
    Camera camera;
    std::vector<Vector3> shadowed;
    std::vector<Vector3> lit;
};

// A cube of side 2 standing at height 1 to 3, lit from the upper left: its
// shadow on the floor runs from x = -0.44 to x = 4 and |z| up to 1.43. The
// same cube as the last 8 of 40,008 vertices (the others, at its centre,
// used by no face) casts the same shadow: with its vertices at infinity
// behind them the volume's indices run past 65,535.
TEST_F(ShadowVolumeTest, CubeShadowIsCountedForBothMethodsAndFromInsideTheVolume)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    const Vector3 light{-6, 10, 0};
    const Camera above{{0, 8, 10}, {1.5f, 0, 0}};
    const Scene scenes[] = {
        {"z-fail", Method::ZFail, above, {{3, 0, 0}, {2.5f, 0, 1}, {3.5f, 0, -1}}, {{-3, 0, 0}, {3, 0, 3}, {5, 0, 0}}},
        {"z-pass", Method::ZPass, above, {{3, 0, 0}, {2.5f, 0, 1}, {3.5f, 0, -1}}, {{-3, 0, 0}, {3, 0, 3}, {5, 0, 0}}},
        // The eye is inside the volume, under the cube's shadow.
        {"z-fail, eye in the shadow", Method::ZFail, {{3, 0.5f, 0}, {3, 0, -2}}, {{3, 0, -1}, {3, 0, -1.3f}},
         {{3, 0, -3}, {2, 0, -4}}},
        // Looking along the light from inside: behind the floor the view
        // stays in the volume, whose only exit is the far cap at infinity.
        {"z-fail, along the light", Method::ZFail, {{3, 0.5f, 0}, {3.47f, 0, 0}}, {{3.47f, 0, 0}, {3.55f, 0, 0.2f}},
         {}},
    };

    constexpr std::uint16_t UNUSED = 40000;
    const std::vector<Vector3> corners = cubeVertices({0, 2, 0}, 1);
    std::vector<Vector3> manyVertices(UNUSED, Vector3{0, 2, 0});
    manyVertices.insert(manyVertices.end(), corners.begin(), corners.end());
    std::vector<Triangle> lateFaces = cubeFaces();
    for (Triangle& face : lateFaces)
        for (std::uint16_t& corner : face)
            corner = static_cast<std::uint16_t>(corner + UNUSED);

    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "after 40,000 unused vertices" : "8 vertices");
        auto cube = late ? loadMesh(manyVertices, lateFaces) : loadMesh(corners, cubeFaces());
        ASSERT_FALSE(sceneFailed);
        for (const Scene& s : scenes) {
            SCOPED_TRACE(s.what);
            setView(s.method, s.camera);
            runPasses(*cube, light, s.method);
            for (const Vector3& p : s.shadowed)
                EXPECT_EQ(floorStencil(gl, p), 129) << "shadowed " << p.x << " " << p.z;
            for (const Vector3& p : s.lit)
                EXPECT_EQ(floorStencil(gl, p), 128) << "lit " << p.x << " " << p.z;
        }
    }
}

// A flat ring at height 2 under a light above its centre: a ring of shadow
// (radii about 2.3 to 3.8) with a lit middle.
TEST_F(ShadowVolumeTest, TorusCastsARingWithALitMiddle)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    std::vector<Vector3> vertices;
    std::vector<Triangle> faces;
    torus({0, 2, 0}, 2, 0.5f, 48, 16, vertices, faces);
    auto ring = loadMesh(vertices, faces);
    const Vector3 light{0, 6, 0};
    const Camera above{{0, 15, 0}, {0, 0, 0}};
    const std::vector<Vector3> shadowed = {{3.2f, 0, 0}, {0, 0, -3.2f}, {-2.3f, 0, 2.3f}};
    const std::vector<Vector3> lit = {{0, 0, 0}, {0.8f, 0, 0.3f}, {5, 0, 0}, {0, 0, 5}};
    for (Method method : {Method::ZFail, Method::ZPass}) {
        SCOPED_TRACE(method == Method::ZFail ? "z-fail" : "z-pass");
        setView(method, above);
        runPasses(*ring, light, method);
        for (const Vector3& p : shadowed)
            EXPECT_EQ(floorStencil(gl, p), 129) << "shadowed " << p.x << " " << p.z;
        for (const Vector3& p : lit)
            EXPECT_EQ(floorStencil(gl, p), 128) << "lit " << p.x << " " << p.z;
    }
}

// The caster's own faces: those facing the light are lit, for z-fail only
// because the near cap closes the volume at them (without it the far cap
// alone would count them shadowed); those facing away are in its shadow.
TEST_F(ShadowVolumeTest, TheCastersLitFacesAreLitAndItsDarkFacesShadowed)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    auto cube = loadMesh(cubeVertices({0, 2, 0}, 1), cubeFaces());
    const Vector3 light{-6, 10, 0};
    const Camera above{{0, 8, 10}, {1.5f, 0, 0}};
    // On the top face (lit), and on the front face (z = 1, facing away).
    const std::vector<Vector3> lit = {{0, 3, 0}, {0.5f, 3, 0.5f}, {-0.6f, 3, -0.4f}, {0.7f, 3, 0.8f}};
    const std::vector<Vector3> dark = {{0, 2, 1}, {0.5f, 1.5f, 1}, {-0.5f, 2.5f, 1}};
    for (Method method : {Method::ZFail, Method::ZPass}) {
        SCOPED_TRACE(method == Method::ZFail ? "z-fail" : "z-pass");
        setView(method, above);
        runPasses(*cube, light, method);
        for (const Vector3& p : lit)
            EXPECT_EQ(floorStencil(gl, p), 128) << "lit " << p.x << " " << p.y << " " << p.z;
        for (const Vector3& p : dark)
            EXPECT_EQ(floorStencil(gl, p), 129) << "dark " << p.x << " " << p.y << " " << p.z;
    }
}

// A light inside a closed cube lights none of its faces: no silhouette, and
// the caps are the far cap alone, every face sent to infinity. That closes a
// volume holding everything outside the cube, so z-fail finds the floor and
// the cube's faces all in shadow.
TEST_F(ShadowVolumeTest, ACasterWithNoLitFaceGivesOnlyItsFarCap)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    auto cube = loadMesh(cubeVertices({0, 2, 0}, 1), cubeFaces());
    const Vector3 light{0.2f, 2.1f, -0.1f};
    setView(Method::ZFail, {{0, 8, 10}, {1.5f, 0, 0}});
    runPasses(*cube, light, Method::ZFail);
    for (const ShadowFace* face = cube->objects[0].shadowFaces; face != cube->objects[0].shadowFaces + 12; ++face)
        ASSERT_FALSE(face->facesLight);
    EXPECT_TRUE(cube->objects[0].silhouette.empty());
    for (const Vector3& p : std::vector<Vector3>{{3, 0, 0}, {-3, 0, 2}, {5, 0, -3}, {0, 3, 0}, {0, 2, 1}})
        EXPECT_EQ(floorStencil(gl, p), 129) << p.x << " " << p.y << " " << p.z;
}

// The debug view: smooth lines along the edges between lit and unlit faces
// and nowhere else, with blending and smoothing off again afterwards.
TEST_F(ShadowVolumeTest, DrawSilhouetteDrawsTheEdgesBetweenLitAndUnlitFaces)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    auto cube = loadMesh(cubeVertices({0, 2, 0}, 1), cubeFaces());
    // Only the top face is lit: the silhouette is the top square.
    cube->updateLightFacing({0, 10, 0});
    setView(Method::ZPass, {{0, 12, 0.01f}, {0, 0, 0}});
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glLineWidth(3);
    glColor3f(1, 1, 1);
    cube->drawSilhouette();
    glFinish();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    glLineWidth(1);

    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    auto brightness = [&](Vector3 p) {
        GLdouble x, y, z;
        gluProject(p.x, p.y, p.z, model, projection, viewport, &x, &y, &z);
        return static_cast<int>(gl.pixel(static_cast<int>(x), static_cast<int>(y))[0]);
    };
    // The middles of the top square's edges; its diagonal, which two lit
    // faces share; and the bottom square, between unlit faces.
    for (const Vector3& p : std::vector<Vector3>{{0, 3, -1}, {0, 3, 1}, {-1, 3, 0}, {1, 3, 0}, {0.5f, 3, -1}})
        EXPECT_GT(brightness(p), 100) << "edge at " << p.x << " " << p.z;
    for (const Vector3& p : std::vector<Vector3>{{0, 3, 0}, {0.4f, 3, 0.4f}, {-0.4f, 3, -0.4f}, {0, 1, 0.7f}})
        EXPECT_EQ(brightness(p), 0) << "no edge at " << p.x << " " << p.y << " " << p.z;
}

// The volume a caster keeps between frames is drawn from its silhouette
// lists and light-facing flags as they stand and the light it is given,
// whatever it drew before: a caster that drew a volume for another light
// counts exactly as one that never drew, also when only the flags moved on
// (the lists then still extrude the old silhouette), when the lists changed
// under the light it drew for, and when the light moved in one coordinate
// alone with the flags and lists unchanged (the same faces face it).
TEST_F(ShadowVolumeTest, AKeptVolumeFollowsTheListsFlagsAndLightAsTheyStand)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    const Vector3 first{-6, 10, 0};
    const Vector3 second{5, 9, 3};
    const auto nothing = [](MeshModel&, bool) {};
    struct Step {
        const char* what;
        // `kept` says whether the model may draw in between, as the one that
        // keeps its volume does.
        std::function<void(MeshModel&, bool kept)> change;
        Vector3 last;  // the light of the last drawing
    };
    const Step steps[] = {
        {"another light", [&](MeshModel& m, bool) { m.updateLightFacing(second); m.buildSilhouette(); }, second},
        {"new flags, old lists", [&](MeshModel& m, bool) { m.updateLightFacing(second); }, second},
        {"new flags, the light drawn for", [&](MeshModel& m, bool) { m.updateLightFacing(second); }, first},
        {"new lists, the light drawn for",
         [&](MeshModel& m, bool kept) {
             m.updateLightFacing(second);
             if (kept)
                 drawPasses(m, first, Method::ZFail);
             m.buildSilhouette();
         },
         first},
        {"the light moved along x alone", nothing, {-5, 10, 0}},
        {"the light moved along y alone", nothing, {-6, 12, 0}},
        {"the light moved along z alone", nothing, {-6, 10, 0.8f}},
    };
    setView(Method::ZFail, {{0, 8, 10}, {1.5f, 0, 0}});
    auto stencil = [] {
        std::vector<std::uint8_t> values(SIZE * SIZE);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, values.data());
        return values;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const Vector3& last = step.last;
        auto kept = loadMesh(cubeVertices({0, 2, 0}, 1), cubeFaces());
        runPasses(*kept, first, Method::ZFail);
        const std::vector<std::uint8_t> before = stencil();
        step.change(*kept, true);
        drawPasses(*kept, last, Method::ZFail);
        const std::vector<std::uint8_t> keptCounts = stencil();

        auto fresh = loadMesh(cubeVertices({0, 2, 0}, 1), cubeFaces());
        fresh->updateLightFacing(first);
        fresh->buildSilhouette();
        step.change(*fresh, false);
        drawPasses(*fresh, last, Method::ZFail);
        EXPECT_TRUE(keptCounts == stencil());
        EXPECT_FALSE(keptCounts == before) << "the step changes nothing that shows";
    }
}

TEST_F(ShadowVolumeTest, CasterBuiltWithoutShadowsEmitsNothing)
{
    GlTestWindow gl(SIZE, SIZE);
    ASSERT_GL_READY(gl);
    auto cube = loadMesh(cubeVertices({0, 2, 0}, 1), cubeFaces(), false);
    setView(Method::ZFail, {{0, 8, 10}, {1.5f, 0, 0}});
    runPasses(*cube, {-6, 10, 0}, Method::ZFail);
    EXPECT_EQ(floorStencil(gl, {3, 0, 0}), 128);
    // Not even the debug lines.
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    cube->drawSilhouette();
    std::array<std::uint8_t, 4> any{};
    for (int y = 0; y < SIZE; y += 4)
        for (int x = 0; x < SIZE; x += 4)
            for (int c = 0; c < 3; ++c)
                any[c] |= gl.pixel(x, y)[c];
    EXPECT_EQ(any[0] | any[1] | any[2], 0);
}

}  // namespace
