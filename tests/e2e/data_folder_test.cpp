// Where the built program finds its data/ when it is started from a folder
// other than the repository's root, and an installed copy
// (`cmake --install --prefix`) with its own data, as a user meets them: the
// real program on the X server, judged by its window, its F12 screenshots,
// its messages and its exit code. Screenshots go to the folder the program
// was started in, wherever its data came from. (A data/ of the working
// folder is taken first even when it lacks a file: the scene's tests of
// missing files show that.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/e2e/program_driver.h"

namespace fs = std::filesystem;

namespace {

// Ends the program with Esc: exit code 0, and nothing on standard error (no
// box, no sanitizer report).
void expectQuietEnd(DrivenProgram& program)
{
    EXPECT_EQ(program.glErrors(), 0);
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), "");
}

}  // namespace

TEST(DataFolder, StartedFromAFolderWithoutDataTheBuiltProgramUsesTheDataOfItsSourceTree)
{
    ProgramSetup setup;
    setup.dataFolder = false;
    DrivenProgram program(setup);
    ASSERT_FALSE(program.folder().exists("data"));
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    // The shipped settings: a window of 800 x 600.
    EXPECT_EQ(windowSizeOf(program.window()), std::make_pair(800, 600));

    const Picture picture = program.screenshot();
    ASSERT_FALSE(picture.empty()) << "screen000.bmp in the folder the program was started in";
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
    EXPECT_GT(distinctColours(picture, whole(picture)), 2000) << "the textured scene";
    expectQuietEnd(program);
}

TEST(DataFolder, AnInstalledCopyStartedFromAnyFolderUsesItsInstalledData)
{
    ScratchDirectory prefix;
    int status = -1;
    const std::string log = runCommand(std::string(PENUMBRIX_CMAKE) + " --install '" + binaryDirectory() +
                                           "' --prefix '" + prefix.path() + "' 2>&1",
                                       &status);
    ASSERT_EQ(status, 0) << log;
    const fs::path installedProgram = fs::path(prefix.path()) / "bin" / "penumbrix";
    const fs::path installedData = fs::path(prefix.path()) / "share" / "penumbrix" / "data";
    ASSERT_TRUE(fs::exists(installedProgram)) << log;
    for (const char* file : {"font.bmp", "init.txt", "26_okolie.3ds", "kocka.3ds", "marble.jpg", "stone.tga"})
        EXPECT_TRUE(fs::exists(installedData / file)) << file;

    // The installed settings, not the source tree's, decide the window's size.
    {
        std::FILE* settings = std::fopen((installedData / "init.txt").c_str(), "wb");
        ASSERT_NE(settings, nullptr);
        std::fputs("width=640\nheight=400\nfullscreen=n\n", settings);
        std::fclose(settings);
    }
    ProgramSetup setup;
    setup.dataFolder = false;
    setup.program = installedProgram.string();
    DrivenProgram program(setup);
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    EXPECT_EQ(windowSizeOf(program.window()), std::make_pair(640, 400));

    const Picture picture = program.screenshot();
    ASSERT_FALSE(picture.empty()) << "screen000.bmp in the folder the program was started in";
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 400);
    EXPECT_GT(distinctColours(picture, whole(picture)), 2000) << "the textured scene";
    EXPECT_FALSE(fs::exists(installedData / "screen000.bmp"));
    expectQuietEnd(program);
}

// The settings file as other systems' editors write it: a byte-order mark
// before the first key. A height below one keeps its default.
TEST(DataFolder, TheSettingsFileMayStartWithAByteOrderMarkAndASizeBelowOneKeepsTheDefault)
{
    ProgramSetup setup;
    setup.settings = "\xEF\xBB\xBFwidth=640\nheight=-5\nfullscreen=n\n";
    DrivenProgram program(setup);
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    EXPECT_EQ(windowSizeOf(program.window()), std::make_pair(640, 600));
    const Picture picture = program.screenshot();
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 600);
    expectQuietEnd(program);
}
