// The built program as a user meets it, for the tests that look at the scene:
// started in a scratch folder that holds the shipped data/ (each file linked,
// so a test can leave one out or give its own settings), on the X server of
// the test, with the frame probe preloaded. Keys go in through xdotool as
// real key events; the test looks at the program's own F12 screenshots and at
// grabs of its window from the X server (the screenshot is taken before the
// text is drawn, the grab shows what the user sees).
//
// Nothing here waits for a time it guesses: keys are tapped as xdotool taps
// them (down and up at once), and pictures are taken once the probe has
// counted frames presented since the key. A key tapped between two frames
// counts in the next one, so a tap needs no hold. To make sure that a tap
// comes and goes between two frames, tapBetweenFrames stops the program
// while xdotool taps, so that both messages wait for the same turn of its
// loop, as they do behind a slow frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

// A picture in memory: red, green, blue per pixel, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool empty() const { return rgb.empty(); }
    // Outside the picture (a missing or smaller one, which the driver has
    // already reported as a failure) every pixel reads as black.
    const std::uint8_t* at(int x, int y) const
    {
        static constexpr std::uint8_t OUTSIDE[3] = {};
        if (x < 0 || y < 0 || x >= width || y >= height)
            return OUTSIDE;
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
    // The brightest of the three channels.
    int value(int x, int y) const;
    bool black(int x, int y) const { return value(x, y) == 0; }
};

// A rectangle of pixels, top row first: x in [left, right), y in [top, bottom).
struct Region {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The size of X window `id` as the X server has it (0, 0 when it has none).
std::pair<int, int> windowSizeOf(const std::string& id);
// The size of the X server's screen.
std::pair<int, int> screenSize();

// Pixels of the region that are exactly black (the clear colour).
int blackPixels(const Picture& picture, const Region& region);
// Pixels of the region whose colour differs between two pictures of one size
// by more than `tolerance` in some channel.
int differingPixels(const Picture& a, const Picture& b, const Region& region, int tolerance = 0);
// The number of different colours in the region.
int distinctColours(const Picture& picture, const Region& region);
Region whole(const Picture& picture);

// Reads a 24-bit BMP file with the program's own reader; empty when it cannot.
Picture readPicture(const std::string& bmpFile);

struct ProgramSetup {
    std::string settings;               // the text of data/init.txt; empty: the shipped file
    std::vector<std::string> missing;   // files of data/ left out, e.g. "data/kocka.3ds"
    std::vector<std::string> environment;  // more "NAME=value" entries for the program
    bool dataFolder = true;             // false: the folder holds no data/ (settings and missing do nothing)
    // true: the program as installed, a link to the one built here in bin/ of
    // a prefix in the scratch folder, with the data (less `missing`, with
    // `settings`) in the prefix's share/penumbrix/data; the working folder
    // then holds no data/.
    bool installed = false;
    // More files written into the working folder before the start, as
    // (path, bytes), e.g. {"data/notes.txt", "..."}.
    std::vector<std::pair<std::string, std::string>> files;
    std::string program;                // the program file to start; empty: the one built here
    std::vector<std::string> arguments; // given to the program
    std::vector<std::string> launcher;  // a command that starts the program, e.g. {"setpriv", ..., "--"}
};

class DrivenProgram {
public:
    explicit DrivenProgram(const ProgramSetup& setup = {});
    ~DrivenProgram();

    ChildProcess& process() { return *child; }
    const ScratchDirectory& folder() const { return directory; }
    // Where the files of the setup's data are: the working folder's data/,
    // or the installed data folder (as the program names it).
    const std::string& sceneData() const { return sceneFolder; }

    // Waits for a visible window titled "Penumbrix" other than the one known so
    // far (so after F1 it finds the new window), then for one frame in it.
    bool waitForWindow(double seconds = 60);
    const std::string& window() const { return windowId; }

    // What the probe counted so far: presented frames and OpenGL errors.
    long frames() const;
    long glErrors() const;
    // Waits until `count` more frames have been presented; false when the
    // program ended or stopped presenting.
    bool waitFrames(int count, double seconds = 60);

    // xdotool key names ("z", "F12", "ctrl+l").
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    // A tap, and frames drawn after it.
    void press(const std::string& key);
    // A tap while the program is stopped, and frames drawn after it; false
    // when the program could not be stopped.
    bool tapBetweenFrames(const std::string& key);
    // xdotool's key actions ("key l keyup ctrl") while the program is
    // stopped, and frames drawn after them.
    bool betweenFrames(const std::string& actions);

    // F12 (tapped between two frames if asked); the new screenshot file read
    // back. Empty when none came, which fails the test; so does a grab that
    // brings no picture.
    Picture screenshot(bool betweenFrames = false);
    // The window as the X server shows it now, after frames drawn since the last key.
    Picture grab();

    // Answers the message box with that caption by `key` and waits until it has
    // gone; false when none showed.
    bool answerBox(const std::string& caption, const std::string& key = "Return", double seconds = 60);

    // Esc; true when the program ended.
    bool quit();

    // Where the X pointer is, in screen coordinates.
    std::pair<int, int> pointer() const;

private:
    ScratchDirectory directory;
    std::string sceneFolder;
    std::string probeFile;
    std::unique_ptr<ChildProcess> child;
    std::string windowId;
    std::vector<std::string> windowsSeen;
    int nextScreenshot = 0;
};

// A launcher (ProgramSetup::launcher) under which the file permissions hold
// for the program as they hold for an ordinary user: run by the superuser,
// it gives up the powers that pass over them; otherwise it only starts the
// program.
std::vector<std::string> withFilePermissions();

// The id of the visible window titled exactly `title`, "" when none.
std::string visibleWindowTitled(const std::string& title);
