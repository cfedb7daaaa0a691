// The program on an X server of its own with a window manager (twm, which
// minimises windows as a desktop does): minimised, it sleeps until it is
// restored or asked to end, and it ends with exit code 1 when its X server
// goes away.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/e2e/program_driver.h"
#include "tests/support/private_display.h"

namespace {

std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

// Processor time the process has used so far (all its threads), in seconds.
double cpuSeconds(pid_t pid)
{
    const std::string stat = fileBytes("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    unsigned long user = 0, system = 0;
    // After the name: state, then fields 4 to 13, then utime and stime.
    if (std::sscanf(stat.c_str() + nameEnd + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                    &system) != 2)
        return -1;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Whether the process ignores `signal` (the SigIgn mask of /proc/PID/status).
bool ignoresSignal(pid_t pid, int signal)
{
    const std::string status = fileBytes("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("SigIgn:");
    if (at == std::string::npos)
        return false;
    const unsigned long long mask = std::strtoull(status.c_str() + at + 7, nullptr, 16);
    return (mask >> (signal - 1) & 1) != 0;
}

class DesktopSession : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display.name.empty()) << "no Xvfb";
        onDisplay = std::make_unique<DisplayForTest>(display.name);
        // twm's defaults name fonts that Xvfb's base fonts lack.
        configuration.write("twmrc", "RandomPlacement\nUsePPosition \"on\"\nTitleFont \"fixed\"\nResizeFont \"fixed\"\n"
                                     "MenuFont \"fixed\"\nIconFont \"fixed\"\nIconManagerFont \"fixed\"\n");
        windowManager = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/twm", "-f", configuration.path() + "/twmrc"}, configuration.path(),
            std::vector<std::string>{"LC_ALL=C"});
        ProgramSetup setup;
        setup.settings = "fullscreen=n\n";
        program = std::make_unique<DrivenProgram>(setup);
        ASSERT_TRUE(program->waitForWindow()) << program->process().errorOutput();
        // Managed: twm has put the window into a frame of its own.
        ASSERT_TRUE(waitUntil(
            [&] { return runCommand("xwininfo -tree -id " + program->window()).find("Parent window id: " +
                                                                                     rootWindow()) == std::string::npos; },
            30))
            << "twm did not take the window";
    }

    void TearDown() override
    {
        program.reset();
        windowManager.reset();
    }

    std::string rootWindow() const
    {
        return trimmed(runCommand("xwininfo -root | awk '/Window id:/ {print $4}'"));
    }

    bool mapped() const
    {
        return runCommand("xwininfo -id " + program->window()).find("IsViewable") != std::string::npos;
    }

    // Minimised once the window is off the screen and the program has stopped presenting.
    void minimise()
    {
        runCommand("timeout 10 xdotool windowminimize --sync " + program->window());
        ASSERT_TRUE(waitUntil([&] { return !mapped(); }, 30)) << "twm did not minimise the window";
        long frames = program->frames();
        ASSERT_TRUE(waitUntil(
            [&] {
                usleep(200000);
                const long now = program->frames();
                const bool still = now == frames;
                frames = now;
                return still;
            },
            30))
            << "frames go on while minimised";
    }

    void restore()
    {
        runCommand("timeout 10 xdotool windowmap --sync " + program->window());
        ASSERT_TRUE(waitUntil([&] { return mapped(); }, 30)) << "the window did not come back";
    }

    PrivateDisplay display;
    std::unique_ptr<DisplayForTest> onDisplay;
    ScratchDirectory configuration;
    std::unique_ptr<ChildProcess> windowManager;
    std::unique_ptr<DrivenProgram> program;
};

}  // namespace

TEST_F(DesktopSession, AMinimisedProgramSleepsAndGoesOnWhenRestored)
{
    minimise();
    const pid_t pid = program->process().pid();
    const long frames = program->frames();
    const double before = cpuSeconds(pid);
    sleep(3);
    const double used = cpuSeconds(pid) - before;
    // A program that waited for nothing would keep more than half a core busy.
    EXPECT_LT(used, 0.1 * 3) << "processor seconds used in 3 s while minimised";
    EXPECT_EQ(program->frames(), frames) << "nothing presented while minimised";

    restore();
    ASSERT_TRUE(program->waitFrames(5)) << "frames again once restored";
    // The light turns on: the shadows move between two screenshots a second apart.
    const Picture first = program->screenshot();
    ASSERT_TRUE(program->waitFrames(30));
    const Picture later = program->screenshot();
    EXPECT_GT(differingPixels(first, later, whole(first)), 1000);
    EXPECT_EQ(program->glErrors(), 0);
    ASSERT_TRUE(program->quit());
    EXPECT_EQ(program->process().exitCode(), 0);
    EXPECT_EQ(program->process().errorOutput(), "");
}

TEST_F(DesktopSession, TheSessionEndsAMinimisedProgramWithZero)
{
    minimise();
    ASSERT_EQ(kill(program->process().pid(), SIGTERM), 0);
    ASSERT_TRUE(program->process().waitForExit(20)) << "still asleep";
    EXPECT_EQ(program->process().exitCode(), 0);
    EXPECT_EQ(program->process().errorOutput(), "");
}

namespace {

class XServerGone : public DesktopSession, public testing::WithParamInterface<bool> {};

}  // namespace

// What the user sees is the X library's own line, and the program cannot go on.
TEST_P(XServerGone, EndsTheProgramWithOne)
{
    if (GetParam())
        minimise();
    // Whether the library finds the connection gone by a read or by a write,
    // the write must fail and leave the ending to the library: a program
    // killed by SIGPIPE ends with no line and no exit code.
    EXPECT_TRUE(ignoresSignal(program->process().pid(), SIGPIPE));
    display.stop();
    ASSERT_TRUE(program->process().waitForExit(20));
    EXPECT_EQ(program->process().exitCode(), 1);
    // "X connection to :N broken (explicit kill or server shutdown)." or
    // "XIO:  fatal IO error 11 (...) on X server ":N"", by what the library was doing.
    const std::string errors = program->process().errorOutput();
    EXPECT_TRUE(errors.find("X connection to " + display.name + " broken") != std::string::npos ||
                (errors.find("XIO:") != std::string::npos && errors.find("\"" + display.name + "\"") != std::string::npos))
        << errors;
}

INSTANTIATE_TEST_SUITE_P(DesktopSession, XServerGone, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Minimised" : "Drawing");
                         });

// The X server goes away while a message box holds the program: the question
// at the start, before any window, and a refused texture's box while the
// scene loads in its window. The program ends at once, as with no box open:
// exit code 1 after the X library's line, given once, and nothing after it
// (not the next file's box, not a window it tries to make without a display).
TEST(XServerGoneWithABoxOpen, EndsTheProgramWithOneAtOnce)
{
    struct Open {
        const char* what;
        ProgramSetup setup;
        std::string caption;
        std::string lines;  // standard error once the box is open
    };
    ProgramSetup question;
    question.settings = "fullscreen=m\n";
    ProgramSetup texture;
    texture.missing = {"data/wood.tga"};
    texture.files = {{"data/wood.tga", "BM"}};
    // The box's process, a fork of the program, ends by the X library's exit;
    // under the sanitizers the leak check at that exit would report that it
    // cannot stop the program's threads, which the fork does not have. The
    // program itself ends without that check either way.
    question.launcher = texture.launcher = {"/bin/sh", "-c", "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" exec \"$@\"", "sh"};
    const Open boxes[] = {
        {"the question at the start", question, "Start FullScreen?",
         "Start FullScreen?: Would You Like To Run In Fullscreen Mode?\n"},
        {"a texture's box", texture, "Nenájdený súbor",
         "data/wood.tga: refused: the reader rejects it: too short: 2 bytes, less than the 18 of a TGA header; a "
         "width of 0; a height of 0\nNenájdený súbor: data/wood.tga\n"},
    };
    for (const Open& open : boxes) {
        SCOPED_TRACE(open.what);
        PrivateDisplay display;
        ASSERT_FALSE(display.name.empty()) << "no Xvfb";
        DisplayForTest onDisplay(display.name);
        DrivenProgram program(open.setup);
        ASSERT_TRUE(program.process().waitForErrorOutput(open.lines, 60)) << program.process().errorOutput();
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::string box = trimmed(runCommand("xwininfo -root -tree | grep -F '\"" + open.caption +
                                                           "\"' | awk '{print $1}' | head -1"));
                return !box.empty() && runCommand("xwininfo -id " + box).find("IsViewable") != std::string::npos;
            },
            60))
            << "no box";

        display.stop();
        ASSERT_TRUE(program.process().waitForExit(20)) << "still running: " << program.process().errorOutput();
        EXPECT_EQ(program.process().exitCode(), 1);
        const std::string errors = program.process().errorOutput();
        ASSERT_EQ(errors.substr(0, open.lines.size()), open.lines) << errors;
        // "X connection to :N broken (explicit kill or server shutdown)." or
        // "XIO:  fatal IO error 11 (...) on X server ":N"" with the count of
        // requests on a line of its own, as the library ends its lines (CR LF).
        const std::string last = errors.substr(open.lines.size());
        const bool broken = last == "X connection to " + display.name + " broken (explicit kill or server shutdown).\r\n";
        const std::string end = "events remaining.\r\n";
        const bool failed = last.rfind("XIO:", 0) == 0 && last.find("\"" + display.name + "\"") != std::string::npos &&
                            last.find("XIO:", 1) == std::string::npos && last.size() > end.size() &&
                            last.compare(last.size() - end.size(), end.size(), end) == 0;
        EXPECT_TRUE(broken || failed) << "the X library's line, once, and nothing after it: "
                                      << testing::PrintToString(last);
    }
}
