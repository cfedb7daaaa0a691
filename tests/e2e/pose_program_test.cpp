// A pose shared as a user shares it: the built program on the X server, its
// camera turned by keys and the light turning, F12 pressed; the line F12
// prints beside the screenshot, given back to `penumbrix --pose`, starts a
// second program that draws the same screenshot, byte for byte, with the
// light stopped there. Also from the installed program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/e2e/program_driver.h"

namespace {

std::string bytesOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pose of the screenshot `name` in the program's standard output.
std::string poseOf(DrivenProgram& program, const std::string& name)
{
    const std::regex line("(^|\n)" + name + ": (eye [^\n]*)\n");
    std::smatch found;
    std::string output;
    waitUntil(
        [&] {
            output = program.process().output();
            return std::regex_search(output, found, line);
        },
        30);
    EXPECT_FALSE(found.empty()) << "no pose of " << name << " in:\n" << output;
    return found.empty() ? "" : found[2].str();
}

}  // namespace

TEST(SharedPose, F12sPoseGivenToPoseDrawsTheSameScreenshot)
{
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "built");
        std::string pose, first;
        {
            ProgramSetup setup;
            setup.installed = installed;
            DrivenProgram program(setup);
            ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
            program.press("v");  // "3ds" mode: the pointer turns nothing
            for (const char* key : {"Left", "Left", "Prior", "w"})
                program.press(key);
            ASSERT_FALSE(program.screenshot().empty());
            pose = poseOf(program, "screen000.bmp");
            first = bytesOf(program.folder().path() + "/screen000.bmp");
            EXPECT_NE(pose.find(" light "), std::string::npos) << pose;
            ASSERT_TRUE(program.quit());
            EXPECT_EQ(program.process().exitCode(), 0);
        }
        ProgramSetup again;
        again.installed = installed;
        again.arguments = {"--pose", pose};
        DrivenProgram program(again);
        ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
        program.press("v");
        ASSERT_FALSE(program.screenshot().empty());
        EXPECT_TRUE(bytesOf(program.folder().path() + "/screen000.bmp") == first) << "not the same screenshot";
        EXPECT_EQ(poseOf(program, "screen000.bmp"), pose);
        // The light stands still: frames later, the same picture again.
        program.waitFrames(10);
        ASSERT_FALSE(program.screenshot().empty());
        EXPECT_TRUE(bytesOf(program.folder().path() + "/screen001.bmp") == first) << "the light or the camera moved";
        ASSERT_TRUE(program.quit());
        EXPECT_EQ(program.process().exitCode(), 0);
        EXPECT_EQ(program.process().errorOutput(),
                  installed ? "penumbrix: data folder: " + program.sceneData() + "\n" : "");
    }
}
