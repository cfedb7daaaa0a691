/*
 * Starts the program in a scratch folder of its own, sends it keys through shell commands, and
 * measures the pictures it produces. The constructor lays out the data, then the program file,
 * then the environment, and only then starts the child. After that, waits and keys lean on two
 * things: the id that waitForWindow stored, which must be there before a key is sent or the window
 * grabbed, and the frame count that the preloaded probe keeps in a text file. Pictures come from
 * BMP screenshots or from PPM grabs, and both end as the same top-down RGB, so the counting
 * functions work on either.
 */
#include "tests/e2e/program_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <cctype>
#include <set>
#include <sstream>

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "image/image_readers.h"

namespace fs = std::filesystem;

namespace {

std::string trimmed(std::string text)
{
    // For text of nothing but blanks the search gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased. Blanks at the front stay.
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

std::vector<std::string> lines(const std::string& text)
{
    // Empty lines are dropped, so a command that printed nothing gives an empty list and not one
    // empty id.
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            result.push_back(line);
    return result;
}

// ImageMagick's binary PPM: "P6", width, height, maximum, one blank, the pixels.
Picture parsePpm(const std::string& bytes)
{
    Picture picture;
    // The reading position, shared with token() by reference: each call moves it past one header
    // word, so the order of the calls is the order of the header.
    std::size_t at = 0;
    auto token = [&]() {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        std::size_t start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        return bytes.substr(start, at - start);
    };
    if (token() != "P6")
        return picture;
    int width = std::atoi(token().c_str());
    int height = std::atoi(token().c_str());
    int maximum = std::atoi(token().c_str());
    // Steps over exactly one blank. Skipping more would eat pixels, since a first channel of 10 or
    // 32 looks like white space.
    ++at;
    // The cast comes first so that the product is computed as size_t: 640 x 480 gives 921600
    // bytes. The result is used only once the sizes have proved positive; data cut short gives an
    // empty picture, and bytes past the end are ignored.
    std::size_t size = static_cast<std::size_t>(width) * height * 3;
    if (width <= 0 || height <= 0 || maximum != 255 || bytes.size() < at + size)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    return picture;
}

}  // namespace

int Picture::value(int x, int y) const
{
    const std::uint8_t* p = at(x, y);
    // It is 0 only when all three channels are 0, which is what black() relies on.
    return std::max({p[0], p[1], p[2]});
}

Region whole(const Picture& picture)
{
    return Region{0, 0, picture.width, picture.height};
}

namespace {

// The size that xwininfo reports for the window it is pointed at ("-id ID" or "-root").
std::pair<int, int> sizeOf(const std::string& which)
{
    const std::string info = runCommand("xwininfo " + which);
    // Finds the label in the output and reads the number after it; atoi skips the blanks between
    // and stops at the line's end. A missing label gives 0, so a window that is gone has the size
    // 0, 0.
    auto field = [&](const char* name) {
        const std::size_t at = info.find(name);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + std::strlen(name));
    };
    return {field("  Width:"), field("  Height:")};
}

}  // namespace

std::pair<int, int> windowSizeOf(const std::string& id)
{
    return sizeOf("-id " + id);
}

std::pair<int, int> screenSize()
{
    return sizeOf("-root");
}

int blackPixels(const Picture& picture, const Region& region)
{
    // Each black pixel adds 1, the bool taken as a number. Places outside the picture read as
    // black and count too: a 10 x 10 region of an empty picture gives 100.
    int count = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x)
            count += picture.black(x, y);
    return count;
}

int differingPixels(const Picture& a, const Picture& b, const Region& region, int tolerance)
{
    // Pictures of different sizes cannot be compared pixel by pixel, so the whole region counts as
    // different. Two empty pictures have the same size and give 0.
    if (a.width != b.width || a.height != b.height)
        return (region.right - region.left) * (region.bottom - region.top);
    int count = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) {
            const std::uint8_t* p = a.at(x, y);
            const std::uint8_t* q = b.at(x, y);
            // A pixel counts once however many channels differ, hence the break. The limit itself
            // is still accepted: 10 against 12 passes with a tolerance of 2 and differs with 1.
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - q[c]) > tolerance) {
                    ++count;
                    break;
                }
        }
    return count;
}

int distinctColours(const Picture& picture, const Region& region)
{
    std::set<std::uint32_t> colours;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) {
            const std::uint8_t* p = picture.at(x, y);
            // Packs the three channels into one number so that the set compares whole colours:
            // 255, 128, 0 becomes 0xFF8000.
            colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
        }
    return static_cast<int>(colours.size());
}

Picture readPicture(const std::string& bmpFile)
{
    Picture picture;
    // The pixels belong to this function once read and are released with delete[] below, also when
    // the channel count is not 3 and the picture stays empty.
    ImageData image = readBmp(bmpFile.c_str());
    if (!image.pixels)
        return picture;
    if (image.channels == 3) {
        picture.width = image.width;
        picture.height = image.height;
        picture.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
        // The reader gives the bottom row first.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Row y from the top is row height - 1 - y of the reader: with 480 rows, row 0
                // comes from row 479. Rows follow each other without padding here.
                const std::uint8_t* from =
                    image.pixels + (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 3;
                std::uint8_t* to = &picture.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
                to[0] = from[image.bgr ? 2 : 0];
                to[1] = from[1];
                to[2] = from[image.bgr ? 0 : 2];
            }
    }
    delete[] image.pixels;
    return picture;
}

std::vector<std::string> withFilePermissions()
{
    // An ordinary user needs no launcher, and an empty one makes the program the first word of the
    // command.
    if (geteuid() != 0)
        return {};
    const std::string setpriv = trimmed(runCommand("command -v setpriv"));
    if (setpriv.empty()) {
        ADD_FAILURE() << "no setpriv (util-linux) to give up the superuser's file powers";
        return {};
    }
    // Powers taken out of the bounding set cannot come back when setpriv executes the program,
    // even for the superuser. The "--" ends setpriv's own options, so the program's arguments are
    // not read as such.
    return {setpriv, "--bounding-set=-dac_override,-dac_read_search", "--"};
}

std::string visibleWindowTitled(const std::string& title)
{
    // The anchors keep out windows whose title merely contains this one; of several matches the
    // first is taken.
    return trimmed(runCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1"));
}

DrivenProgram::DrivenProgram(const ProgramSetup& setup)
    : probeFile(directory.path() + "/frame-probe.txt")
{
    const fs::path prefix = fs::path(directory.path()) / "prefix";
    const fs::path data = setup.installed ? prefix / "share" / "penumbrix" / "data" : fs::path(directory.path()) / "data";
    // The working folder's data is named relative to it, the installed data by its full path.
    sceneFolder = setup.installed ? data.string() : "data";
    fs::path shipped = fs::path(sourceDirectory()) / "data";
    fs::create_directories(data);
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
        // The "data/" prefix is used for installed data as well, so `missing` is written the same
        // way for both layouts.
        std::string name = "data/" + entry.path().filename().string();
        if (std::find(setup.missing.begin(), setup.missing.end(), name) != setup.missing.end())
            continue;
        // Leaves the place free for the test's own settings. With the link there, opening init.txt
        // for writing would follow it and overwrite the shipped file.
        if (name == "data/init.txt" && !setup.settings.empty())
            continue;
        fs::create_symlink(entry.path(), data / entry.path().filename());
    }
    if (!setup.settings.empty()) {
        std::FILE* settings = std::fopen((data / "init.txt").c_str(), "wb");
        if (settings) {
            std::fwrite(setup.settings.data(), 1, setup.settings.size(), settings);
            std::fclose(settings);
        }
    }
    // Removes the links, not the shipped files they point to. The setup's extra files are written
    // later and so are not lost here.
    if (!setup.dataFolder && !setup.installed)
        fs::remove_all(data);
    std::string program = setup.program.empty() ? PENUMBRIX_PROGRAM : setup.program;
    if (setup.installed) {
        // The program finds its installed data from the path it was started by,
        // so a hard link serves (a copy where the link cannot be made).
        fs::create_directories(prefix / "bin");
        const fs::path installed = prefix / "bin" / "penumbrix";
        std::error_code error;
        fs::create_hard_link(program, installed, error);
        if (error)
            fs::copy_file(program, installed);
        program = installed.string();
    }
    for (const auto& [path, bytes] : setup.files)
        directory.write(path, bytes);

    // A library already preloaded keeps its place in front of the probe, with a colon between
    // them.
    const char* preloaded = std::getenv("LD_PRELOAD");
    std::string preload = preloaded ? std::string(preloaded) + ":" : "";
    std::vector<std::string> environment = {"LD_PRELOAD=" + preload + PENUMBRIX_FRAME_PROBE_LIBRARY,
                                            "PENUMBRIX_FRAME_PROBE=" + probeFile};
    environment.insert(environment.end(), setup.environment.begin(), setup.environment.end());
    // A key held past the repeat delay would toggle again; how long a hold
    // takes depends on the frame rate, so the X server repeats nothing while
    // the program runs.
    runCommand("xset r off");
    std::vector<std::string> command = setup.launcher;
    command.push_back(program);
    command.insert(command.end(), setup.arguments.begin(), setup.arguments.end());
    child = std::make_unique<ChildProcess>(command, directory.path(), environment);
}

DrivenProgram::~DrivenProgram()
{
    // The program ends before key repeat returns, so a key still held cannot repeat into it.
    child->terminate();
    runCommand("xset r on");
}

bool DrivenProgram::waitForWindow(double seconds)
{
    std::string found;
    waitUntil(
        [&] {
            // Ids of earlier windows are passed over, so after a switch the old window, if still
            // visible, is not taken for the new one. The end of the program also stops the wait,
            // with `found` left empty.
            for (const std::string& id :
                 lines(runCommand("xdotool search --onlyvisible --name '^Penumbrix$' 2>/dev/null")))
                if (std::find(windowsSeen.begin(), windowsSeen.end(), id) == windowsSeen.end()) {
                    found = id;
                    return true;
                }
            return !child->running();
        },
        seconds, 0.05);
    if (found.empty())
        return false;
    windowId = found;
    windowsSeen.push_back(found);
    // The frame wait gets the full time again, so the call may take up to twice `seconds`.
    return waitFrames(1, seconds);
}

long DrivenProgram::frames() const
{
    // The file is read afresh at each call; while it is absent or holds no number yet, the count
    // is 0.
    long count = 0;
    if (FILE* file = std::fopen(probeFile.c_str(), "r")) {
        if (std::fscanf(file, "frames %ld", &count) != 1)
            count = 0;
        std::fclose(file);
    }
    return count;
}

long DrivenProgram::glErrors() const
{
    long count = 0, errors = 0;
    if (FILE* file = std::fopen(probeFile.c_str(), "r")) {
        // Both numbers must be there: a file without them gives -1, to tell an unreadable count
        // from no errors. With no file at all the result is 0.
        if (std::fscanf(file, "frames %ld errors %ld", &count, &errors) != 2)
            errors = -1;
        std::fclose(file);
    }
    return errors;
}

bool DrivenProgram::waitFrames(int count, double seconds)
{
    // Counts from the moment of the call: at 12 frames, a count of 3 waits for 15. The end of the
    // program stops the wait too, so the count is checked once more to tell the two apart.
    long target = frames() + count;
    return waitUntil([&] { return frames() >= target || !child->running(); }, seconds, 0.005) &&
           frames() >= target;
}

void DrivenProgram::keyDown(const std::string& key)
{
    // Bounded: xdotool waits for the focus forever when the window goes away meanwhile.
    runCommand("timeout 10 xdotool windowfocus --sync " + windowId + " keydown " + key);
}

void DrivenProgram::keyUp(const std::string& key)
{
    // Sets no focus, so the release goes wherever the focus is by then.
    runCommand("timeout 10 xdotool keyup " + key);
}

void DrivenProgram::press(const std::string& key)
{
    // Bounded: xdotool waits for the focus forever when the window goes away meanwhile.
    runCommand("timeout 10 xdotool windowfocus --sync " + windowId + " key " + key);
    // One frame may already be under way when the key arrives; the next one
    // reads it, and one more makes sure.
    waitFrames(3);
}

bool DrivenProgram::tapBetweenFrames(const std::string& key)
{
    return betweenFrames("key " + key);
}

bool DrivenProgram::betweenFrames(const std::string& actions)
{
    const pid_t pid = child->pid();
    // Stopped, as /proc tells: "State:\tT (stopped)".
    auto stopped = [pid] {
        return runCommand("awk '/^State:/ {print $2}' /proc/" + std::to_string(pid) + "/status 2>/dev/null")
                   .rfind('T', 0) == 0;
    };
    // The signal is only sent when kill returns, so the state is polled until the stop has
    // happened. On failure SIGCONT follows, so that the program is not left standing.
    if (kill(pid, SIGSTOP) != 0 || !waitUntil(stopped, 30, 0.005)) {
        ADD_FAILURE() << "the program could not be stopped for xdotool's " << actions;
        kill(pid, SIGCONT);
        return false;
    }
    runCommand("timeout 10 xdotool windowfocus --sync " + windowId + " " + actions);
    // Must come before the wait, as a stopped program presents no frames.
    kill(pid, SIGCONT);
    waitFrames(3);
    return true;
}

Picture DrivenProgram::screenshot(bool betweenFrames)
{
    char name[32];
    // Follows the program's own numbering, which starts at screen000.bmp in a fresh folder.
    std::snprintf(name, sizeof name, "screen%03d.bmp", nextScreenshot);
    std::string path = directory.path() + "/" + name;
    if (betweenFrames)
        tapBetweenFrames("F12");
    else
        press("F12");
    // The file is written whole inside the frame that saw the key.
    if (!waitUntil([&] { return fs::exists(path); }, 30)) {
        ADD_FAILURE() << "F12 wrote no " << name << " within 30 s";
        return {};
    }
    // Moves on only when the file came; after a failure the next call looks for the same name.
    ++nextScreenshot;
    Picture picture = readPicture(path);
    if (picture.empty())
        ADD_FAILURE() << name << " is not a 24-bit BMP file";
    return picture;
}

Picture DrivenProgram::grab()
{
    waitFrames(2);
    // A depth of 8 gives the maximum of 255, the only one parsePpm accepts.
    Picture picture = parsePpm(runCommand("import -window " + windowId + " -depth 8 ppm:- 2>/dev/null"));
    if (picture.empty())
        ADD_FAILURE() << "no grab of window " << windowId;
    return picture;
}

bool DrivenProgram::answerBox(const std::string& caption, const std::string& key, double seconds)
{
    // Message boxes are windows of their own that `xdotool search` does not find; xwininfo lists them.
    std::string id;
    waitUntil(
        [&] {
            // The quotes are part of the search, so "Chyba" does not match a longer caption that
            // begins with it.
            id = trimmed(runCommand("xwininfo -root -tree | grep -F '\"" + caption + "\"' | awk '{print $1}' | head -1"));
            return (!id.empty() && runCommand("xwininfo -id " + id).find("IsViewable") != std::string::npos) ||
                   !child->running();
        },
        seconds, 0.05);
    if (id.empty() || !child->running())
        return false;
    // Taken before the key is sent: measured afterwards, it might already include the next box's
    // line, and the growth would go unseen.
    std::size_t written = child->errorOutput().size();
    runCommand("timeout 10 xdotool windowfocus --sync " + id + " key --delay 100 " + key);
    // Answered once the box has gone or the program has gone on: each box
    // writes its line before it shows. A box is a new X client, which may get
    // the id of the one before, so the id alone does not tell them apart.
    return waitUntil(
        [&] {
            std::string info = runCommand("xwininfo -id " + id + " 2>/dev/null");
            return info.find("IsViewable") == std::string::npos ||
                   info.find("\"" + caption + "\"") == std::string::npos ||
                   child->errorOutput().size() > written || !child->running();
        },
        seconds, 0.05);
}

bool DrivenProgram::quit()
{
    runCommand("timeout 10 xdotool windowfocus --sync " + windowId + " key Escape");
    return child->waitForExit(60);
}

std::pair<int, int> DrivenProgram::pointer() const
{
    // "X=880\nY=660\nSCREEN=0\nWINDOW=...".
    std::istringstream shell(runCommand("xdotool getmouselocation --shell 2>/dev/null"));
    // Stays at -1, -1 when xdotool prints no position.
    int x = -1, y = -1;
    for (std::string line; std::getline(shell, line);) {
        if (line.rfind("X=", 0) == 0)
            x = std::atoi(line.c_str() + 2);
        if (line.rfind("Y=", 0) == 0)
            y = std::atoi(line.c_str() + 2);
    }
    return {x, y};
}
