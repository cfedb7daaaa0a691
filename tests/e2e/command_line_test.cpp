// The program's arguments, as a user at a terminal meets them, with no
// display at all: --help and --version answer without a window, and any
// other argument is refused in one line with exit code 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

struct Answer {
    int status = -1;
    std::string output;
    std::string errors;
};

// The built program run with `arguments` (shell words) where no X server can be found.
Answer run(const std::string& arguments)
{
    ScratchDirectory folder;
    Answer answer;
    answer.output = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY '" PENUMBRIX_PROGRAM "' " + arguments + " 2>errors.txt",
                               &answer.status);
    answer.errors = folder.read("errors.txt");
    return answer;
}

// Refused before any window: one line on standard error, exit code 2.
void expectRefused(const std::string& arguments, const std::string& line)
{
    SCOPED_TRACE(arguments);
    const Answer answer = run(arguments);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.output, "");
    EXPECT_EQ(answer.errors, line);
}

}  // namespace

TEST(CommandLine, HelpSaysWhatTheProgramIsWhereItsDataIsAndWhereTheKeysAre)
{
    const Answer answer = run("--help");
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.errors, "") << "no window, so no complaint about the display";
    EXPECT_EQ(answer.output.rfind("Usage: penumbrix [--pose TEXT | --help | --version]\n", 0), 0u) << answer.output;
    for (const char* words : {"exact hard shadows", "init.txt", "data/ in the working folder when it holds the scene",
                              "../share/penumbrix/data", "Hold H in the program for its keys", "--version",
                              "F12 saves a screenshot and prints its pose",
                              "--pose TEXT  start from a pose that F12 printed, with the light there and stopped",
                              "\"eye X Y Z right X Y Z up X Y Z forward X Y Z light X Y Z\""})
        EXPECT_NE(answer.output.find(words), std::string::npos) << words << " in\n" << answer.output;
    // Started in a folder without data/, the built program takes its source tree's.
    EXPECT_NE(answer.output.find("Started here it takes " + sourceDirectory() + "/data.\n"), std::string::npos)
        << answer.output;
}

TEST(CommandLine, VersionGivesTheVersion)
{
    const Answer answer = run("--version");
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.output, "penumbrix " PENUMBRIX_VERSION "\n");
    EXPECT_EQ(answer.errors, "");
}

TEST(CommandLine, AnyOtherArgumentIsRefusedInOneLineWithTwo)
{
    struct Case {
        const char* arguments;
        const char* line;
    };
    const Case cases[] = {
        {"--fullscreen", "penumbrix: unknown argument '--fullscreen' (penumbrix --help says what it takes)\n"},
        {"-h", "penumbrix: unknown argument '-h' (penumbrix --help says what it takes)\n"},
        {"data/init.txt", "penumbrix: unknown argument 'data/init.txt' (penumbrix --help says what it takes)\n"},
        {"''", "penumbrix: unknown argument '' (penumbrix --help says what it takes)\n"},
        {"--help --version",
         "penumbrix: 2 arguments, where it takes at most one, or --pose and its pose (penumbrix --help says which)\n"},
    };
    for (const Case& c : cases)
        expectRefused(c.arguments, c.line);
}

// A pose that cannot be read is refused in one line that says what is wrong,
// before any window, with exit code 2.
TEST(CommandLine, APoseThatCannotBeReadIsRefusedInOneLineWithTwo)
{
    const std::string good = "eye 1 2 3 right 1 0 0 up 0 1 0 forward 0 0 -1 light 0 3 0";
    struct Case {
        std::string arguments;
        std::string line;
    };
    const Case cases[] = {
        {"--pose", "penumbrix: --pose needs a pose: \"eye X Y Z right X Y Z up X Y Z forward X Y Z light X Y Z\"\n"},
        {"--pose ''", "penumbrix: --pose: 'eye' and its three numbers are missing\n"},
        {"--pose 'eye 1 2 3 right 1 0 0 up 0 1 0 forward 0 0 -1'",
         "penumbrix: --pose: 'light' and its three numbers are missing\n"},
        {"--pose 'eye 1 2 3 right 1 0 0 up 0 one 0 forward 0 0 -1 light 0 3 0'",
         "penumbrix: --pose: the y of 'up' is not a finite number: 'one'\n"},
        {"--pose 'eye 1 2 3 right 1 0 0 up 0 1 0 forward 0 0 0 light 0 3 0'",
         "penumbrix: --pose: 'forward' has length 0\n"},
        {"--pose eye 1 2 3", "penumbrix: --pose takes its pose as one argument, in quotes; '1' follows it\n"},
        {"--pose '" + good + "' --help",
         "penumbrix: --pose takes its pose as one argument, in quotes; '--help' follows it\n"},
        {"--help --pose '" + good + "'",
         "penumbrix: 3 arguments, where it takes at most one, or --pose and its pose (penumbrix --help says which)\n"},
    };
    for (const Case& c : cases)
        expectRefused(c.arguments, c.line);
}
