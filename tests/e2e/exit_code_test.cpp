// How the program ends, as a script or a desktop launcher sees it: exit code
// 0 when the user ended it, 1 when it could not start or go on. Failures at
// the first start (no display, no window, a missing or damaged file) are in
// the other end-to-end tests; here are the user's endings and a rebuild that
// fails.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

#include "tests/e2e/program_driver.h"
#include "tests/support/desktop.h"

namespace {

// Settings for a size that the display lists no mode of, so that fullscreen is refused.
std::string unlistedSize(const char* fullscreen)
{
    auto [width, height] = screenSize();
    return "width=" + std::to_string(width - 100) + "\nheight=" + std::to_string(height - 100) +
           "\ncolorbit=24\nfullscreen=" + fullscreen + "\n";
}

const std::string REFUSED =
    "Chyba pri inicializacii grafickeho rezimu: The graphics mode is not supported.\n"
    "Chyba: Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?\n";

}  // namespace

TEST(ExitCode, NoToGoingOnInAWindowIsTheUsersEndingAndGivesZero)
{
    ProgramSetup setup;
    setup.settings = unlistedSize("y");
    DrivenProgram program(setup);

    ASSERT_TRUE(program.answerBox("Chyba pri inicializacii grafickeho rezimu")) << program.process().errorOutput();
    ASSERT_TRUE(program.answerBox("Chyba", "Escape")) << "No";
    ASSERT_TRUE(program.answerBox("ERROR"));
    ASSERT_TRUE(program.process().waitForExit(60));
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), REFUSED + "ERROR: Program se uzavrie.\n");
}

TEST(ExitCode, AnF1RebuildThatCannotLoadTheSceneGivesOne)
{
    ProgramSetup setup;
    setup.settings = unlistedSize("n");
    DrivenProgram program(setup);
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    // Past the splash page, which stays up while the scene loads.
    ASSERT_TRUE(program.waitFrames(2));

    // The cube's model goes away while the program runs; the rebuild loads every file again.
    std::filesystem::remove(program.folder().path() + "/data/kocka.3ds");
    runCommand("timeout 10 xdotool windowfocus --sync " + program.window() + " key F1");
    ASSERT_TRUE(program.answerBox("Chyba pri inicializacii grafickeho rezimu")) << program.process().errorOutput();
    ASSERT_TRUE(program.answerBox("Chyba")) << "Yes: on in a window";
    ASSERT_TRUE(program.answerBox("Error"));
    ASSERT_TRUE(program.answerBox("ERROR"));
    ASSERT_TRUE(program.process().waitForExit(60));
    EXPECT_EQ(program.process().exitCode(), 1);
    EXPECT_EQ(program.process().errorOutput(), REFUSED +
                                                   "Error: Unable to find the file: data/kocka.3ds!\n"
                                                   "ERROR: Chyba pri vytvarani sceny.\n");
}

TEST(ExitCode, TheCloseBoxGivesZero)
{
    Desktop desktop;
    ASSERT_TRUE(desktop.open());
    DrivenProgram program;
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();

    desktop.clickCloseBox(program.window());
    ASSERT_TRUE(program.process().waitForExit(60));
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), "");
}

TEST(ExitCode, TheSessionAskingItToEndGivesZero)
{
    DrivenProgram program;
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();

    // What a logout or `kill` sends; it comes to the program as a quit message.
    ASSERT_EQ(kill(program.process().pid(), SIGTERM), 0);
    ASSERT_TRUE(program.process().waitForExit(60));
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), "");
}
