#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <sstream>

#include "tests/scene/scene_files.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

// The id of the visible window titled exactly `title`, or "" when none appears in time.
std::string windowTitled(const std::string& title, double seconds)
{
    std::string id;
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

// Presses and releases each key as a person does, holding it for a tenth of a
// second: the program handles every waiting message before it draws a frame,
// so a press and release that arrive together (as `xdotool key` sends them)
// are both handled before any frame looks at the key.
void typeInto(const std::string& id, const std::string& keys)
{
    std::istringstream each(keys);
    std::string strokes;
    for (std::string key; each >> key;)
        strokes += " keydown " + key + " sleep 0.1 keyup " + key + " sleep 0.03";
    // Bounded: xdotool waits for the focus forever when the window goes away meanwhile.
    runCommand("timeout 10 xdotool windowfocus --sync " + id + strokes);
}

// The program, started in a scratch folder with the OpenGL probe preloaded.
class Program {
public:
    explicit Program(const ScratchDirectory& directory)
        : probeFile(directory.path() + "/gl-probe.txt"),
          process({PENUMBRIX_PROGRAM}, directory.path(), environment())
    {
    }

    ChildProcess& operator*() { return process; }
    ChildProcess* operator->() { return &process; }

    // What the program's context reported at its first frame: stencil bits,
    // depth bits, viewport width and height; all -1 when nothing came.
    std::array<int, 4> probe()
    {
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
            20.0, 0.1);
        return values;
    }

private:
    std::vector<std::string> environment() const
    {
        const char* preloaded = std::getenv("LD_PRELOAD");
        std::string preload = preloaded ? std::string(preloaded) + ":" : "";
        return {"LD_PRELOAD=" + preload + PENUMBRIX_GL_PROBE_LIBRARY, "PENUMBRIX_GL_PROBE=" + probeFile};
    }

    std::string probeFile;
    ChildProcess process;
};

}  // namespace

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
    EXPECT_GE(stencilBits, 8);
    EXPECT_GE(depthBits, 24);
    EXPECT_EQ(viewportWidth, 640);
    EXPECT_EQ(viewportHeight, 480);

    typeInto(id, "Escape");
    ASSERT_TRUE(program->waitForExit(30));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(program->errorOutput(), "") << "no message box, no sanitizer report";
}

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
    EXPECT_EQ(program.probe()[2], 800) << "drawing";
    typeInto(id, "Escape");
    ASSERT_TRUE(program->waitForExit(30));
    EXPECT_EQ(program->exitCode(), 0);
}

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

    EXPECT_TRUE(program->waitForErrorOutput(
        "Chyba pri inicializacii grafickeho rezimu: The graphics mode is not supported.\n", 30));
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
    typeInto(id, "Escape");
    ASSERT_TRUE(program->waitForExit(30));
    EXPECT_EQ(program->exitCode(), 0);
}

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
            windowed = windowTitled("Penumbrix", 0.1);
            return !windowed.empty() && windowed != fullscreen;
        },
        30, 0.1);
    ASSERT_FALSE(windowed.empty());
    EXPECT_NE(windowed, fullscreen) << "F1 made a new window";
    // The new window shows before its scene has loaded, and a press and
    // release that both arrive meanwhile pass before any frame sees them:
    // press again, as a user would, until the program ends.
    bool ended = false;
    for (int attempt = 0; attempt < 10 && !ended; ++attempt) {
        typeInto(windowed, "Escape");
        ended = program->waitForExit(3);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(program->errorOutput(), "");
}
