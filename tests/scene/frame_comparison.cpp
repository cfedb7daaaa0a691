/*
 * Draws a pose with the scene's own frame and again with a reference frame, and reports in text
 * where the two differ; an empty text means they agree. buildScene() must succeed before place()
 * sets camera, casters and light, and compareFrames() then draws both and reads their buffers
 * back. Depth has to match bit for bit. Colour and stencil differences go to judgeCounts(), which
 * lets through a limited number of one-count differences that the caller's rule accepts, with a
 * ray cast as a third opinion. Both frames share the scene, the key states and the global light.
 */
#include "tests/scene/frame_comparison.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scene/frame_state.h"
#include "state/key_state.h"
#include "state/scene_failed.h"
#include "tests/scene/camera_placement.h"
#include "tests/scene/frame_matrices.h"
#include "tests/scene/reference_frame.h"
#include "tests/scene/scene_casters.h"
#include "tests/scene/shipped_scene_state.h"

namespace {

// Each frame turns the light by the time the one before it took; a fixed
// time turns it the same way in every run and build.
constexpr float FRAME_RATE = 50.0f;

// A pixel's value for a message: colour as RGBA in hexadecimal, else the number.
template <typename T>
std::string value(const std::vector<T>& values, std::size_t pixel, int perPixel)
{
    if (perPixel == 1)
        return std::to_string(values[pixel]);
    std::string text;
    char digits[4];
    for (int c = 0; c < perPixel; ++c) {
        // The mask keeps a signed element from printing as eight digits; two digits and the
        // terminator fit the buffer. The bytes 255, 128, 0, 255 become "ff8000ff".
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
        // Compares bytes, with no tolerance. Every differing pixel is counted, but only the first
        // five are described.
        if (std::memcmp(&ours[pixel * perPixel], &reference[pixel * perPixel], perPixel * sizeof(T)) == 0)
            continue;
        if (++count <= 5)
            where += " (" + std::to_string(pixel % FRAME_WIDTH) + ", " + std::to_string(pixel / FRAME_WIDTH) +
                     "): " + value(ours, pixel, perPixel) + ", not " + value(reference, pixel, perPixel) + ";";
    }
    return count ? std::string(what) + ": " + std::to_string(count) + " pixels differ," + where + "\n" : "";
}

void hold(const char* keys, bool down)
{
    // The cast keeps the index from going negative where char is signed.
    for (const char* key = keys; *key; ++key)
        KeyState[static_cast<unsigned char>(*key)] = down ? 1 : 0;
}

Vector3 vector(const Point3& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

}  // namespace

FrameBytes FrameBytes::read()
{
    FrameBytes b;
    const std::size_t count = static_cast<std::size_t>(FRAME_WIDTH) * FRAME_HEIGHT;
    b.colour.resize(4 * count);
    b.depth.resize(count);
    b.stencil.resize(count);
    // Rows are packed without padding, so the vectors sized above hold exactly what glReadPixels
    // writes at any width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, FRAME_WIDTH, FRAME_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, b.colour.data());
    glReadPixels(0, 0, FRAME_WIDTH, FRAME_HEIGHT, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, b.depth.data());
    glReadPixels(0, 0, FRAME_WIDTH, FRAME_HEIGHT, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, b.stencil.data());
    return b;
}

void FrameEquality::SetUp()
{
    startSceneState(gl.handle(), FRAME_WIDTH, FRAME_HEIGHT);
}

void FrameEquality::TearDown()
{
    // Reverse order of building: the scene goes first, while the working directory and the scene
    // state it was built under still stand.
    scene.reset();
    sourceTree.reset();
    endSceneState();
}

// A failed ASSERT returns from this function only, so a caller has to check for failure before it
// uses the scene.
void FrameEquality::buildScene()
{
    ASSERT_GL_READY(gl);
    const char* source = std::getenv("PENUMBRIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    sourceTree = std::make_unique<WorkingDirectory>(source);
    scene = std::make_unique<Scene>();
    ASSERT_FALSE(sceneFailed) << "the scene did not load";
    ASSERT_EQ(scene->viewWidth, FRAME_WIDTH);
    ASSERT_EQ(scene->viewHeight, FRAME_HEIGHT);
    scene->camera->releaseMouse();
    q3Mouse = false;
    cameraMode = WALK_STYLE | ORBIT_MODE_BIT;
    const Camera& camera = *scene->camera;
    // Taken after the scene is built and before any pose moves the camera; place() copies it back
    // for poses that neither place nor reset the camera.
    start = {camera.position, camera.forward, camera.up, camera.right, camera.center, camera.distance};
}

void FrameEquality::place(const ScenePose& pose)
{
    Camera& camera = *scene->camera;
    if (pose.view == PoseStart::Placed) {
        placeCamera(camera, vector(pose.eye), vector(pose.target));
    } else {
        cameraMode = WALK_STYLE | ORBIT_MODE_BIT;
        camera.orbit = true;
        camera.bindKeys();
        if (pose.view == PoseStart::Reset) {
            camera.reset();
        } else {
            camera.position = start.position;
            camera.forward = start.forward;
            camera.up = start.up;
            camera.right = start.right;
            camera.center = start.center;
            camera.distance = start.distance;
        }
    }
    showCasters(*scene, pose.casters);
    lightPosition = vector(pose.light);
    lightRotating = pose.turning;
}

// Runs the given number of frames but compares only the last. The keys stay down through the
// reference frame as well, and are released before the judging.
std::string FrameEquality::compareFrames(const ScenePose& pose, int frames, bool colourMaterial,
                                         const SliverRule& rule, int* slivers)
{
    hold(pose.keys, true);
    for (int k = 0; k < frames; ++k) {
        // Set before each frame rather than once, so that a rate left behind by the frame before
        // has no effect.
        scene->frameRate = FRAME_RATE;
        scene->frame();
    }
    const FrameBytes ours = FrameBytes::read();
    const FrameBuffers shown = FrameBuffers::read(FRAME_WIDTH, FRAME_HEIGHT);
    // Stops the light where the last frame left it; judgeCounts() casts its rays from that same
    // position. The flag stays off until place() sets it again.
    lightRotating = false;
    drawReferenceFrame(*scene, colourMaterial);
    const FrameBytes reference = FrameBytes::read();
    hold(pose.keys, false);
    std::string wrong;
    if (glGetError() != GL_NO_ERROR)
        wrong += "an OpenGL error\n";
    wrong += differences("depth", ours.depth, reference.depth, 1);
    wrong += judgeCounts(pose, ours, shown, reference, rule, slivers);
    return wrong;
}

// Looks at the pixel and its eight neighbours, each of which needs neighbours of its own for the
// depth test. A pixel less than two from the window's border therefore counts as near an edge: at
// x = 1 the loop reaches i = 0 and returns true.
bool FrameEquality::nearAReferenceEdge(const FrameBytes& reference, int x, int y)
{
    auto at = [](int i, int j) { return static_cast<std::size_t>(j) * FRAME_WIDTH + i; };
    auto depth = [&](int i, int j) { return reference.depth[at(i, j)] / 4294967295.0; };
    const int count = reference.stencil[at(x, y)];
    for (int j = y - 1; j <= y + 1; ++j)
        for (int i = x - 1; i <= x + 1; ++i) {
            if (i < 1 || j < 1 || i + 1 >= FRAME_WIDTH || j + 1 >= FRAME_HEIGHT)
                return true;
            // Window depth is linear across a flat surface, so three pixels in a row or column
            // that break the line mark a crease or an outline.
            if (reference.stencil[at(i, j)] != count ||
                breaksPlane(depth(i - 1, j), depth(i, j), depth(i + 1, j)) ||
                breaksPlane(depth(i, j - 1), depth(i, j), depth(i, j + 1)))
                return true;
        }
    return false;
}

std::string FrameEquality::judgeCounts(const ScenePose& pose, const FrameBytes& ours, const FrameBuffers& shown,
                                       const FrameBytes& reference, const SliverRule& rule, int* slivers)
{
    const bool zPass = std::strchr(pose.keys, 'Z') != nullptr;
    const CameraPose camera = poseOf(*scene->camera);
    const Unprojection unprojection(frameProjection(FRAME_WIDTH, FRAME_HEIGHT, scene->farPlane, !zPass),
                                    viewMatrix(camera), FRAME_WIDTH, FRAME_HEIGHT);
    const Point3 light{lightPosition.x, lightPosition.y, lightPosition.z};
    // The ray cast, made when a pixel differs.
    std::unique_ptr<RayCaster> casters;
    // Declared after the ray caster it is built on, so it is destroyed before it.
    std::unique_ptr<ShadowCounter> counter;
    int fromTheEye = 0;
    auto rayCast = [&](int x, int y) {
        if (!counter) {
            casters = std::make_unique<RayCaster>(shownCasterTriangles(*scene));
            counter = std::make_unique<ShadowCounter>(*casters, light);
            // z-pass counts from the eye: inside a volume, every count is that much too low.
            fromTheEye = zPass ? counter->count(camera.position) : 0;
        }
        const int volumes = volumesAtPixel(shown, unprojection, camera.position, *counter, x, y);
        // Gives the stencil value to expect, or -1 if the pixel has no usable count. For a pixel
        // inside two volumes with the eye inside one, z-pass expects 128 + 2 - 1 = 129 and z-fail
        // 130.
        return volumes < 0 ? -1 : 128 + volumes - fromTheEye;
    };

    int noSurface = 0;
    int wrong = 0;
    int found = 0;
    std::string where;
    auto fault = [&](int x, int y, const std::string& why) {
        if (++wrong <= 5)
            where += " (" + std::to_string(x) + ", " + std::to_string(y) + "): " + why + ";";
    };
    for (int y = 0; y < FRAME_HEIGHT; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * FRAME_WIDTH + x;
            const bool colourDiffers = std::memcmp(&ours.colour[4 * pixel], &reference.colour[4 * pixel], 4) != 0;
            const int count = ours.stencil[pixel];
            const int referenceCount = reference.stencil[pixel];
            if (!colourDiffers && count == referenceCount)
                continue;
            const std::string values = "frame " + value(ours.colour, pixel, 4) + " " + std::to_string(count) +
                                       ", reference " + value(reference.colour, pixel, 4) + " " +
                                       std::to_string(referenceCount);
            // The largest depth value is the cleared one, so nothing was drawn here. The
            // reference's count may then differ, provided that the colours agree and the frame's
            // own count is still 128.
            if (reference.depth[pixel] == 0xFFFFFFFFu) {
                ++noSurface;
                if (colourDiffers || count != 128)
                    fault(x, y, "no surface, " + values);
                continue;
            }
            const bool black = std::memcmp(&ours.colour[4 * pixel], "\0\0\0", 3) == 0;
            // Where the colours differ, the frame's must fit its own count: black at 129, not
            // black at 128.
            const bool colourFollows = !colourDiffers || black == (count != 128);
            const int rays = rayCast(x, y);
            // The order matters: found goes up only for pixels that pass all the other tests. With
            // rule.most at 2, a third such pixel raises it to 3 and is a fault.
            const bool sliver = colourFollows && std::abs(count - referenceCount) == 1 &&
                                rule.allowed({x, y, count, referenceCount, rays}, reference) && ++found <= rule.most;
            std::printf("%-32s %s {%d, %d, %d, %d}: %s, ray cast %d\n", pose.name, sliver ? "sliver" : "WRONG", x, y,
                        count, referenceCount, values.c_str(), rays);
            if (!sliver)
                fault(x, y, values);
        }
    if (noSurface)
        std::printf("%-32s %d pixels with no surface at the cleared count\n", pose.name, noSurface);
    // Written on failure too, and may be higher than rule.most, since the pixels over the limit
    // are counted.
    if (slivers)
        *slivers = found;
    return wrong ? std::to_string(wrong) + " pixels differ otherwise:" + where : "";
}
