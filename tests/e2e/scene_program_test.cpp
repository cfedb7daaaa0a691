#include <gtest/gtest.h>

#include "tests/e2e/program_driver.h"

TEST(SceneProgram, Harness)
{
    DrivenProgram program;
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    long f0 = program.frames(); program.press("b"); std::printf("press took %ld frames\n", program.frames()-f0);
    Picture grabbed = program.grab();
    ASSERT_FALSE(grabbed.empty());
    std::printf("grab %dx%d black %d\n", grabbed.width, grabbed.height, blackPixels(grabbed, whole(grabbed)));
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.glErrors(), 0);
    std::printf("frames %ld\n", program.frames());
}
