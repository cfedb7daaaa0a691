// The frame's rules that need no drawing: the frame-rate averaging, the
// navigation-mode cycle, the light's turn and the shadow-data records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mesh/mesh_model.h"
#include "scene/frame_rate.h"
#include "scene/frame_state.h"
#include "scene/shadow_refresh.h"
#include "state/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/scene/scene_files.h"
#include "tests/support/scratch_directory.h"

namespace {

// Carries the running state of averageFrameRate from one call to the next, so each test that
// declares its own starts with an empty window and a shown rate of 0.
struct RateWindow {
    float rateTime = 0.0f;
    float rateFrames = 0.0f;
    float shownRate = 0.0f;

    // True means this call rewrote shownRate and emptied the window; false means the frame was
    // only added to it.
    bool count(float frameTime) { return averageFrameRate(frameTime, rateTime, rateFrames, shownRate); }
};

}  // namespace

TEST(FrameRate, AFrameSlowerThan25PerSecondShowsItsOwnRateAndEmptiesTheWindow)
{
    RateWindow window;
    // Five frames of 0.01 s add up to 0.05 s, well short of the fifth of a second that closes a
    // window, so nothing is shown yet.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(window.count(0.01f));
    // The slow frame is shown by itself as 1 / 0.05 = 20. Averaged with the five frames before it,
    // the result would have been 6 / 0.1 = 60.
    EXPECT_TRUE(window.count(0.05f));
    EXPECT_FLOAT_EQ(window.shownRate, 20.0f);
    EXPECT_EQ(window.rateTime, 0.0f);
    EXPECT_EQ(window.rateFrames, 0.0f);

    // Exactly 0.04 s still counts into the window.
    EXPECT_FALSE(window.count(0.04f));
    EXPECT_FLOAT_EQ(window.rateTime, 0.04f);
    EXPECT_EQ(window.rateFrames, 1.0f);
    EXPECT_FLOAT_EQ(window.shownRate, 20.0f);
}

TEST(FrameRate, AtASteadyRateTheShownValueChangesAboutFiveTimesASecond)
{
    for (float rate : {26.0f, 60.0f, 144.0f, 1000.0f}) {
        RateWindow window;
        int changes = 0;
        float seconds = 0.0f;
        // Ten seconds' worth of frames, so that a window left open at the end hardly affects the
        // count of changes.
        const int frames = static_cast<int>(rate * 10.0f);
        for (int i = 0; i < frames; ++i) {
            seconds += 1.0f / rate;
            if (window.count(1.0f / rate)) {
                ++changes;
                EXPECT_NEAR(window.shownRate, rate, rate * 1e-3f);
                EXPECT_EQ(window.rateFrames, 0.0f);
            }
        }
        const float perSecond = static_cast<float>(changes) / seconds;
        // A window closes on a whole frame, so slow rates overshoot the fifth of a second most: at
        // 26 a second it takes 6 frames, 0.231 s, which gives about 4.3 changes a second. At 1000
        // a second the overshoot nearly vanishes and the count approaches 5; the extra 0.01 leaves
        // room for rounding.
        EXPECT_GT(perSecond, 3.8f) << rate;
        EXPECT_LE(perSecond, 5.01f) << rate;
    }
}

TEST(FrameRate, AFrameOfNoTimeCountsAsAFrame)
{
    // What a frame measured by the millisecond clock as 0 ms gives: 1 / inf.
    RateWindow window;
    const float rate = std::numeric_limits<float>::infinity();
    // 1 / infinity is exactly 0, so the time stays at 0 while the frame count still rises.
    EXPECT_FALSE(window.count(1.0f / rate));
    EXPECT_EQ(window.rateTime, 0.0f);
    EXPECT_EQ(window.rateFrames, 1.0f);
    int frames = 0;
    // Six frames reach 0.18 s and the seventh closes the window at 0.21 s. The closing call does
    // not run the body, so frames stops at 6, hence the + 1 below. The limit of 100 ends the loop
    // if no window ever closes.
    while (!window.count(0.03f) && frames < 100)
        ++frames;
    EXPECT_EQ(frames + 1, 7) << "0.21 s in 7 timed frames";
    EXPECT_NEAR(window.shownRate, 8.0f / 0.21f, 0.01f) << "and the untimed one";
}

TEST(CameraModeCycle, GoesWalkFlyWalkAboutCentreFlyAboutCentre)
{
    EXPECT_EQ(nextCameraMode(1), 3);
    EXPECT_EQ(nextCameraMode(3), 257);
    EXPECT_EQ(nextCameraMode(257), 259);
    EXPECT_EQ(nextCameraMode(259), 1);
    // Values off the cycle all lead to 1, so one more press brings any of them back onto it.
    for (std::int32_t other : {0, 2, 256, 258, 260, -1})
        EXPECT_EQ(nextCameraMode(other), 1) << other;
    EXPECT_EQ(START_CAMERA_MODE, 257);
}

TEST(LightTurn, FifteenDegreesASecondWhateverTheFrameRate)
{
    const Vector3 start{5.0f, 2.0f, 0.0f};
    // Each rate takes as many steps as it has frames in a second, each of 15 / rate degrees, so
    // the sum is 15 degrees for all of them.
    for (float rate : {7.0f, 25.0f, 60.0f, 200.0f, 1000.0f}) {
        Vector3 light = start;
        for (int i = 0; i < static_cast<int>(rate); ++i)
            light = turnLight(light, rate);
        // One second later: turned from +x toward -z, the sense of a positive
        // rotation about +y, at the same height and distance from the axis.
        const float angle = 15.0f * DEGREES_TO_RADIANS;
        // From (5, 2, 0) this expects x near 4.830 and z near -1.294. The tolerance covers the
        // rounding gathered over up to 1000 steps.
        EXPECT_NEAR(light.x, 5.0f * std::cos(angle), 1e-3f) << rate;
        EXPECT_NEAR(light.z, -5.0f * std::sin(angle), 1e-3f) << rate;
        EXPECT_EQ(light.y, 2.0f);
    }
}

TEST(LightTurn, OneFrameTurnsByItsShareAndAnEndlessRateByNothing)
{
    const Vector3 start{-1.1f, 3.0f, -4.9f};
    const Vector3 turned = turnLight(start, 200.0f);
    // One frame's share is 15 / 200 = 0.075 degrees, here in radians. The signs of the sine terms
    // below fix the direction of the turn.
    const float a = 15.0f / 200.0f * 0.017453292f;
    EXPECT_FLOAT_EQ(turned.x, -1.1f * std::cos(a) + -4.9f * std::sin(a));
    EXPECT_FLOAT_EQ(turned.z, -4.9f * std::cos(a) - -1.1f * std::sin(a));

    // The angle becomes 15 / infinity = 0, with cosine 1 and sine 0, so the position must come
    // back exactly equal.
    const Vector3 still = turnLight(start, std::numeric_limits<float>::infinity());
    EXPECT_EQ(still.x, start.x);
    EXPECT_EQ(still.y, start.y);
    EXPECT_EQ(still.z, start.z);
}

TEST(FrameStateAtStart, MatchesTheProgramsStart)
{
    // Literal values rather than the named constants, so that changing a constant shows up here.
    // These are globals, so the test needs them not yet changed in this process.
    EXPECT_EQ(cameraMode, 257);
    EXPECT_TRUE(q3Mouse);
    EXPECT_TRUE(lightRotating);
    EXPECT_EQ(lightPosition.x, -1.1f);
    EXPECT_EQ(lightPosition.y, 3.0f);
    EXPECT_EQ(lightPosition.z, -4.9f);
}

TEST(ShadowDataRecord, RefreshesOnlyWhenTheLightHasMoved)
{
    ScratchDirectory directory;
    // The flag is global; clearing it ties the assertion below to this model's loading alone.
    sceneFailed = false;
    directory.write("cube.3ds", cubeModel({0, 1, 0}, 0.5f));
    MeshModel cube("cube.3ds", 2, true, false);
    ASSERT_FALSE(sceneFailed);
    // A reference into the model, so it shows what each refresh writes and lets the test empty the
    // data behind the record's back.
    std::vector<SilhouetteEdge>& silhouette = cube.objects.at(0).silhouette;

    LastLight last;
    const Vector3 above{0.0f, 5.0f, 0.0f};
    EXPECT_TRUE(refreshShadowData(cube, last, above)) << "an unset record always refreshes";
    // The cube spans y from 0.5 to 1.5, so a light at y = 5 reaches only its top face. The outline
    // is that face's 4 edges, each shared with an unlit side.
    EXPECT_EQ(silhouette.size(), 4u) << "the top face's outline";
    ASSERT_TRUE(last.set);

    // Data that no longer match stay as they are while the light stands still.
    silhouette.clear();
    EXPECT_FALSE(refreshShadowData(cube, last, above));
    EXPECT_TRUE(silhouette.empty());

    // The smallest move of any one component alone refreshes.
    for (int component = 0; component < 3; ++component) {
        // Starting from the recorded position, which every refresh advances, keeps each step to a
        // change in one component only.
        Vector3 moved = last.position;
        float* value = component == 0 ? &moved.x : component == 1 ? &moved.y : &moved.z;
        *value = std::nextafter(*value, 10.0f);
        // Emptied again, so that 4 edges afterwards can only come from a new computation.
        silhouette.clear();
        EXPECT_TRUE(refreshShadowData(cube, last, moved)) << component;
        EXPECT_EQ(silhouette.size(), 4u);
        EXPECT_EQ(last.position.x, moved.x);
        EXPECT_EQ(last.position.y, moved.y);
        EXPECT_EQ(last.position.z, moved.z);
    }
}
