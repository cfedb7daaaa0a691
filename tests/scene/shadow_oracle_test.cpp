// The scene's shadows proven against a ray cast. Real frames of the shipped
// scene are drawn for several poses of the eye and the light, by the z-fail
// method and, where the eye is outside every volume, by the z-pass method;
// at thousands of pixels the frame's answer (stencil count, and black or
// not) must agree with a ray from the shown point to the light through the
// triangles of the shown casters, at every pixel that lies more than two
// pixels from a silhouette (see shadow_comparison.h). The poses put the
// light far above the casters, low among them, a hair from them and inside
// one.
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
#include "tests/scene/scene_poses.h"
#include "tests/scene/shadow_comparison.h"
#include "tests/scene/shipped_scene_state.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/working_directory.h"
#include "tests/support/scratch_directory.h"

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr double REQUIRED_PERCENT = 100.0;
constexpr int Z_KEY = 90;

Vector3 vector(const Point3& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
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
    ShadowAgreement drawAndCompare(Scene& scene, const ScenePose& pose, bool zPass)
    {
        Camera& camera = *scene.camera;
        lightPosition = vector(pose.light);
        showCasters(scene, pose.casters);
        if (pose.view == PoseStart::Reset)
            camera.reset();
        else if (pose.view == PoseStart::Placed)
            placeCamera(camera, vector(pose.eye), vector(pose.target));
        const CameraPose before = poseOf(camera);
        KeyState[Z_KEY] = zPass ? 1 : 0;

        scene.frame();
        const FrameBuffers frame = FrameBuffers::read(WIDTH, HEIGHT);
        KeyState[Z_KEY] = 0;

        const CameraPose shown = poseOf(camera);
        if (pose.view == PoseStart::Placed)
            EXPECT_TRUE(samePose(before, shown)) << "the frame moved the camera";
        else if (pose.view == PoseStart::Start)
            EXPECT_LT(length(shown.position - Point3{12.6, 11.6, 12.0}), 0.1) << "not the start view";
        else
            EXPECT_LT(length(shown.position - Point3{0, -0.75, 15}), 1e-4) << "not the reset view";
        EXPECT_EQ(lightPosition.x, static_cast<float>(pose.light.x)) << "the light moved";

        const RayCaster casters = shownCasterTriangles(scene);
        EXPECT_EQ(ShadowCounter(casters, pose.light).shadowed(shown.position), pose.eyeInShadow)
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

    // z-fail, and z-pass too when the eye is outside every volume. With the
    // light inside a caster every shown point is in its shadow, and a hair
    // from one, nearly every one.
    void drawBothWaysAndCompare(Scene& scene, const ScenePose& pose, int minimumCounted, int minimumEachWay)
    {
        const ShadowAgreement zFail = drawAndCompare(scene, pose, false);
        const RayCaster casters = shownCasterTriangles(scene);
        const ShadowCounter counter(casters, pose.light);
        const int minimumLit = counter.lightInsideASolid() || pose.fewLit ? 0 : minimumEachWay;
        expectAgreement(zFail, minimumCounted, minimumEachWay, minimumLit);
        if (!counter.shadowed(poseOf(*scene.camera).position))
            expectAgreement(drawAndCompare(scene, pose, true), minimumCounted, minimumEachWay, minimumLit);
    }

    static void expectAgreement(const ShadowAgreement& agreement, int minimumCounted, int minimumShadowed,
                                int minimumLit)
    {
        EXPECT_GE(agreement.counted, minimumCounted) << "too few pixels to say anything";
        EXPECT_GE(agreement.shadowedByRays, minimumShadowed) << "too few shadowed pixels";
        EXPECT_GE(agreement.counted - agreement.shadowedByRays, minimumLit) << "too few lit pixels";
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
    const ScenePose poses[] = {
        {"cube: start view", PoseStart::Start, {}, {}, {-3, 6, -2}, FOUR, "", false, FOR_ORACLE},
        {"cube: eye in the shadow", PoseStart::Placed, {1.6, 0.35, 1.1}, {5, 0, 4}, {-3, 6, -2}, FOUR, "", true,
         FOR_ORACLE},
    };
    for (const ScenePose& pose : poses) {
        SCOPED_TRACE(pose.name);
        drawBothWaysAndCompare(scene, pose, 2000, 200);
    }
}

// The shipped scene (scene_poses.h), at every pose marked for the oracle.
class ShippedScene : public SceneShadows, public testing::WithParamInterface<ScenePose> {};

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

INSTANTIATE_TEST_SUITE_P(Poses, ShippedScene, testing::ValuesIn(posesFor(FOR_ORACLE)),
                         [](const testing::TestParamInfo<ScenePose>& info) { return std::string(info.param.name); });
