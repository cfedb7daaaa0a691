/*
 * Checks FrameTimer against clocks that the test sets by hand, once with a performance counter and
 * once with only the millisecond clock, so no test has to sleep.
 */
#include <gtest/gtest.h>

#include "state/frame_timer.h"
#include "tests/support/scripted_platform.h"

TEST(FrameTimer, CounterGivesGrowingTimesFromOneStartUntilRestart)
{
    ScriptedPlatform platform;
    platform.install();
    platform.counterFrequency = 1000000;
    platform.counter = 5000;

    FrameTimer timer;
    EXPECT_TRUE(timer.hasCounter);
    EXPECT_EQ(timer.lastCount, 5000);
    EXPECT_EQ(timer.lastMillis, 0u);
    EXPECT_FLOAT_EQ(timer.secondsPerTick, 1e-6f);

    // 250000 ticks past the start at 1000000 per second are 0.25 s.
    platform.counter = 255000;
    EXPECT_NEAR(timer.elapsed(), 0.25, 1e-6);
    // Still measured from the start at 5000, not from the last reading: 500000 ticks give 0.5 s.
    platform.counter = 505000;
    EXPECT_NEAR(timer.elapsed(), 0.5, 1e-6);

    timer.restart();
    platform.counter = 605000;
    EXPECT_NEAR(timer.elapsed(), 0.1, 1e-6);
}

TEST(FrameTimer, MillisecondClockSurvivesItsWrap)
{
    ScriptedPlatform platform;
    platform.install();
    platform.hasCounter = false;
    // 0x100 ms before the 32-bit clock wraps to 0.
    platform.millis = 0xFFFFFF00u;

    FrameTimer timer;
    EXPECT_FALSE(timer.hasCounter);
    EXPECT_EQ(timer.frequency, 1000);
    EXPECT_FLOAT_EQ(timer.secondsPerTick, 0.001f);
    EXPECT_EQ(timer.lastCount, 0);

    EXPECT_EQ(timer.elapsed(), 0.0) << "two readings in the same millisecond";
    platform.millis = 0x00000010u;  // 0x110 = 272 ms later, across the wrap
    EXPECT_NEAR(timer.elapsed(), 0.272, 1e-6);

    timer.restart();
    EXPECT_EQ(timer.lastMillis, 0x10u);
    platform.millis = 0x10u + 40;
    EXPECT_NEAR(timer.elapsed(), 0.040, 1e-6);
}
