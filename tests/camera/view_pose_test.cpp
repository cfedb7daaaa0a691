// The pose line of F12 and --pose: read back to the same floats, refused
// with a reason when it cannot be read, and a camera placed at it shows it
// exactly in its next step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "camera/view_pose.h"
#include "tests/camera/camera_fixture.h"

namespace {

bool same(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Floats of every size and sign, from a fixed seed.
class Floats {
public:
    float next(float scale)
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return scale * (static_cast<float>(state >> 40) / 8388608.0f - 1.0f);
    }

private:
    std::uint64_t state = 2027;
};

ViewPose randomPose(Floats& floats)
{
    auto vector = [&](float scale) { return Vector3{floats.next(scale), floats.next(scale), floats.next(scale)}; };
    ViewPose pose{vector(20.0f), vector(1.0f), vector(1.0f), vector(1.0f), vector(6.0f)};
    for (Vector3* axis : {&pose.right, &pose.up, &pose.forward})
        axis->normalize();
    return pose;
}

class ViewPoseCamera : public CameraTest {};

}  // namespace

TEST(ViewPose, TheLineReadsBackToTheSameFloats)
{
    Floats floats;
    for (int i = 0; i < 1000; ++i) {
        const ViewPose pose = randomPose(floats);
        const std::string text = poseText(pose);
        ViewPose read;
        std::string error;
        ASSERT_TRUE(readPose(text, read, error)) << text << ": " << error;
        EXPECT_TRUE(same(read.eye, pose.eye) && same(read.right, pose.right) && same(read.up, pose.up) &&
                    same(read.forward, pose.forward) && same(read.light, pose.light))
            << text;
    }
    EXPECT_EQ(poseText({{12.5f, 11.0f, -3.0f}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-1.1f, 3, -4.9f}}),
              "eye 12.5 11 -3 right 1 0 0 up 0 1 0 forward 0 0 -1 light -1.10000002 3 -4.9000001");
}

TEST(ViewPose, TextThatCannotBeReadSaysWhy)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "'eye' and its three numbers are missing"},
        {"eye 1 2 3 right 1 0 0 up 0 1 0 forward 0 0 -1", "'light' and its three numbers are missing"},
        {"eye 1 2 right 1 0 0 up 0 1 0 forward 0 0 -1 light 0 3 0", "the z of 'eye' is not a finite number: 'right'"},
        {"eye 1 2 3 left 1 0 0 up 0 1 0 forward 0 0 -1 light 0 3 0", "'right' expected where it says 'left'"},
        {"eye 1 2 3 right 1 0 0 up 0 1 0 forward 0 0 -1 light 0 3", "the z of 'light' is missing"},
        {"eye 1 2 3 right 1 0 0 up 0 1 0 forward 0 0 -1 light 0 3 0 fov 45", "'fov' after the light's three numbers"},
        {"eye 1 2 3 right 1 0 0 up 0 abc 0 forward 0 0 -1 light 0 3 0", "the y of 'up' is not a finite number: 'abc'"},
        {"eye 1 2 3 right 1 0 0 up 0 1 0 forward 0 0 -1 light 0 3 1e39",
         "the z of 'light' is not a finite number: '1e39'"},
        {"eye nan 2 3 right 1 0 0 up 0 1 0 forward 0 0 -1 light 0 3 0", "the x of 'eye' is not a finite number: 'nan'"},
        {"eye 1 2 3 right 1 0 0 up 0 1 0 forward 0 0 0 light 0 3 0", "'forward' has length 0"},
        {"eye 1 2 3 right 1e-30 0 0 up 0 1 0 forward 0 0 -1 light 0 3 0", "'right' has length 0"},
        {"eye 1 2 3 right 1 0 0 up 0 1 0 forward 0 0 -1x light 0 3 0",
         "the z of 'forward' is not a finite number: '-1x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ViewPose pose{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
        std::string error;
        EXPECT_FALSE(readPose(c.text, pose, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(pose.eye.x, 9.0f) << "a pose that does not read is left as it was";
    }
}

// The camera placed at a pose that a frame showed shows it exactly in its
// next step in the start mode: the eye at centre - distance x forward and
// the axes, which the step scales to unit length, as the pose has them. The
// poses come from cameras in both orbit modes, about centres all over the
// courtyard and at distances the wheel gives, as F12 prints them.
TEST_F(ViewPoseCamera, ACameraPlacedAtAPoseShowsItExactlyInItsNextStep)
{
    Floats floats;
    int exact = 0, shown = 0, nearAsBefore = 0;
    for (std::int32_t mode : {WALK_STYLE | ORBIT_MODE_BIT, FLY_STYLE | ORBIT_MODE_BIT}) {
        for (int i = 0; i < 500; ++i) {
            Camera camera;
            camera.releaseMouse();
            ViewPose pose = randomPose(floats);
            camera.center = pose.eye;
            camera.distance = 2.0f + std::abs(floats.next(40.0f));
            camera.forward = pose.forward;
            camera.up = pose.up;
            camera.right = pose.right;
            camera.navigate(50.0f, mode);
            pose = {camera.position, camera.right, camera.up, camera.forward, pose.light};

            // The program starts from a pose in its start mode.
            Camera placed;
            placed.releaseMouse();
            placeAtPose(placed, pose);
            placed.navigate(50.0f, WALK_STYLE | ORBIT_MODE_BIT);
            SCOPED_TRACE(poseText(pose));
            EXPECT_TRUE(same(placed.forward, pose.forward) && same(placed.up, pose.up) &&
                        same(placed.right, pose.right));
            exact += same(placed.position, pose.eye);
            ++shown;
            nearAsBefore += placed.distance > 0.75f * camera.distance || placed.distance == 21.37f;
        }
    }
    EXPECT_EQ(exact, shown);
    std::printf("%d of %d poses orbit at three quarters of their distance or more\n", nearAsBefore, shown);
}

// From the start view at the start distance, the pose comes back at that distance.
TEST_F(ViewPoseCamera, TheStartViewsPoseKeepsTheStartDistance)
{
    Camera camera;
    camera.releaseMouse();
    camera.navigate(50.0f, WALK_STYLE | ORBIT_MODE_BIT);
    const ViewPose pose{camera.position, camera.right, camera.up, camera.forward, {}};
    Camera placed;
    placed.releaseMouse();
    placeAtPose(placed, pose);
    EXPECT_EQ(placed.distance, camera.distance);
    EXPECT_TRUE(same(placed.center, camera.center)) << "the start's centre, where else";
    placed.navigate(50.0f, WALK_STYLE | ORBIT_MODE_BIT);
    EXPECT_TRUE(same(placed.position, camera.position));
}
