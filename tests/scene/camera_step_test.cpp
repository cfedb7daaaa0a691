// The camera's keyboard steps in a real frame follow the time the previous
// frame took: 5 units a second forward, 0.3 radians of turn per unit of step.
// A frame measured as taking no time makes the next steps zero.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera.h"
#include "platform/virtual_keys.h"
#include "state/key_state.h"
#include "tests/scene/scene_fixture.h"

namespace {

using CameraStep = SceneTest;

float distance(Vector3 a, Vector3 b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

bool same(Vector3 a, Vector3 b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

float angleBetween(Vector3 a, Vector3 b)
{
    const float cosine = (a.x * b.x + a.y * b.y + a.z * b.z) / (distance(a, {}) * distance(b, {}));
    return std::acos(std::fmin(1.0f, cosine));
}

}  // namespace

TEST_F(CameraStep, KeysMoveAndTurnByTheLastFramesTime)
{
    build();
    ASSERT_FALSE(sceneFailed);
    lookAt({0.0f, 1.0f, 10.0f}, {0.0f, 1.0f, 0.0f});
    for (double last : {0.05, 0.02, 0.0}) {
        SCOPED_TRACE(last);
        frame(last);

        const Vector3 eye = scene->camera->position;
        KeyState['W'] = 1;
        frame(0.01);
        KeyState['W'] = 0;
        if (last == 0.0)
            EXPECT_TRUE(same(scene->camera->position, eye));
        else
            EXPECT_NEAR(distance(scene->camera->position, eye), 5.0 * last, 1e-4);

        // The W frame took 0.01 s; one of `last` again before the turn.
        frame(last);
        const Vector3 forward = scene->camera->forward;
        KeyState[VK_LEFT] = 1;
        frame(0.01);
        KeyState[VK_LEFT] = 0;
        if (last == 0.0)
            EXPECT_TRUE(same(scene->camera->forward, forward));
        else
            EXPECT_NEAR(angleBetween(scene->camera->forward, forward), 0.3 * 5.0 * last, 1e-3);
    }
}
