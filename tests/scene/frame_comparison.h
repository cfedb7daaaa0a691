// The program's frame against the reference drawing of reference_frame.h, on
// the shipped scene, for the frame equality tests: the program's frames and
// one reference frame of a pose, each read back whole, compared pixel by
// pixel.
//
// The depth must be equal everywhere, and so must colour and stencil, with
// two kinds of pixel excepted, each named in the output:
//   - a pixel that shows no surface (its depth still the clear value) must
//     hold the cleared count, 128, in the frame; the reference there holds
//     what the faces at infinity (the far cap, on the far end of the depth
//     range itself) gave it, and both show the clear colour;
//   - a sliver: a pixel where the reference's count is not the one closed
//     volumes give, because its front and back faces did not cover the same
//     pixels, so that drawing fewer of them, or counting by the other method
//     where both count alike, changes it by one. Its colour follows its
//     count. Which slivers a pose may have the caller says (SliverRule);
//     every other difference fails.
// The volumes are counted in pieces under scissor boxes, by z-pass where
// that gives z-fail's count, and both face orientations at once where the
// driver offers it: all of it counts the same triangles, so nothing else
// may move.
//
// The camera is in "3ds" mouse mode and no key but the pose's held keys is
// down, so the frame's navigation leaves the pose alone. The light is
// stopped except where a pose turns it (then the reference takes the light
// the frame turned to). The reference sets every state it relies on before
// it draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "scene/scene.h"
#include "tests/scene/scene_poses.h"
#include "tests/scene/shadow_comparison.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/working_directory.h"

constexpr int FRAME_WIDTH = 800;
constexpr int FRAME_HEIGHT = 600;

// Everything a frame leaves in the back buffer, as bytes.
struct FrameBytes {
    std::vector<std::uint8_t> colour;  // RGBA
    std::vector<std::uint32_t> depth;  // the 24 depth bits, scaled to 32
    std::vector<std::uint8_t> stencil;

    static FrameBytes read();
};

// A pixel where the frame's count differs from the reference's by one,
// bottom row first: the two counts, and the ray cast's (-1 where it has none).
struct SliverAt {
    int x;
    int y;
    int frame;
    int reference;
    int rays;
};

struct FrameBytes;

// Which slivers a pose may have: `allowed` says of each, given the
// reference's buffers; at most `most`.
struct SliverRule {
    std::function<bool(const SliverAt&, const FrameBytes& reference)> allowed;
    int most;
};

class FrameEquality : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shipped scene, as the program starts it, in "3ds" mouse mode.
    void buildScene();

    // The pose's camera, casters and light (stopped unless it turns).
    void place(const ScenePose& pose);

    // `frames` program frames of the pose as placed (its keys held), then
    // the reference frame, compared; returns what is wrong, empty when
    // nothing is. Each sliver is printed; `slivers` counts them.
    std::string compareFrames(const ScenePose& pose, int frames, bool colourMaterial, const SliverRule& rule,
                              int* slivers = nullptr);

    // Within a pixel of an edge in the reference: a neighbour's count
    // differs, or the depth breaks its plane (an outline or a crease).
    static bool nearAReferenceEdge(const FrameBytes& reference, int x, int y);

    GlTestWindow gl{FRAME_WIDTH, FRAME_HEIGHT};
    std::unique_ptr<WorkingDirectory> sourceTree;
    std::unique_ptr<Scene> scene;

private:
    std::string judgeCounts(const ScenePose& pose, const FrameBytes& ours, const FrameBuffers& shown,
                            const FrameBytes& reference, const SliverRule& rule, int* slivers);

    struct CameraView {
        Vector3 position, forward, up, right, center;
        float distance;
    };
    CameraView start{};
};
