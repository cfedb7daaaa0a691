// How the program ends, as a script or a desktop launcher sees it: exit code
// 0 when the user ended it, 1 when it could not start or go on. Failures at
// the first start (no display, no window, a missing or damaged file) are in
// the other end-to-end tests; here are the user's endings and a rebuild that
// fails.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// What the refusal of that mode says: the mode asked for and the one the
// display offers (the X server of the tests is 24 bits deep, in pixels of 32
// bits), then the boxes.
std::string refused()
{
    auto [width, height] = screenSize();
    return "penumbrix: no fullscreen mode of " + std::to_string(width - 100) + "x" + std::to_string(height - 100) +
           " at 24 colour bits: the display offers " + std::to_string(width) + "x" + std::to_string(height) +
           ", at up to 32 colour bits\n"
           "Chyba pri inicializacii grafickeho rezimu: The graphics mode is not supported.\n"
           "Chyba: Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?\n";
}

// A message box the program waits in, how it is made to show, and the line
// it writes for it.
struct Open {
    const char* what;
    ProgramSetup setup;
    std::string caption;
    std::string line;
};

// The question at the start, before any window, and a texture's box while
// the scene loads in its window; each program started by `launcher`.
std::vector<Open> twoBoxes(const std::vector<std::string>& launcher = {})
{
    ProgramSetup question;
    question.settings = "fullscreen=m\n";
    ProgramSetup texture;
    texture.missing = {"data/wood.tga"};
    question.launcher = texture.launcher = launcher;
    return {
        {"the question at the start", question, "Start FullScreen?",
         "Start FullScreen?: Would You Like To Run In Fullscreen Mode?\n"},
        {"a texture's box", texture, "Nenájdený súbor", "Nenájdený súbor: data/wood.tga\n"},
    };
}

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
    EXPECT_EQ(program.process().errorOutput(), refused() + "ERROR: Program se uzavrie.\n");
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
    EXPECT_EQ(program.process().errorOutput(), refused() +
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

struct SessionSignal {
    const char* name;
    int number;
};

void PrintTo(const SessionSignal& signal, std::ostream* out)
{
    *out << signal.name;
}

class SessionEnd : public testing::TestWithParam<SessionSignal> {};

// What a logout or `kill` sends (SIGTERM), what a closed terminal and many
// logouts send (SIGHUP), and Ctrl+C in the terminal (SIGINT): the program
// ends as by its close box.
TEST_P(SessionEnd, WhileTheProgramRunsGivesZero)
{
    DrivenProgram program;
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();

    ASSERT_EQ(kill(program.process().pid(), GetParam().number), 0);
    ASSERT_TRUE(program.process().waitForExit(60));
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), "");
}

// A message box holds the program until it is answered; the session's
// request closes it, and the program ends at once, with 0. The boxes: the
// question at the start, before any window, and a texture's box while the
// scene loads in its window.
TEST_P(SessionEnd, WhileAMessageBoxIsOpenEndsAtOnceWithZero)
{
    for (const Open& open : twoBoxes()) {
        SCOPED_TRACE(open.what);
        DrivenProgram program(open.setup);
        ASSERT_TRUE(program.process().waitForErrorOutput(open.line, 60)) << program.process().errorOutput();
        // Shown: its window is on the screen.
        std::string box;
        ASSERT_TRUE(waitUntil(
            [&] {
                box = runCommand("xwininfo -root -tree | grep -F '\"" + open.caption + "\"' | awk '{print $1}' | head -1");
                return !box.empty() && runCommand("xwininfo -id " + box).find("IsViewable") != std::string::npos;
            },
            60))
            << "no box";

        const long drawn = program.frames();
        ASSERT_EQ(kill(program.process().pid(), GetParam().number), 0);
        ASSERT_TRUE(program.process().waitForExit(20)) << "still waiting for the box to be answered";
        EXPECT_EQ(program.process().exitCode(), 0);
        EXPECT_EQ(program.frames(), drawn) << "nothing drawn after the request: the program went on";
        const std::string errors = program.process().errorOutput();
        EXPECT_EQ(errors.substr(errors.size() - std::min(errors.size(), open.line.size())), open.line)
            << "the box was the last thing the program said: " << errors;
        EXPECT_TRUE(waitUntil([&] { return runCommand("xwininfo -root -tree | grep -cF '\"" + open.caption + "\"'") == "0\n"; }, 10))
            << "the box has gone with the program";
    }
}

// The request comes while the box's process is being made, before there is
// one to close (tests/e2e/box_start_signal.c): the box that then appears is
// closed all the same, and the program ends with 0 instead of waiting in it.
// Both boxes, as above.
TEST_P(SessionEnd, JustAsAMessageBoxStartsEndsAtOnceWithZero)
{
    const std::string atTheBox = "LD_PRELOAD=\"$LD_PRELOAD:" PENUMBRIX_BOX_START_SIGNAL_LIBRARY
                                 "\" PENUMBRIX_SIGNAL_AT_BOX=" + std::to_string(GetParam().number) + " exec \"$@\"";
    for (const Open& open : twoBoxes({"/bin/sh", "-c", atTheBox, "sh"})) {
        SCOPED_TRACE(open.what);
        DrivenProgram program(open.setup);
        ASSERT_TRUE(program.process().waitForExit(20)) << "still waiting for the box to be answered: "
                                                       << program.process().errorOutput();
        EXPECT_EQ(program.process().exitCode(), 0);
        const std::string errors = program.process().errorOutput();
        EXPECT_EQ(errors.substr(errors.size() - std::min(errors.size(), open.line.size())), open.line)
            << "the box was the last thing the program said: " << errors;
        EXPECT_TRUE(waitUntil([&] { return runCommand("xwininfo -root -tree | grep -cF '\"" + open.caption + "\"'") == "0\n"; }, 10))
            << "the box has gone with the program";
    }
}

INSTANTIATE_TEST_SUITE_P(ExitCode, SessionEnd,
                         testing::Values(SessionSignal{"SIGTERM", SIGTERM}, SessionSignal{"SIGHUP", SIGHUP},
                                         SessionSignal{"SIGINT", SIGINT}),
                         [](const testing::TestParamInfo<SessionSignal>& info) { return std::string(info.param.name); });
