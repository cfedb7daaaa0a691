// A camera test's world: a scripted cursor, an empty KeyState, the default
// settings, and an 800 x 600 window at the screen's top left corner that has
// the keyboard focus (so the centre of its client area is (400, 300)).
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "camera/camera.h"
#include "state/key_state.h"
#include "state/settings.h"
#include "state/window_handles.h"
#include "tests/support/scripted_platform.h"

class CameraTest : public ::testing::Test {
protected:
    static constexpr Point CENTRE{400, 300};

    void SetUp() override
    {
        std::memset(KeyState, 0, sizeof KeyState);
        settings = Settings{};
        scripted.cursor = Point{123, 456};
        scripted.install();
        WindowClass windowClass;
        windowClass.className = "camera test";
        scripted.registerClass(windowClass);
        window = scripted.createWindow(0, "camera test", "camera test", 0, 0, 0, 800, 600, nullptr, nullptr);
        scripted.focus = window;
    }

    void TearDown() override
    {
        std::memset(KeyState, 0, sizeof KeyState);
        window = nullptr;
    }

    static void hold(const std::vector<int>& keys)
    {
        for (int key : keys)
            KeyState[key] = 1;
    }
    static void releaseAll() { std::memset(KeyState, 0, sizeof KeyState); }

    // What the frame does on a change of navigation mode.
    static void changeMode(Camera& camera, std::int32_t mode)
    {
        camera.orbit = (mode & ORBIT_MODE_BIT) != 0;
        camera.bindKeys();
        camera.reset();
    }

    // Puts the cursor `dx`, `dy` pixels from where the camera will measure it.
    void moveCursor(Point from, int dx, int dy) { scripted.cursor = Point{from.x + dx, from.y + dy}; }

    ScriptedPlatform scripted;
};

inline void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline bool samePoint(Point a, Point b)
{
    return a.x == b.x && a.y == b.y;
}

// The camera's heading about the vertical, in radians.
inline double heading(const Camera& camera)
{
    return std::atan2(-camera.forward.x, -camera.forward.z);
}
