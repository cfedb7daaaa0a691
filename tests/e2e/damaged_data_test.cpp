// The built program with the shipped data/ in which one file at a time is
// damaged: each model emptied, filled with random bytes, cut in half, given
// counts far beyond its data, and given a face that names a vertex past the
// last; the font and each texture emptied, cut in half, and replaced by a file
// of another format. The damaged copies are made here from the shipped files.
//
// A run that cannot build its scene shows the loader's own boxes, then
// "Chyba pri vytvarani sceny.", and ends with exit code 1; a file that still
// decodes leaves the program running normally. A texture or font image that
// is there but refused has the reason on standard error before its box. A
// JPEG file that the library cannot decode is refused like any other
// texture, after the library's own line. In every case the standard error
// stream holds exactly those lines (each box is written there as
// "caption: text"), so a sanitizer report fails the case.
//
// Each run has an X server of its own, so that its boxes are the only ones on
// that screen; a few runs go at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/private_display.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- files

std::string shippedFile(const std::string& name)
{
    return fileBytes(fs::path(sourceDirectory()) / "data" / name);
}

std::uint32_t le16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

void putLe16(std::string& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

// The 3DS chunks that the tests look into: the start of each mesh list's data
// (vertex, face and texture-coordinate lists), and each material's texture
// file name. `visit` gets the chunk's identifier and the offset of its data.
void walkChunks(const std::string& file, std::size_t begin, std::size_t end,
                const std::function<void(std::uint32_t, std::size_t, std::size_t)>& visit)
{
    std::size_t at = begin;
    while (at + 6 <= end) {
        const std::uint32_t id = le16(file, at);
        const std::uint32_t length = le32(file, at + 2);
        if (length < 6 || length > end - at)
            return;
        const std::size_t data = at + 6;
        switch (id) {
        case 0x4D4D:  // primary
        case 0x3D3D:  // editor
        case 0x4100:  // triangle mesh
        case 0xAFFF:  // material
        case 0xA200:  // texture map
            walkChunks(file, data, at + length, visit);
            break;
        case 0x4000: {  // named object: its name, then its chunks
            const std::size_t name = file.find('\0', data);
            if (name < at + length)
                walkChunks(file, name + 1, at + length, visit);
            break;
        }
        default:
            visit(id, data, at + length);
        }
        at += length;
    }
}

void walkChunks(const std::string& file, const std::function<void(std::uint32_t, std::size_t, std::size_t)>& visit)
{
    walkChunks(file, 0, file.size(), visit);
}

// The texture file names of the model's materials, in file order.
std::vector<std::string> textureNames(const std::string& model)
{
    std::vector<std::string> names;
    walkChunks(model, [&](std::uint32_t id, std::size_t data, std::size_t end) {
        if (id == 0xA300)
            names.push_back(std::string(model.c_str() + data, strnlen(model.c_str() + data, end - data)));
    });
    return names;
}

// ---------------------------------------------------------------- damage

std::string emptied(const std::string&)
{
    return {};
}

std::string halved(const std::string& file)
{
    return file.substr(0, file.size() / 2);
}

// A TGA header of 5000 x 5000 pixels at 24 bits and no pixels: the reader
// makes the picture (75 MB, the missing pixels zero), but stretching its
// sides to powers of two would need more than the readers' limit.
std::string tooLargeToFit(const std::string&)
{
    std::string header(18, '\0');
    header[2] = 2;
    header[12] = header[14] = static_cast<char>(5000 & 0xFF);
    header[13] = header[15] = static_cast<char>(5000 >> 8);
    header[16] = 24;
    return header;
}

// As many bytes as the file has, none of them a 3DS start.
std::string randomBytes(const std::string& file)
{
    std::mt19937 generator(26);
    std::string bytes(file.size(), '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    if (bytes.size() >= 2 && le16(bytes, 0) == 0x4D4D)
        bytes[0] = 0;
    return bytes;
}

// Every vertex, face and texture-coordinate list claims 65535 entries.
std::string hugeCounts(const std::string& file)
{
    std::string bytes = file;
    int lists = 0;
    walkChunks(file, [&](std::uint32_t id, std::size_t data, std::size_t) {
        if (id == 0x4110 || id == 0x4120 || id == 0x4140) {
            putLe16(bytes, data, 0xFFFF);
            ++lists;
        }
    });
    EXPECT_GT(lists, 0);
    return bytes;
}

// The last face of every face list names, as its third corner, the first
// vertex past the end of its object's vertex list.
std::string facePastVertices(const std::string& file)
{
    std::string bytes = file;
    std::uint32_t vertices = 0;
    int lists = 0;
    walkChunks(file, [&](std::uint32_t id, std::size_t data, std::size_t) {
        if (id == 0x4110)
            vertices = le16(file, data);
        if (id == 0x4120 && le16(file, data) > 0) {
            const std::size_t last = data + 2 + 8 * (le16(file, data) - 1);
            putLe16(bytes, last + 4, vertices);
            ++lists;
        }
    });
    EXPECT_GT(lists, 0);
    return bytes;
}

// ---------------------------------------------------------------- the runs

enum class Ending {
    SceneFails,  // the loader's boxes, then "Chyba pri vytvarani sceny.", exit code 1
    Runs,        // frames drawn; Esc ends it with exit code 0
};

struct DamagedCase {
    std::string file;  // below data/
    std::string damage;
    std::function<std::string(const std::string&)> make;
    Ending ending;
    std::string errorOutput;  // the whole standard error stream expected
    bool folder = false;      // a folder of that name takes the file's place
};

const char* const MESSAGE_CAPTIONS[] = {"Error: ", "Warning: ", "ERROR: ", "Chyba: ", "Nenájdený súbor: "};

int boxLines(const std::string& errorOutput)
{
    int count = 0;
    std::istringstream lines(errorOutput);
    for (std::string line; std::getline(lines, line);)
        for (const char* caption : MESSAGE_CAPTIONS)
            count += line.rfind(caption, 0) == 0;
    return count;
}

std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

// One run of the program on the damaged data, stepped by the test's loop.
class DamagedRun {
public:
    DamagedRun(const DamagedCase& damaged, const std::string& folder, const PrivateDisplay& display)
        : damaged(damaged), folder(folder), display(display.name)
    {
        fs::create_directories(folder);
        fs::copy(fs::path(sourceDirectory()) / "data", fs::path(folder) / "data", fs::copy_options::recursive);
        const fs::path target = fs::path(folder) / "data" / damaged.file;
        const std::string bytes = damaged.make(fileBytes(target));
        if (damaged.folder) {
            fs::remove(target);
            fs::create_directory(target);
        } else {
            std::ofstream(target, std::ios::binary | std::ios::trunc)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        probeFile = folder + "/gl-probe.txt";

        // The child takes the test's environment as it is at its start.
        const char* previous = std::getenv("DISPLAY");
        const std::string kept = previous ? previous : "";
        setenv("DISPLAY", this->display.c_str(), 1);
        const char* preloaded = std::getenv("LD_PRELOAD");
        std::string preload = preloaded ? std::string(preloaded) + ":" : "";
        process = std::make_unique<ChildProcess>(
            std::vector<std::string>{PENUMBRIX_PROGRAM}, folder,
            std::vector<std::string>{"LD_PRELOAD=" + preload + PENUMBRIX_GL_PROBE_LIBRARY,
                                     "PENUMBRIX_GL_PROBE=" + probeFile});
        if (previous)
            setenv("DISPLAY", kept.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

    // One look at the run; answers a box or ends a running program. False once it has ended.
    bool step()
    {
        if (!process->running())
            return false;
        // One tap of Esc once the scene is drawn; a tap counts even when it
        // comes and goes during a slow frame.
        if (damaged.ending == Ending::Runs && fs::exists(probeFile)) {
            if (escapes > 0)
                return true;
            const std::string id =
                trimmed(x("xdotool search --onlyvisible --name '^Penumbrix$' 2>/dev/null | head -1"));
            if (!id.empty()) {
                x("timeout 10 xdotool windowfocus --sync " + id + " key Escape");
                ++escapes;
            }
            return true;
        }
        // A scene that should have failed drew a frame: the case has failed already.
        if (damaged.ending != Ending::Runs && fs::exists(probeFile)) {
            drewFrame = true;
            process->terminate();
            return false;
        }
        // Each box writes its line before it shows; one key for each.
        if (answered < boxLines(process->errorOutput())) {
            const std::string box = shownBox();
            if (!box.empty()) {
                x("timeout 10 xdotool windowfocus --sync " + box + " key Return");
                ++answered;
            }
        }
        return true;
    }

    const DamagedCase& damaged;
    const std::string folder;
    std::unique_ptr<ChildProcess> process;
    int escapes = 0;  // Esc taps sent once the program drew its first frame
    bool drewFrame = false;
    int answered = 0;

private:
    std::string x(const std::string& command) const { return runCommand("DISPLAY=" + display + " " + command); }

    // The viewable top-level window other than the program's own: on a
    // screen of its own, that is the program's message box.
    std::string shownBox() const
    {
        std::istringstream windows(x("xwininfo -root -children 2>/dev/null"));
        for (std::string line; std::getline(windows, line);) {
            std::istringstream fields(line);
            std::string id;
            fields >> id;
            if (id.rfind("0x", 0) != 0 || line.find("\"Penumbrix\"") != std::string::npos)
                continue;
            if (x("xwininfo -id " + id + " 2>/dev/null").find("IsViewable") != std::string::npos)
                return id;
        }
        return {};
    }

    std::string display;
    std::string probeFile;
};

// ---------------------------------------------------------------- the table

// The models in the order the scene makes them.
const char* const MODELS[] = {"26_okolie.3ds", "26_fontana.3ds", "26_stlpy.3ds", "26_stred.3ds",
                              "26_vrch.3ds",   "3anuloid.3ds",   "kocka.3ds"};

const std::string SCENE_FAILED = "ERROR: Chyba pri vytvarani sceny.\n";

bool sameIgnoringCase(std::string a, std::string b)
{
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(b.begin(), b.end(), b.begin(), [](unsigned char c) { return std::tolower(c); });
    return a == b;
}

// How many materials of the scene's models use the texture: each loads it and
// shows its own box when it cannot.
int materialsUsing(const std::string& texture)
{
    int count = 0;
    for (const char* model : MODELS)
        for (const std::string& name : textureNames(shippedFile(model)))
            count += sameIgnoringCase(name, texture);
    return count;
}

// The reason line of a refused image: "data/paving.bmp: refused: ...".
std::string refused(const std::string& image, const std::string& reason)
{
    return "data/" + image + ": refused: " + reason + "\n";
}

// Why a shipped BMP file cut in half is refused: its pixel rows, as its
// header gives them, are longer than what is left after its palette or
// headers.
std::string halvedBmpReason(const std::string& image)
{
    const std::string file = shippedFile(image);
    const std::uint32_t offBits = le32(file, 10), width = le32(file, 18), height = le32(file, 22);
    const std::uint32_t depth = le16(file, 28);
    const std::uint64_t rows = (static_cast<std::uint64_t>(width) * depth + 31) / 32 * 4 * height;
    return "the reader rejects it: the pixel rows end early: they need " + std::to_string(rows) +
           " bytes and the file holds " + std::to_string(file.size() / 2 - offBits) + " after its " +
           (depth <= 8 ? "palette" : "headers");
}

std::string repeated(const std::string& line, int times)
{
    std::string lines;
    for (int k = 0; k < times; ++k)
        lines += line;
    return lines;
}

std::vector<DamagedCase> damagedCases()
{
    std::vector<DamagedCase> cases;
    for (const std::string model : MODELS) {
        const std::string primary = "Error: Unable to load PRIMARY chuck from file: data/" + model + "!\n";
        const std::string damaged = "Error: The file is damaged: data/" + model + "!\n";
        cases.push_back({model, "empty", emptied, Ending::SceneFails, primary + SCENE_FAILED});
        cases.push_back({model, "random bytes", randomBytes, Ending::SceneFails, primary + SCENE_FAILED});
        cases.push_back({model, "truncated", halved, Ending::SceneFails, damaged + SCENE_FAILED});
        cases.push_back({model, "huge counts", hugeCounts, Ending::SceneFails, damaged + SCENE_FAILED});
        cases.push_back({model, "face past the vertices", facePastVertices, Ending::SceneFails, damaged + SCENE_FAILED});
    }

    // Another format: a BMP file gets a JPEG's bytes, a TGA file and a JPEG file a BMP's.
    const auto jpegBytes = [](const std::string&) { return shippedFile("marble.jpg"); };
    const auto bmpBytes = [](const std::string&) { return shippedFile("paving.bmp"); };
    const auto tgaBytes = [](const std::string&) { return shippedFile("stone.tga"); };

    const std::string fontBox = "Nenájdený súbor: data/font.bmp\n";
    const std::string empty = "the reader rejects it: an empty file";
    cases.push_back({"font.bmp", "empty", emptied, Ending::SceneFails, refused("font.bmp", empty) + fontBox + SCENE_FAILED});
    cases.push_back({"font.bmp", "truncated", halved, Ending::SceneFails,
                     refused("font.bmp", halvedBmpReason("font.bmp")) + fontBox + SCENE_FAILED});
    cases.push_back({"font.bmp", "a TGA file", tgaBytes, Ending::SceneFails,
                     refused("font.bmp", "the reader rejects it: not a BMP file: it does not start with \"BM\"") +
                         fontBox + SCENE_FAILED});

    // Each material that uses the texture has the reason, then the box.
    const auto boxes = [](const std::string& texture, const std::string& reason) {
        return repeated(refused(texture, reason) + "Nenájdený súbor: data/" + texture + "\n", materialsUsing(texture)) +
               SCENE_FAILED;
    };
    for (const std::string texture : {"paving.bmp", "plaster.bmp"}) {
        cases.push_back({texture, "empty", emptied, Ending::SceneFails, boxes(texture, empty)});
        cases.push_back({texture, "truncated", halved, Ending::SceneFails, boxes(texture, halvedBmpReason(texture))});
        cases.push_back({texture, "a JPEG file", jpegBytes, Ending::SceneFails,
                         boxes(texture, "the reader rejects it: not a BMP file: it holds a JPEG image")});
    }
    // A TGA file cut short still gives an image of its full size.
    for (const std::string texture : {"stone.tga", "water.tga", "wood.tga"}) {
        cases.push_back({texture, "empty", emptied, Ending::SceneFails, boxes(texture, empty)});
        cases.push_back({texture, "truncated", halved, Ending::Runs, ""});
        cases.push_back({texture, "a BMP file", bmpBytes, Ending::SceneFails,
                         boxes(texture, "the reader rejects it: not a TGA file: it holds a BMP image")});
        cases.push_back({texture, "too large to fit", tooLargeToFit, Ending::SceneFails,
                         boxes(texture, "too large to fit: 5000 x 5000 stretched to 8192 x 8192 needs more than the "
                                        "256 MiB the program allows")});
    }
    // Each material that uses a JPEG file the library cannot decode has the
    // library's line, the reason with the library's words and then the box;
    // a stream cut short is only warned about, once per decoding.
    const int marbles = materialsUsing("marble.jpg");
    const std::string marbleBox = "Nenájdený súbor: data/marble.jpg\n";
    cases.push_back({"marble.jpg", "empty", emptied, Ending::SceneFails,
                     repeated("Empty input file\n" +
                                  refused("marble.jpg", "the reader rejects it: libjpeg cannot decode it: Empty input file") +
                                  marbleBox,
                              marbles) +
                         SCENE_FAILED});
    cases.push_back({"marble.jpg", "truncated", halved, Ending::Runs,
                     repeated("Premature end of JPEG file\n", marbles)});
    cases.push_back({"marble.jpg", "a BMP file", bmpBytes, Ending::SceneFails,
                     repeated("Not a JPEG file: starts with 0x42 0x4d\n" +
                                  refused("marble.jpg", "the reader rejects it: not a JPEG file: it holds a BMP image "
                                                        "(libjpeg: Not a JPEG file: starts with 0x42 0x4d)") +
                                  marbleBox,
                              marbles) +
                         SCENE_FAILED});
    // A folder in a texture's place: the system's reason.
    cases.push_back({"plaster.bmp", "a folder", emptied, Ending::SceneFails, boxes("plaster.bmp", "is a directory"), true});
    return cases;
}

std::string describe(const DamagedCase& damaged)
{
    return "data/" + damaged.file + ", " + damaged.damage;
}

}  // namespace

TEST(DamagedData, EachDamagedFileEndsTheProgramWithItsMessageOrLeavesItRunning)
{
    const std::vector<DamagedCase> cases = damagedCases();
    for (const char* model : MODELS)
        ASSERT_FALSE(shippedFile(model).empty()) << "the shipped data/ is at " << sourceDirectory();
    ASSERT_GT(materialsUsing("stone.tga"), 0) << "the texture names are read from the models";

    constexpr int AT_ONCE = 4;
    std::vector<std::unique_ptr<PrivateDisplay>> displays;
    for (int k = 0; k < AT_ONCE; ++k) {
        displays.push_back(std::make_unique<PrivateDisplay>());
        ASSERT_FALSE(displays.back()->name.empty()) << "an X server of its own";
    }

    ScratchDirectory directory;
    std::vector<std::unique_ptr<DamagedRun>> running(AT_ONCE);
    std::size_t next = 0;
    int finished = 0;
    // A run that has not ended after this long is stuck (a box left unanswered, a loop).
    constexpr double STUCK_SECONDS = 120;
    std::vector<std::chrono::steady_clock::time_point> started(AT_ONCE);

    const auto judge = [](DamagedRun& run) {
        const DamagedCase& damaged = run.damaged;
        const int expectedCode = damaged.ending == Ending::Runs ? 0 : 1;
        EXPECT_EQ(run.process->exitCode(), expectedCode) << describe(damaged);
        EXPECT_EQ(run.process->errorOutput(), damaged.errorOutput) << describe(damaged);
        if (damaged.ending == Ending::Runs) {
            EXPECT_GT(run.escapes, 0) << describe(damaged) << ": the program drew its scene";
        } else {
            EXPECT_FALSE(run.drewFrame) << describe(damaged) << ": the scene was made and drawn";
        }
    };

    while (finished < static_cast<int>(cases.size())) {
        for (int slot = 0; slot < AT_ONCE; ++slot) {
            if (!running[slot] && next < cases.size()) {
                running[slot] = std::make_unique<DamagedRun>(cases[next], directory.path() + "/case-" +
                                                                              std::to_string(next),
                                                             *displays[slot]);
                started[slot] = std::chrono::steady_clock::now();
                ++next;
            }
            if (!running[slot])
                continue;
            bool ended = !running[slot]->step();
            if (!ended && std::chrono::steady_clock::now() - started[slot] > std::chrono::duration<double>(STUCK_SECONDS)) {
                ADD_FAILURE() << describe(running[slot]->damaged) << ": the program neither ended nor went on; "
                              << running[slot]->process->errorOutput();
                running[slot]->process->terminate();
                ended = true;
            }
            if (ended) {
                judge(*running[slot]);
                const std::string folder = running[slot]->folder;
                running[slot].reset();
                fs::remove_all(folder);
                ++finished;
            }
        }
        usleep(50000);
    }
}
