// F12 as a user meets it: the built program on the X server, its window
// resized by the X server (there is no window manager), and a working folder
// it may not write to. Judged by the screenshot files, grabs of the window
// and the program's standard error.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/e2e/program_driver.h"

namespace {

bool resizeTo(DrivenProgram& program, int width, int height)
{
    runCommand("xdotool windowsize " + program.window() + " " + std::to_string(width) + " " +
               std::to_string(height));
    return waitUntil([&] { return windowSizeOf(program.window()) == std::make_pair(width, height); }, 30) &&
           program.waitFrames(3);
}

}  // namespace

TEST(Screenshot, F12SavesTheClientAreaAsItIsAfterTheWindowWasResized)
{
    DrivenProgram program;
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    program.press("b");  // the light stands still, so that grab and screenshot show one picture

    const struct {
        int width;
        int height;
    } sizes[] = {{640, 400}, {1000, 700}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        ASSERT_TRUE(resizeTo(program, size.width, size.height));
        const Picture screenshot = program.screenshot();
        const Picture grab = program.grab();
        ASSERT_FALSE(screenshot.empty());
        EXPECT_EQ(screenshot.width, size.width);
        EXPECT_EQ(screenshot.height, size.height);
        // The same picture as the window shows, but for the status line at
        // the top (the text space's row 0, scaled with the window), which the
        // screenshot is taken before.
        const Region belowStatus{0, size.height * 16 / 600 + 2, size.width, size.height};
        EXPECT_EQ(differingPixels(screenshot, grab, belowStatus), 0);
    }
    EXPECT_EQ(program.glErrors(), 0);
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), "");
}

TEST(Screenshot, OneThatCannotBeWrittenSaysSoAndTheProgramGoesOn)
{
    ProgramSetup setup;
    // The superuser may write anywhere; without that power a read-only
    // folder stops it as it stops anyone.
    if (geteuid() == 0) {
        std::string setpriv = runCommand("command -v setpriv");
        setpriv.erase(setpriv.find_last_not_of('\n') + 1);
        ASSERT_FALSE(setpriv.empty()) << "setpriv of util-linux";
        setup.launcher = {setpriv, "--bounding-set=-dac_override", "--"};
    }
    DrivenProgram program(setup);
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();

    const std::string folder = program.folder().path();
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    program.press("F12");
    const std::string message =
        "penumbrix: cannot save the screenshot screen000.bmp in " + folder + ": Permission denied\n";
    EXPECT_TRUE(program.process().waitForErrorOutput(message, 30)) << program.process().errorOutput();
    EXPECT_FALSE(program.folder().exists("screen000.bmp"));

    // Writable again: the next F12 saves, under the name the failed one did not take.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    const Picture picture = program.screenshot();
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(program.glErrors(), 0);
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), message) << "that line only";
}

// A disk that fills up while the file is written, as a file size limit of
// 64 KiB makes it (with the limit's signal ignored, so that the write fails
// as a full disk's does): the message names the reason, and the half-written
// file is gone. Once the limit is lifted, the next F12 takes that name.
TEST(Screenshot, OneWhoseWriteFailsPartWayLeavesNoFile)
{
    ProgramSetup setup;
    setup.launcher = {"/bin/sh", "-c", "trap '' XFSZ; ulimit -S -f 128 && exec \"$@\"", "sh"};
    DrivenProgram program(setup);
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();

    program.press("F12");
    const std::string message =
        "penumbrix: cannot save the screenshot screen000.bmp in " + program.folder().path() + ": File too large\n";
    EXPECT_TRUE(program.process().waitForErrorOutput(message, 30)) << program.process().errorOutput();
    EXPECT_FALSE(program.folder().exists("screen000.bmp"));

    ASSERT_EQ(runCommand("prlimit --pid " + std::to_string(program.process().pid()) + " --fsize=unlimited: 2>&1"), "");
    const Picture picture = program.screenshot();
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
    EXPECT_EQ(program.glErrors(), 0);
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), message) << "that line only";
}
