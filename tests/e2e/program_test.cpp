#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/scene/scene_files.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

std::string trimmed(std::string text)
{
    // With no character to keep, npos + 1 wraps to 0 and the whole text goes, so blank output
    // reads as "no window".
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

// The id of the visible window titled exactly `title`, or "" when none appears in time.
std::string windowTitled(const std::string& title, double seconds)
{
    std::string id;
    // The result of the wait is not needed: after a timeout `id` holds the last, empty answer.
    waitUntil(
        [&] {
            id = trimmed(runCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1"));
            return !id.empty();
        },
        seconds, 0.1);
    return id;
}

// Message boxes are windows of their own that `xdotool search` does not find; xwininfo lists them.
std::string boxTitled(const std::string& caption, double seconds)
{
    std::string id;
    waitUntil(
        [&] {
            // The quotation marks are part of the search, so "Chyba" does not find the box titled
            // "Chyba pri inicializacii grafickeho rezimu". The box must also be viewable, since a
            // listed window may not be mapped yet and could not take the focus.
            id = trimmed(runCommand("xwininfo -root -tree | grep -F '\"" + caption + "\"' | awk '{print $1}' | head -1"));
            return !id.empty() && runCommand("xwininfo -id " + id).find("IsViewable") != std::string::npos;
        },
        seconds, 0.1);
    return id;
}

// The size that xwininfo reports for the window it is pointed at ("-id ID" or "-root").
std::pair<int, int> sizeOf(const std::string& which)
{
    std::istringstream info(runCommand("xwininfo " + which));
    int width = 0, height = 0;
    for (std::string line; std::getline(info, line);) {
        // The labels are 8 and 9 characters long with their two leading blanks, and substr cuts
        // them off. Without such a line the size stays 0 x 0.
        if (line.find("  Width:") == 0)
            width = std::atoi(line.substr(8).c_str());
        if (line.find("  Height:") == 0)
            height = std::atoi(line.substr(9).c_str());
    }
    return {width, height};
}

std::pair<int, int> windowSize(const std::string& id)
{
    return sizeOf("-id " + id);
}

std::pair<int, int> screenSize()
{
    return sizeOf("-root");
}

// A display mode added to the X server's screen for as long as this lives;
// the screen is put back in the mode it had and the mode removed at the end.
class ExtraDisplayMode {
public:
    // Creates the mode, then attaches it to the first connected output; the screen does not change
    // yet, that is left to the program. For 800 x 600 the numbers after the clock are 800 840 968
    // 1056 and 600 601 605 628, rising as a mode line requires.
    ExtraDisplayMode(int width, int height)
        : name("penumbrix-" + std::to_string(width) + "x" + std::to_string(height))
    {
        // The blank before "connected" keeps "disconnected" outputs out.
        output = trimmed(runCommand("xrandr | awk '/ connected/ {print $1; exit}'"));
        // xrandr marks the current mode with a star; its name is kept for the way back.
        original = trimmed(runCommand("xrandr | awk '/\\*/ {print $1; exit}'"));
        // Timings are free on a virtual screen; only the size counts.
        std::string line = "40 " + std::to_string(width) + " " + std::to_string(width + 40) + " " +
                           std::to_string(width + 168) + " " + std::to_string(width + 256) + " " +
                           std::to_string(height) + " " + std::to_string(height + 1) + " " +
                           std::to_string(height + 5) + " " + std::to_string(height + 28);
        // Both start as failures, so a command that sets no exit code does not count as success.
        int created = -1, added = -1;
        runCommand("xrandr --newmode " + name + " " + line + " 2>&1", &created);
        runCommand("xrandr --addmode " + output + " " + name + " 2>&1", &added);
        ready = created == 0 && added == 0 && !output.empty() && !original.empty();
    }
    ~ExtraDisplayMode()
    {
        // The order is needed: a mode in use cannot be taken away, so the screen leaves it first;
        // then the mode is detached from the output, and then it can be destroyed.
        runCommand("xrandr --output " + output + " --mode " + original + " 2>&1");
        runCommand("xrandr --delmode " + output + " " + name + " 2>&1");
        runCommand("xrandr --rmmode " + name + " 2>&1");
    }
    // A copy would switch the screen back and remove the mode a second time.
    ExtraDisplayMode(const ExtraDisplayMode&) = delete;
    ExtraDisplayMode& operator=(const ExtraDisplayMode&) = delete;

    // To be checked before the mode is relied on: false when xrandr refused a step, or when no
    // output or current mode was found.
    bool added() const { return ready; }

private:
    std::string name;
    std::string output;
    std::string original;
    bool ready = false;
};

// Taps the keys into window `id` as `xdotool key` does, down and up at once:
// a key tapped between two frames, or while a scene loads, counts at the next
// frame.
void typeInto(const std::string& id, const std::string& keys)
{
    // Bounded: xdotool waits for the focus forever when the window goes away meanwhile.
    runCommand("timeout 10 xdotool windowfocus --sync " + id + " key " + keys);
}

// Esc tapped; true once the program has ended (a minute bounds one that never reacts).
bool escapeEnds(const std::string& id, ChildProcess& program)
{
    typeInto(id, "Escape");
    return program.waitForExit(60);
}

// The program, started in a scratch folder with the OpenGL probe preloaded.
class Program {
public:
    // The process starts here, so the scene and settings have to be in the folder already.
    explicit Program(const ScratchDirectory& directory)
        : probeFile(directory.path() + "/gl-probe.txt"),
          process({PENUMBRIX_PROGRAM}, directory.path(), environment())
    {
    }

    // `program->` reaches the process, with its output and exit code, while `program.` reaches the
    // probe.
    ChildProcess& operator*() { return process; }
    ChildProcess* operator->() { return &process; }

    // What the program's context reported at its first frame: stencil bits,
    // depth bits, viewport width and height; all -1 when nothing came.
    std::array<int, 4> probe()
    {
        // Polls until all four numbers can be read. A file that is missing or half written counts
        // as not ready and is opened afresh at the next try.
        std::array<int, 4> values{-1, -1, -1, -1};
        waitUntil(
            [&] {
                FILE* file = std::fopen(probeFile.c_str(), "r");
                if (!file)
                    return false;
                int read = std::fscanf(file, "stencil %d depth %d viewport %d %d", &values[0], &values[1],
                                       &values[2], &values[3]);
                std::fclose(file);
                return read == 4;
            },
            60.0, 0.1);
        return values;
    }

private:
    std::vector<std::string> environment() const
    {
        // Keeps libraries that the test run itself preloads, placing the probe behind them.
        const char* preloaded = std::getenv("LD_PRELOAD");
        std::string preload = preloaded ? std::string(preloaded) + ":" : "";
        return {"LD_PRELOAD=" + preload + PENUMBRIX_GL_PROBE_LIBRARY, "PENUMBRIX_GL_PROBE=" + probeFile};
    }

    // Has to stay declared before `process`: members are initialised in this order, and
    // `environment()` reads the path while the process is being started.
    std::string probeFile;
    ChildProcess process;
};

}  // namespace

// The window's size is checked twice, as the X server has it and as the viewport the program draws
// into, because one can be right without the other.
TEST(Program, OpensAWindowOfTheConfiguredSizeWithStencilAndEndsOnEsc)
{
    ScratchDirectory directory;
    writeSceneFiles(directory, smallScene(""));
    directory.write("data/init.txt", "fullscreen=n\nwidth=640\nheight=480\ncolorbit=32\n");
    Program program(directory);

    std::string id = windowTitled("Penumbrix", 30);
    ASSERT_FALSE(id.empty()) << program->errorOutput();
    EXPECT_EQ(windowSize(id), std::make_pair(640, 480));
    auto [stencilBits, depthBits, viewportWidth, viewportHeight] = program.probe();
    // Lower bounds, since a driver may give a context more bits than were asked for.
    EXPECT_GE(stencilBits, 8);
    EXPECT_GE(depthBits, 24);
    EXPECT_EQ(viewportWidth, 640);
    EXPECT_EQ(viewportHeight, 480);

    ASSERT_TRUE(escapeEnds(id, *program));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(program->errorOutput(), "") << "no message box, no sanitizer report";
}

// No init.txt is written here, so the program has to ask. The question is checked both as a line
// of error output and as a visible box, and Escape stands for "no".
TEST(Program, WithoutSettingsAsksAboutFullscreenAndNoGivesAWindow)
{
    ScratchDirectory directory;
    writeSceneFiles(directory, smallScene(""));
    Program program(directory);

    EXPECT_TRUE(program->waitForErrorOutput("Start FullScreen?: Would You Like To Run In Fullscreen Mode?\n", 30))
        << program->errorOutput();
    std::string box = boxTitled("Start FullScreen?", 30);
    ASSERT_FALSE(box.empty()) << "the question is a window on the screen";
    typeInto(box, "Escape");

    std::string id = windowTitled("Penumbrix", 30);
    ASSERT_FALSE(id.empty()) << program->errorOutput();
    EXPECT_EQ(windowSize(id), std::make_pair(800, 600)) << "the default size, in a window";
    // Element 2 is the viewport's width; waiting for it also makes sure that a frame was drawn
    // before Escape is sent.
    EXPECT_EQ(program.probe()[2], 800) << "drawing";
    ASSERT_TRUE(escapeEnds(id, *program));
    EXPECT_EQ(program->exitCode(), 0);
}

// Closes the window by the key combination instead of Escape, and expects the same clean exit code
// of 0.
TEST(Program, AltF4ClosesIt)
{
    ScratchDirectory directory;
    writeSceneFiles(directory, smallScene(""));
    directory.write("data/init.txt", "fullscreen=n\n");
    Program program(directory);
    std::string id = windowTitled("Penumbrix", 30);
    ASSERT_FALSE(id.empty()) << program->errorOutput();
    EXPECT_EQ(program.probe()[2], 800) << "drawing";
    typeInto(id, "alt+F4");
    ASSERT_TRUE(program->waitForExit(30));
    EXPECT_EQ(program->exitCode(), 0);
}

TEST(Program, ARefusedModeExplainsAndAsksThenYesGivesAWindow)
{
    auto [width, height] = screenSize();
    ScratchDirectory directory;
    writeSceneFiles(directory, smallScene(""));
    // A size the display does not list.
    directory.write("data/init.txt", "fullscreen=y\nwidth=" + std::to_string(width - 100) + "\nheight=" +
                                         std::to_string(height - 100) + "\ncolorbit=32\n");
    Program program(directory);

    // The reason beside the box: the mode asked for, and the one the display offers.
    EXPECT_TRUE(program->waitForErrorOutput(
        "penumbrix: no fullscreen mode of " + std::to_string(width - 100) + "x" + std::to_string(height - 100) +
            " at 32 colour bits: the display offers " + std::to_string(width) + "x" + std::to_string(height) +
            ", at up to 32 colour bits\n"
            "Chyba pri inicializacii grafickeho rezimu: The graphics mode is not supported.\n",
        30))
        << program->errorOutput();
    std::string reason = boxTitled("Chyba pri inicializacii grafickeho rezimu", 30);
    ASSERT_FALSE(reason.empty());
    typeInto(reason, "Return");
    EXPECT_TRUE(program->waitForErrorOutput("Chyba: Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?\n", 30));
    std::string question = boxTitled("Chyba", 30);
    ASSERT_FALSE(question.empty());
    typeInto(question, "Return");

    std::string id = windowTitled("Penumbrix", 30);
    ASSERT_FALSE(id.empty()) << program->errorOutput();
    EXPECT_EQ(windowSize(id), std::make_pair(width - 100, height - 100));
    EXPECT_EQ(program.probe()[2], width - 100) << "drawing";
    ASSERT_TRUE(escapeEnds(id, *program));
    EXPECT_EQ(program->exitCode(), 0);
}

// Asks for the size the screen already has, so fullscreen here needs no other resolution; the
// change of mode has a test of its own below.
TEST(Program, FullscreenCoversTheScreenAndF1SwitchesToAWindow)
{
    auto [width, height] = screenSize();
    ScratchDirectory directory;
    writeSceneFiles(directory, smallScene(""));
    directory.write("data/init.txt", "fullscreen=a\nwidth=" + std::to_string(width) + "\nheight=" +
                                         std::to_string(height) + "\ncolorbit=24\n");
    Program program(directory);

    std::string fullscreen = windowTitled("Penumbrix", 30);
    ASSERT_FALSE(fullscreen.empty()) << program->errorOutput();
    EXPECT_EQ(windowSize(fullscreen), std::make_pair(width, height));
    EXPECT_EQ(program.probe()[2], width) << "drawing";
    typeInto(fullscreen, "F1");

    std::string windowed;
    waitUntil(
        [&] {
            // A short wait per try, because the old window may answer to the same title; the outer
            // loop repeats until a different id turns up. If none does, `windowed` can still hold
            // the old id, which the comparison below reports.
            windowed = windowTitled("Penumbrix", 0.1);
            return !windowed.empty() && windowed != fullscreen;
        },
        30, 0.1);
    ASSERT_FALSE(windowed.empty());
    EXPECT_NE(windowed, fullscreen) << "F1 made a new window";
    // The new window shows before its scene has loaded; a tap meanwhile
    // counts at its first frame.
    typeInto(windowed, "Escape");
    ASSERT_TRUE(program->waitForExit(30));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(program->errorOutput(), "");
}

// Where there is no display to be had (a remote shell without forwarding, a
// DISPLAY that names a server that is not there), the program says which
// display it looked for, and nothing else: no Wayland library's word about
// a runtime folder it was never given, no video driver that shows nothing.
TEST(Program, WithoutADisplayItSaysWhichItLookedForAndEnds)
{
    ScratchDirectory directory;
    writeSceneFiles(directory, smallScene(""));
    directory.write("data/init.txt", "fullscreen=n\n");
    const struct {
        const char* what;
        std::vector<std::string> environment;  // for env, after the variables it removes
        std::string reason;
    } cases[] = {
        // No X server, no Wayland compositor, no runtime folder, no driver chosen.
        {"no DISPLAY", {"-u", "DISPLAY", "-u", "XDG_RUNTIME_DIR"}, "DISPLAY is not set"},
        // Not even the default Wayland socket in the runtime folder.
        {"no DISPLAY, a runtime folder without Wayland", {"-u", "DISPLAY", "XDG_RUNTIME_DIR=" + directory.path()},
         "DISPLAY is not set"},
        {"a DISPLAY of no server", {"-u", "XDG_RUNTIME_DIR", "DISPLAY=:65000"},
         "the X display :65000 (DISPLAY) cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> command = {"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"};
        command.insert(command.end(), c.environment.begin(), c.environment.end());
        command.push_back(PENUMBRIX_PROGRAM);
        ChildProcess program(command, directory.path());
        ASSERT_TRUE(program.waitForExit(60)) << "still running, unseen: " << program.errorOutput();
        EXPECT_EQ(program.exitCode(), 1) << "a failed start";
        EXPECT_EQ(program.errorOutput(), "penumbrix: no display: " + c.reason +
                                             "\nERROR: Chyba pri registracii triedy okna.\n")
            << "no later step was tried, and no sanitizer report";
    }
}

TEST(Program, AWindowTooLargeForTheSystemIsReportedAtTheWindowStep)
{
    ScratchDirectory directory;
    writeSceneFiles(directory, smallScene(""));
    directory.write("data/init.txt", "fullscreen=n\nwidth=100000\nheight=600\n");
    Program program(directory);

    EXPECT_TRUE(program->waitForErrorOutput("ERROR: Chyba pri tvorbe okna.\n", 30)) << program->errorOutput();
    std::string box = boxTitled("ERROR", 30);
    ASSERT_FALSE(box.empty()) << "the message is a box on the screen";
    typeInto(box, "Return");
    ASSERT_TRUE(program->waitForExit(30));
    EXPECT_EQ(program->exitCode(), 1) << "a failed start";
    std::string errors = program->errorOutput();
    EXPECT_EQ(errors.find("PixelFormat"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_TRUE(windowTitled("Penumbrix", 0.1).empty());
}

// A mode of a listed size but deeper than the display: the line names every
// size the display offers and the depth it serves, so that the user sees
// which value of the settings is wrong. No to a window ends it with 0.
TEST(Program, ARefusedModeNamesTheModesTheDisplayOffers)
{
    const auto desktop = screenSize();
    const int width = desktop.first * 3 / 4 / 8 * 8, height = desktop.second * 3 / 4;
    ExtraDisplayMode mode(width, height);
    ASSERT_TRUE(mode.added()) << "xrandr could not add a " << width << "x" << height << " mode";
    ScratchDirectory directory;
    writeSceneFiles(directory, smallScene(""));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    directory.write("data/init.txt", "fullscreen=y\nwidth=" + std::to_string(width) + "\nheight=" +
                                         std::to_string(height) + "\ncolorbit=48\n");
    Program program(directory);

    // The X server of the tests is 24 bits deep, in pixels of 32 bits.
    const std::string reason = "penumbrix: no fullscreen mode of " + size +
                               " at 48 colour bits: the display offers " + std::to_string(desktop.first) + "x" +
                               std::to_string(desktop.second) + " and " + size + ", at up to 32 colour bits\n";
    EXPECT_TRUE(program->waitForErrorOutput(reason, 30)) << program->errorOutput();
    for (const char* caption : {"Chyba pri inicializacii grafickeho rezimu", "Chyba", "ERROR"}) {
        std::string box = boxTitled(caption, 30);
        ASSERT_FALSE(box.empty()) << caption;
        typeInto(box, std::string(caption) == "Chyba" ? "Escape" : "Return");
        waitUntil([&] { return runCommand("xwininfo -id " + box + " 2>/dev/null").find("IsViewable") == std::string::npos; }, 30);
    }
    ASSERT_TRUE(program->waitForExit(30));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(program->errorOutput(), reason +
                                          "Chyba pri inicializacii grafickeho rezimu: The graphics mode is not supported.\n"
                                          "Chyba: Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?\n"
                                          "ERROR: Program se uzavrie.\n");
}

// Follows the display's mode through fullscreen, window, fullscreen and exit, with the desktop's
// size noted at the start as the one to come back to.
TEST(Program, FullscreenAtTheDefaultDepthTakesTheModeAndF1GivesTheDesktopItsModeBack)
{
    const auto desktop = screenSize();
    // Three quarters of the desktop, the width rounded down to a multiple of 8 by integer
    // division: 1400 x 1050 gives 1050, then 1048, by 787. The result differs from the desktop's
    // size, so a change of mode can be seen.
    const int width = desktop.first * 3 / 4 / 8 * 8, height = desktop.second * 3 / 4;
    // Declared before the program, so it is destroyed after it: the mode is not removed while the
    // program may still be using it.
    ExtraDisplayMode mode(width, height);
    ASSERT_TRUE(mode.added()) << "xrandr could not add a " << width << "x" << height << " mode";
    const auto fullscreenMode = std::make_pair(width, height);
    // The display changes some time after the key or the exit, so the size is polled and not read
    // once.
    auto screenBecomes = [](std::pair<int, int> size) {
        return waitUntil([&] { return screenSize() == size; }, 30, 0.1);
    };
    // F1 tapped; once the window it was tapped in is gone, the new one.
    auto switchFrom = [](const std::string& old) {
        typeInto(old, "F1");
        // The old window has to be gone before the title is looked up, or the search could return
        // it again.
        waitUntil(
            [&] {
                return runCommand("xdotool search --onlyvisible --name '^Penumbrix$'").find(old) == std::string::npos;
            },
            30, 0.02);
        return windowTitled("Penumbrix", 30);
    };

    ScratchDirectory directory;
    writeSceneFiles(directory, smallScene(""));
    // No colour depth: the default 16 bits, on a deeper display.
    directory.write("data/init.txt", "fullscreen=y\nwidth=" + std::to_string(width) + "\nheight=" +
                                         std::to_string(height) + "\n");
    Program program(directory);

    std::string fullscreen = windowTitled("Penumbrix", 30);
    ASSERT_FALSE(fullscreen.empty()) << program->errorOutput();
    EXPECT_TRUE(screenBecomes(fullscreenMode)) << "the display took the mode";
    EXPECT_EQ(program.probe()[2], width) << "drawing";
    EXPECT_EQ(program->errorOutput(), "") << "no refusal, no question";

    std::string windowed = switchFrom(fullscreen);
    ASSERT_FALSE(windowed.empty()) << program->errorOutput();
    // Checked against the size noted at the start, not against the window's, which keeps the
    // smaller configured size.
    EXPECT_TRUE(screenBecomes(desktop)) << "the window leaves the display in its own mode";
    EXPECT_EQ(windowSize(windowed), fullscreenMode) << "a window of the configured client size";

    std::string again = switchFrom(windowed);
    ASSERT_FALSE(again.empty()) << program->errorOutput();
    EXPECT_TRUE(screenBecomes(fullscreenMode)) << "and F1 goes back to fullscreen";

    // Ends from fullscreen on purpose, with the smaller mode still set, so that the exit has
    // something to restore.
    typeInto(again, "Escape");
    ASSERT_TRUE(program->waitForExit(30));
    EXPECT_EQ(program->exitCode(), 0);
    // Has to be checked inside the test: the destructor of `mode` sets the original mode as well
    // and would cover up a program that did not.
    EXPECT_TRUE(screenBecomes(desktop)) << "the end gives the mode back";
    EXPECT_EQ(program->errorOutput(), "");
}
