// The scene's shadows proven against a ray cast. Real frames of the shipped
// scene are drawn for several poses of the eye and the light, by the z-fail
// method and, where the eye is outside every volume, by the z-pass method;
// at thousands of pixels the frame's answer (stencil count, and black or
// not) must agree with a ray from the shown point to the light through the
// triangles of the shown casters, at 99.5 % of the pixels that lie more than
// two pixels from a silhouette (see shadow_comparison.h).
//
// The light is stopped and placed for each pose; the camera is put in "3ds"
// mouse mode, so the mouse does nothing, and no key but Z is held, so the
// frame's navigation leaves the pose alone (checked after every frame). The
// matrices of the passes are worked out here from the camera and the window,
// not read back from GL.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "mesh/mesh_model.h"
#include "scene/frame_state.h"
#include "scene/scene.h"
#include "state/key_state.h"
#include "state/scene_failed.h"
#include "tests/image/image_files.h"
#include "tests/mesh/model_file.h"
#include "tests/scene/camera_placement.h"
#include "tests/scene/frame_matrices.h"
#include "tests/scene/ray_caster.h"
#include "tests/scene/scene_casters.h"
#include "tests/scene/shadow_comparison.h"
#include "tests/scene/shipped_scene_state.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/working_directory.h"
#include "tests/support/scratch_directory.h"

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr double REQUIRED_PERCENT = 99.5;
constexpr int Z_KEY = 90;

Vector3 vector(const Point3& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

enum class View { Start, Reset, Placed };

struct Pose {
    const char* name;
    View view;
    Point3 eye;     // Placed only
    Point3 target;  // Placed only
    Point3 light;
    bool allCasters;  // anuloid and kocka shown too
    bool eyeInShadow;
};

void PrintTo(const Pose& pose, std::ostream* out)
{
    *out << pose.name;
}

bool samePose(const CameraPose& a, const CameraPose& b)
{
    return length(a.position - b.position) < 1e-4 && length(a.forward - b.forward) < 1e-5 &&
           length(a.up - b.up) < 1e-5 && length(a.right - b.right) < 1e-5;
}

class SceneShadows : public testing::Test {
protected:
    void SetUp() override { startSceneState(gl.handle(), WIDTH, HEIGHT); }
    void TearDown() override { endSceneState(); }

    // The scene as the test drives it: light stopped, mouse free.
    void prepare(Scene& scene)
    {
        ASSERT_FALSE(sceneFailed) << "the scene did not load";
        ASSERT_EQ(scene.viewWidth, WIDTH);
        ASSERT_EQ(scene.viewHeight, HEIGHT);
        scene.camera->releaseMouse();
        q3Mouse = false;
        lightRotating = false;
        cameraMode = WALK_STYLE | ORBIT_MODE_BIT;
    }

    // Draws one frame of `pose` by z-fail or z-pass and compares its shadows.
    ShadowAgreement drawAndCompare(Scene& scene, const Pose& pose, bool zPass)
    {
        Camera& camera = *scene.camera;
        lightPosition = vector(pose.light);
        scene.showAnuloid = scene.showKocka = pose.allCasters;
        if (pose.view == View::Reset)
            camera.reset();
        else if (pose.view == View::Placed)
            placeCamera(camera, vector(pose.eye), vector(pose.target));
        const CameraPose before = poseOf(camera);
        KeyState[Z_KEY] = zPass ? 1 : 0;

        scene.frame();
        const FrameBuffers frame = FrameBuffers::read(WIDTH, HEIGHT);
        KeyState[Z_KEY] = 0;

        const CameraPose shown = poseOf(camera);
        if (pose.view == View::Placed)
            EXPECT_TRUE(samePose(before, shown)) << "the frame moved the camera";
        else if (pose.view == View::Start)
            EXPECT_LT(length(shown.position - Point3{12.6, 11.6, 12.0}), 0.1) << "not the start view";
        else
            EXPECT_LT(length(shown.position - Point3{0, -0.75, 15}), 1e-4) << "not the reset view";
        EXPECT_EQ(lightPosition.x, static_cast<float>(pose.light.x)) << "the light moved";

        const RayCaster casters = shownCasterTriangles(scene);
        EXPECT_EQ(casters.blocked(shown.position, pose.light), pose.eyeInShadow)
            << "the eye is " << (pose.eyeInShadow ? "not " : "") << "in a shadow, as the pose says";
        const Unprojection unprojection(frameProjection(scene.viewWidth, scene.viewHeight, scene.farPlane, !zPass),
                                        viewMatrix(shown), WIDTH, HEIGHT);
        EXPECT_TRUE(unprojection.valid());
        const ShadowAgreement agreement = compareShadows(frame, unprojection, shown.position, pose.light, casters);

        const char* method = zPass ? "z-pass" : "z-fail";
        std::printf("%-44s %s: %s\n", pose.name, method, agreement.summary().c_str());
        // Also in the test's XML report (--gtest_output=xml), one entry per pose and method.
        RecordProperty(std::string(pose.name) + " " + method, agreement.summary());
        if (const char* folder = std::getenv("PENUMBRIX_ORACLE_PICTURES")) {
            std::string name = std::string(folder) + "/" + pose.name + "-" + method + ".ppm";
            for (char& c : name)
                if (c == ' ' || c == ',')
                    c = '_';
            writeComparisonPicture(name, frame, agreement);
        }
        return agreement;
    }

    // z-fail, and z-pass too when the eye is outside every volume.
    void drawBothWaysAndCompare(Scene& scene, const Pose& pose, int minimumCounted, int minimumEachWay)
    {
        expectAgreement(drawAndCompare(scene, pose, false), minimumCounted, minimumEachWay);
        if (!shownCasterTriangles(scene).blocked(poseOf(*scene.camera).position, pose.light))
            expectAgreement(drawAndCompare(scene, pose, true), minimumCounted, minimumEachWay);
    }

    static void expectAgreement(const ShadowAgreement& agreement, int minimumCounted, int minimumEachWay)
    {
        EXPECT_GE(agreement.counted, minimumCounted) << "too few pixels to say anything";
        EXPECT_GE(agreement.shadowedByRays, minimumEachWay) << "too few shadowed pixels";
        EXPECT_GE(agreement.counted - agreement.shadowedByRays, minimumEachWay) << "too few lit pixels";
        EXPECT_GE(agreement.countsCompared, minimumCounted / 2) << "too few pixels to compare counts";
        if (agreement.stencilRate() >= REQUIRED_PERCENT && agreement.colourRate() >= REQUIRED_PERCENT &&
            agreement.countRate() >= REQUIRED_PERCENT)
            return;
        testing::Message examples;
        for (const Disagreement& d : agreement.examples)
            examples << "\n  pixel " << d.x << ", " << d.y << " at " << d.world.x << ", " << d.world.y << ", "
                     << d.world.z << ": stencil " << d.stencil << (d.black ? ", black" : ", coloured") << "; the ray "
                     << (d.volumesByRays ? "passes through " + std::to_string(d.volumesByRays) + " solids"
                                         : std::string("reaches the light"));
        ADD_FAILURE() << "below " << REQUIRED_PERCENT << " %: " << agreement.summary() << examples;
    }

    GlTestWindow gl{WIDTH, HEIGHT};
};

}  // namespace

// The oracle and the frame on a case small enough to know the answer: one
// grey cube over a grey floor (the other five casters are specks far under
// the floor, shadowing nothing that is seen). Nearly every counted pixel
// must agree, for both methods.
TEST_F(SceneShadows, CubeOverAFloorAgreesWithTheRayCast)
{
    ASSERT_GL_READY(gl);
    ScratchDirectory dir;
    auto model = [](const std::vector<Vector3>& vertices, const std::vector<Triangle>& faces) {
        std::vector<std::uint16_t> all(faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i)
            all[i] = static_cast<std::uint16_t>(i);
        return modelFile({materialChunk("grey", {170, 170, 170}),
                          meshObject("Part", {vertexList(vertices), faceList(faces, {faceGroup("grey", all)})})});
    };
    dir.write("data/26_okolie.3ds", model({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}}, {{0, 1, 2}, {0, 2, 3}}));
    dir.write("data/26_fontana.3ds", model(cubeVertices({0, 1.5f, 0}, 1), cubeFaces()));
    const char* specks[] = {"26_stlpy", "26_stred", "26_vrch", "3anuloid", "kocka"};
    for (int i = 0; i < 5; ++i)
        dir.write(std::string("data/") + specks[i] + ".3ds",
                  model(cubeVertices({static_cast<float>(3 * i), -50, 0}, 0.1f), cubeFaces()));
    BmpShape font;
    font.width = font.height = 64;
    font.rows.assign(64 * 64 * 3, '\0');
    dir.write("data/font.bmp", bmpFile(font));

    Scene scene;
    prepare(scene);
    const Pose poses[] = {
        {"cube: start view", View::Start, {}, {}, {-3, 6, -2}, false, false},
        {"cube: eye in the shadow", View::Placed, {1.6, 0.35, 1.1}, {5, 0, 4}, {-3, 6, -2}, false, true},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        drawBothWaysAndCompare(scene, pose, 2000, 200);
    }
}

// The shipped scene: the floor lies at y = -2, eight columns stand on a ring
// of radius 3.3 round the fountain up to y = 0.4 under the pergola, and the
// light circles at height 3 with a radius of 5.02.
const Pose SHIPPED_POSES[] = {
    {"StartView", View::Start, {}, {}, {-1.1, 3, -4.9}, false, false},
    {"ResetView", View::Reset, {}, {}, {1.5, 3, -4.79}, false, false},
    // Behind the column at (-1.26, y, -3.05) seen from the start light, a
    // little above its middle, looking along its shadow across the courtyard.
    {"EyeInAColumnsShadow", View::Placed, {-1.304, -0.5, -2.586}, {-1.0, -1.6, 3.0}, {-1.1, 3, -4.9}, false, true},
    // The light low between the columns and the fountain's basin, under the
    // pergola; the eye near the wall, seeing the columns' shadows fan out.
    {"LightBetweenColumnsAndFountain", View::Placed, {9.5, 1.2, 2.0}, {0, -1.5, -0.5}, {2.7, -0.5, 0}, false,
     false},
    {"AllSixCasters", View::Start, {}, {}, {4.1, 3, -2.9}, true, false},
    // A column's shaft 0.13 in front of the eye, cut by the near plane.
    {"ColumnAtTheNearPlane", View::Placed, {-1.263, -1.0, -3.468}, {-1.263, -1.0, 0.0}, {-1.1, 3, -4.9}, true, true},
    // High over the courtyard, looking out over the wall, the light low
    // among the casters: their shadows run out past the walls, and the
    // pergola's rises round the eye.
    {"AboveTheWallsLookingOut", View::Placed, {3, 6, 2}, {20, -2, 3}, {0.6, -1.3, 1.9}, true, true},
    {"ShadowsPastTheWalls", View::Placed, {-18, 3, -6}, {10, -1.5, 2}, {4.5, -1.2, 0.5}, true, false},
};

class ShippedScene : public SceneShadows, public testing::WithParamInterface<Pose> {};

TEST_P(ShippedScene, ShadowsAgreeWithTheRayCast)
{
    ASSERT_GL_READY(gl);
    const char* source = std::getenv("PENUMBRIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    WorkingDirectory sourceTree(source);
    Scene scene;
    prepare(scene);
    drawBothWaysAndCompare(scene, GetParam(), 2500, 300);
}

INSTANTIATE_TEST_SUITE_P(Poses, ShippedScene, testing::ValuesIn(SHIPPED_POSES),
                         [](const testing::TestParamInfo<Pose>& info) { return std::string(info.param.name); });
