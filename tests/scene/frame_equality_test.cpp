// The program's frame against the reference drawing of reference_frame.h, on
// the shipped scene: for every pose of the table, the program's frames and
// one reference frame, each read back whole, compared pixel by pixel.
//
// The depth must be equal everywhere, and so must colour and stencil, with
// two kinds of pixel excepted, each named in the output:
//   - a pixel that shows no surface (its depth still the clear value) must
//     hold the cleared count, 128, in the frame; the reference there holds
//     what the faces at infinity (the far cap, on the far end of the depth
//     range itself) gave it, and both show the clear colour;
//   - a sliver: a pixel where the reference's count is not the one closed
//     volumes give, because its front and back faces did not cover the same
//     pixels. The frame may count it differently only if the ray cast
//     agrees with the frame and not with the reference there; its colour
//     follows its count.
// The volumes are counted in pieces under scissor boxes, by z-pass where
// that gives z-fail's count, and both face orientations at once where the
// driver offers it: all of it counts the same triangles, so nothing else
// may move.
//
// The poses run in order in one scene, the light and the shown casters
// changing from one to the next, so a caster whose volume is kept from an
// earlier light, or one left out, shows. The light is stopped except where a
// pose turns it (then the reference takes the light the frame turned to);
// the camera is in "3ds" mouse mode and no key but the pose's held keys is
// down, so the frame's navigation leaves the pose alone. Each pose draws the
// program's frame twice and compares the second, so that state the frame
// leaves behind for its next frame shows too; the reference sets every state
// it relies on before it draws.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "scene/frame_state.h"
#include "state/extensions.h"
#include "scene/scene.h"
#include "state/key_state.h"
#include "state/scene_failed.h"
#include "tests/scene/frame_matrices.h"
#include "tests/scene/reference_frame.h"
#include "tests/scene/scene_casters.h"
#include "tests/scene/shadow_comparison.h"
#include "tests/scene/camera_placement.h"
#include "tests/scene/shipped_scene_state.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/working_directory.h"

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr float FRAME_RATE = 50.0f;

// Everything a frame leaves in the back buffer, as bytes.
struct Buffers {
    std::vector<std::uint8_t> colour;  // RGBA
    std::vector<std::uint32_t> depth;  // the 24 depth bits, scaled to 32
    std::vector<std::uint8_t> stencil;

    static Buffers read()
    {
        Buffers b;
        const std::size_t count = static_cast<std::size_t>(WIDTH) * HEIGHT;
        b.colour.resize(4 * count);
        b.depth.resize(count);
        b.stencil.resize(count);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, b.colour.data());
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, b.depth.data());
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, b.stencil.data());
        return b;
    }
};

// A pixel's value for a message: colour as RGBA in hexadecimal, else the number.
template <typename T>
std::string value(const std::vector<T>& values, std::size_t pixel, int perPixel)
{
    if (perPixel == 1)
        return std::to_string(values[pixel]);
    std::string text;
    char digits[4];
    for (int c = 0; c < perPixel; ++c) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(values[pixel * perPixel + c]) & 0xFFu);
        text += digits;
    }
    return text;
}

// How many pixels differ, and where the first few are.
template <typename T>
std::string differences(const char* what, const std::vector<T>& ours, const std::vector<T>& reference, int perPixel)
{
    int count = 0;
    std::string where;
    for (std::size_t pixel = 0; pixel < ours.size() / perPixel; ++pixel) {
        if (std::memcmp(&ours[pixel * perPixel], &reference[pixel * perPixel], perPixel * sizeof(T)) == 0)
            continue;
        if (++count <= 5)
            where += " (" + std::to_string(pixel % WIDTH) + ", " + std::to_string(pixel / WIDTH) + "): " +
                     value(ours, pixel, perPixel) + ", not " + value(reference, pixel, perPixel) + ";";
    }
    return count ? std::string(what) + ": " + std::to_string(count) + " pixels differ," + where + "\n" : "";
}

enum class View { Start, Reset, Placed };

// Casters shown, as a bit per caster: fontana, stlpy, stred, vrch, anuloid, kocka.
constexpr unsigned FOUR = 0b001111;  // the start: all but anuloid and kocka
constexpr unsigned SIX = 0b111111;
constexpr unsigned TEXTURED = 0b101011;  // stred and anuloid have untextured objects

struct Pose {
    const char* name;
    View view;
    Vector3 eye;     // Placed only
    Vector3 target;  // Placed only
    Vector3 light;
    unsigned casters;
    const char* keys;     // held during both frames
    bool turning = false;  // the light turns in the program's frame
};

const Pose POSES[] = {
    {"StartView", View::Start, {}, {}, {-1.1f, 3.0f, -4.9f}, FOUR, ""},
    {"ResetView", View::Reset, {}, {}, {1.5f, 3.0f, -4.79f}, FOUR, ""},
    // Behind a column, in its shadow, looking along it across the courtyard.
    {"EyeInAColumnsShadow", View::Placed, {-1.304f, -0.5f, -2.586f}, {-1.0f, -1.6f, 3.0f}, {-1.1f, 3.0f, -4.9f},
     FOUR, ""},
    {"LightBetweenColumnsAndFountain", View::Placed, {9.5f, 1.2f, 2.0f}, {0.0f, -1.5f, -0.5f}, {2.7f, -0.5f, 0.0f},
     FOUR, ""},
    {"AllSixCasters", View::Start, {}, {}, {4.1f, 3.0f, -2.9f}, SIX, ""},
    {"AllSixCastersZPass", View::Start, {}, {}, {4.0f, 3.0f, -3.0f}, SIX, "Z"},
    {"EyeInAColumnsShadowZPass", View::Placed, {-1.304f, -0.5f, -2.586f}, {-1.0f, -1.6f, 3.0f},
     {-1.1f, 3.0f, -4.9f}, SIX, "Z"},
    // The tori and the cube alone, seen from beside them, the light above.
    {"TorusAndCubeOnly", View::Placed, {9.0f, 1.5f, 8.5f}, {5.0f, -1.2f, 3.5f}, {3.0f, 3.0f, 1.0f}, 0b110000, ""},
    {"NoCaster", View::Start, {}, {}, {-1.1f, 3.0f, -4.9f}, 0, ""},
    {"VolumesHeld", View::Start, {}, {}, {-1.0f, 3.0f, -4.8f}, SIX, "M"},
    {"SilhouettesHeld", View::Start, {}, {}, {-0.9f, 3.0f, -4.7f}, SIX, "O"},
    {"SilhouettesThroughHeld", View::Reset, {}, {}, {-0.8f, 3.0f, -4.6f}, SIX, "I"},
    {"NormalsHeld", View::Placed, {4.0f, 0.5f, 4.0f}, {0.0f, -1.0f, 0.0f}, {-0.7f, 3.0f, -4.5f}, SIX, "N"},
    {"EveryViewHeldZPass", View::Start, {}, {}, {-0.6f, 3.0f, -4.4f}, SIX, "ZMOIN"},
    {"VolumesFromInside", View::Placed, {-1.304f, -0.5f, -2.586f}, {-1.0f, -1.6f, 3.0f}, {-1.1f, 3.0f, -4.9f},
     SIX, "M"},
    // The light low among the casters, the eye above them.
    {"LightAmongTheCasters", View::Placed, {0.5f, 6.0f, 9.0f}, {0.0f, -1.5f, 0.0f}, {1.2f, -1.0f, 1.3f}, SIX, ""},
    {"LightTurning", View::Start, {}, {}, {-1.1f, 3.0f, -4.9f}, SIX, "", true},
    {"LightTurningOn", View::Start, {}, {}, {-1.1f, 3.0f, -4.9f}, SIX, "", true},
    // Shown again after the light moved while they were hidden.
    {"FourAgain", View::Start, {}, {}, {3.0f, 3.0f, 4.0f}, FOUR, ""},
    {"LightAtTheEye", View::Placed, {5.0f, 1.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, {}, SIX, "U"},
    // A column's shaft 0.13 in front of the eye, which stands between it and
    // the light: the near plane cuts the shaft's round sides.
    {"ColumnAtTheNearPlane", View::Placed, {-1.263f, -1.0f, -3.468f}, {-1.263f, -1.0f, 0.0f}, {-1.1f, 3.0f, -4.9f},
     SIX, ""},
    {"ColumnAtTheNearPlaneZPass", View::Placed, {-1.263f, -1.0f, -3.468f}, {-1.263f, -1.0f, 0.0f},
     {-1.1f, 3.0f, -4.9f}, SIX, "Z"},
    // High over the courtyard, looking out over the wall and past the end of
    // the ground, the light low among the casters: their shadows run out
    // past the walls, and the pergola's rises round the eye.
    {"AboveTheWallsLookingOut", View::Placed, {3.0f, 6.0f, 2.0f}, {24.0f, -2.0f, 12.0f}, {0.6f, -1.3f, 1.9f},
     SIX, ""},
    // The light low beside the columns: their shadows run flat over the
    // courtyard and on past the walls, seen from the far side.
    {"ShadowsPastTheWalls", View::Placed, {-18.0f, 3.0f, -6.0f}, {10.0f, -1.5f, 2.0f}, {4.5f, -1.2f, 0.5f}, SIX,
     ""},
    {"ShadowsPastTheWallsZPass", View::Placed, {-18.0f, 3.0f, -6.0f}, {10.0f, -1.5f, 2.0f}, {4.5f, -1.2f, 0.5f},
     SIX, "Z"},
};

struct CameraView {
    Vector3 position, forward, up, right, center;
    float distance;
};

CameraView viewOf(const Camera& camera)
{
    return {camera.position, camera.forward, camera.up, camera.right, camera.center, camera.distance};
}

void restore(Camera& camera, const CameraView& view)
{
    camera.position = view.position;
    camera.forward = view.forward;
    camera.up = view.up;
    camera.right = view.right;
    camera.center = view.center;
    camera.distance = view.distance;
}

void show(Scene& scene, unsigned casters)
{
    bool* flags[] = {&scene.showFontana, &scene.showStlpy,   &scene.showStred,
                     &scene.showVrch,    &scene.showAnuloid, &scene.showKocka};
    for (int i = 0; i < 6; ++i)
        *flags[i] = (casters >> i) & 1u;
}

void hold(const char* keys, bool down)
{
    for (const char* key = keys; *key; ++key)
        KeyState[static_cast<unsigned char>(*key)] = down ? 1 : 0;
}

class FrameEquality : public testing::Test {
protected:
    void SetUp() override { startSceneState(gl.handle(), WIDTH, HEIGHT); }
    void TearDown() override { endSceneState(); }

    // The shipped scene, as the program starts it, in "3ds" mouse mode.
    void buildScene()
    {
        ASSERT_GL_READY(gl);
        const char* source = std::getenv("PENUMBRIX_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        sourceTree = std::make_unique<WorkingDirectory>(source);
        scene = std::make_unique<Scene>();
        ASSERT_FALSE(sceneFailed) << "the scene did not load";
        ASSERT_EQ(scene->viewWidth, WIDTH);
        ASSERT_EQ(scene->viewHeight, HEIGHT);
        scene->camera->releaseMouse();
        q3Mouse = false;
        cameraMode = WALK_STYLE | ORBIT_MODE_BIT;
        start = viewOf(*scene->camera);
    }

    // The program's frame and the reference frame of `pose`, compared.
    void compareFrames(const Pose& pose, bool colourMaterial)
    {
        Camera& camera = *scene->camera;
        if (pose.view == View::Placed) {
            placeCamera(camera, pose.eye, pose.target);
        } else {
            cameraMode = WALK_STYLE | ORBIT_MODE_BIT;
            camera.orbit = true;
            camera.bindKeys();
            if (pose.view == View::Reset)
                camera.reset();
            else
                restore(camera, start);
        }
        show(*scene, pose.casters);
        lightPosition = pose.light;
        lightRotating = pose.turning;
        hold(pose.keys, true);

        // Each frame turns the light by the time the one before it took; a
        // fixed time turns it the same way in every run and build.
        for (int k = 0; k < 2; ++k) {
            scene->frameRate = FRAME_RATE;
            scene->frame();
        }
        const Buffers ours = Buffers::read();
        const FrameBuffers shown = FrameBuffers::read(WIDTH, HEIGHT);
        lightRotating = false;
        drawReferenceFrame(*scene, colourMaterial);
        const Buffers reference = Buffers::read();
        hold(pose.keys, false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        const std::string depth = differences("depth", ours.depth, reference.depth, 1);
        EXPECT_TRUE(depth.empty()) << depth;
        const std::string judged = judgeCounts(pose, ours, shown, reference);
        EXPECT_TRUE(judged.empty()) << judged;
        std::printf("%-32s %s\n", pose.name, depth.empty() && judged.empty() ? "equal" : "DIFFERENT");
    }

    // Every pixel whose colour or stencil differs must be one of the two
    // kinds the file's comment names; returns what is wrong.
    std::string judgeCounts(const Pose& pose, const Buffers& ours, const FrameBuffers& shown,
                            const Buffers& reference)
    {
        const bool zPass = std::strchr(pose.keys, 'Z') != nullptr;
        const CameraPose camera = poseOf(*scene->camera);
        const Unprojection unprojection(frameProjection(WIDTH, HEIGHT, scene->farPlane, !zPass), viewMatrix(camera),
                                        WIDTH, HEIGHT);
        const Point3 light{lightPosition.x, lightPosition.y, lightPosition.z};
        const RayCaster casters = shownCasterTriangles(*scene);
        // z-pass counts from the eye: inside a volume, every count is that much too low.
        const int fromTheEye = zPass ? casters.exits(camera.position, light) : 0;

        int noSurface = 0;
        int wrong = 0;
        std::string found;
        auto fault = [&](int x, int y, const std::string& why) {
            if (++wrong <= 5)
                found += " (" + std::to_string(x) + ", " + std::to_string(y) + "): " + why + ";";
        };
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const std::size_t pixel = static_cast<std::size_t>(y) * WIDTH + x;
                const bool colourDiffers = std::memcmp(&ours.colour[4 * pixel], &reference.colour[4 * pixel], 4) != 0;
                const int count = ours.stencil[pixel];
                const int referenceCount = reference.stencil[pixel];
                if (!colourDiffers && count == referenceCount)
                    continue;
                const std::string values = "frame " + value(ours.colour, pixel, 4) + " " + std::to_string(count) +
                                           ", reference " + value(reference.colour, pixel, 4) + " " +
                                           std::to_string(referenceCount);
                if (reference.depth[pixel] == 0xFFFFFFFFu) {
                    ++noSurface;
                    if (colourDiffers || count != 128)
                        fault(x, y, "no surface, " + values);
                    continue;
                }
                const int solids = solidsTowardLight(shown, unprojection, camera.position, light, casters, x, y);
                const int expected = 128 + solids - fromTheEye;
                const bool black = std::memcmp(&ours.colour[4 * pixel], "\0\0\0", 3) == 0;
                const bool sliver = solids >= 0 && count == expected && referenceCount != expected &&
                                    (!colourDiffers || black == (count != 128));
                std::printf("%-32s %s (%d, %d): %s, ray cast %d\n", pose.name, sliver ? "sliver" : "WRONG", x, y,
                            values.c_str(), expected);
                if (!sliver)
                    fault(x, y, values + ", ray cast " + std::to_string(expected));
            }
        if (noSurface)
            std::printf("%-32s %d pixels with no surface at the cleared count\n", pose.name, noSurface);
        return wrong ? std::to_string(wrong) + " pixels differ otherwise:" + found : "";
    }

    GlTestWindow gl{WIDTH, HEIGHT};
    std::unique_ptr<WorkingDirectory> sourceTree;
    std::unique_ptr<Scene> scene;
    CameraView start{};
};

}  // namespace

TEST_F(FrameEquality, EveryPoseDrawsTheReferencesColourDepthAndStencil)
{
    buildScene();
    if (HasFatalFailure())
        return;
    for (const Pose& pose : POSES) {
        SCOPED_TRACE(pose.name);
        compareFrames(pose, true);
    }
}

// Textured objects send white, the colour of the fixed material, so with
// only textured casters shown (the fountain, the columns, the pergola and the
// cube, and the textured surroundings) the colour material changes no pixel:
// the frame equals the reference drawn as the lit pass first drew, without it.
TEST_F(FrameEquality, TexturedCastersDrawAsBeforeTheColourMaterial)
{
    buildScene();
    if (HasFatalFailure())
        return;
    for (const Pose& pose : POSES) {
        SCOPED_TRACE(pose.name);
        Pose textured = pose;
        textured.casters &= TEXTURED;
        compareFrames(textured, false);
    }
}

// Without GL_EXT_stencil_two_side the volumes go out once per face
// orientation, in two culled passes, and must count the same.
TEST_F(FrameEquality, TwoCulledPassesCountAsBothFacesAtOnce)
{
    buildScene();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(glExtensions.stencilTwoSide) << "Mesa offers GL_EXT_stencil_two_side";
    glExtensions.stencilTwoSide = 0;
    for (const Pose& pose : POSES) {
        SCOPED_TRACE(pose.name);
        compareFrames(pose, true);
    }
    glExtensions.stencilTwoSide = 1;
}
