// The shipped scene in an 800 x 600 window for the tests of the count,
// overdraw and method views: real frames of Scene::frame with the keys of a
// view held, read back whole, in the poses of scene_poses.h marked for them. The light is stopped, the mouse in
// "3ds" mode and no key but the ones asked for is down, so the frames'
// navigation leaves a pose alone (checked).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "scene/scene.h"
#include "tests/scene/frame_matrices.h"
#include "tests/scene/ray_caster.h"
#include "tests/scene/scene_poses.h"
#include "tests/scene/shadow_comparison.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/working_directory.h"

constexpr int VIEW_WIDTH = 800;
constexpr int VIEW_HEIGHT = 600;
// The status line's rows at the top (the rate in it changes from frame to
// frame) and the legend's band at the bottom, which the views' pictures of
// the scene leave out.
constexpr int STATUS_ROWS = 24;
constexpr int LEGEND_ROWS = 28;


class ShippedViews : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Camera, light and casters of the pose, and a frame drawn in it; the eye
    // must be in a volume or not, as the pose says.
    void place(const ScenePose& pose);
    // One frame with `keys` held (virtual-key codes), its buffers read back;
    // the frame must leave the pose unmoved.
    FrameBuffers draw(std::initializer_list<int> keys = {});

    // The triangles of the casters the scene shows now, for the ray cast.
    RayCaster shownCasterTriangles() const;
    Point3 eye() const;
    Unprojection unprojection(bool zPass) const;

    GlTestWindow gl{VIEW_WIDTH, VIEW_HEIGHT};
    std::unique_ptr<WorkingDirectory> sourceTree;
    std::unique_ptr<Scene> scene;

private:
    CameraPose placed;
};

// Pixel (x, y) of a frame's colour, bottom row first.
inline const std::uint8_t* rgbAt(const FrameBuffers& frame, int x, int y)
{
    return &frame.rgb[3 * (static_cast<std::size_t>(y) * frame.width + x)];
}

// Rows of the window between the status line and the legend band.
inline bool inPicture(int y)
{
    return y >= LEGEND_ROWS && y < VIEW_HEIGHT - STATUS_ROWS;
}
