// Where the program finds its data, as a user meets it: the real program on
// the X server, judged by its window, its F12 screenshots, its messages and
// its exit code. The working folder's data/ counts only when it holds the
// scene; otherwise the built program takes the data/ of its source tree, and
// an installed copy (`cmake --install --prefix`) the data installed with it,
// and each says on standard error which folder it took. Screenshots go to
// the folder the program was started in, wherever its data came from.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/program_driver.h"

namespace fs = std::filesystem;

namespace {

const std::string SOURCE_DATA = sourceDirectory() + "/data";

// The window, the textured scene in the F12 screenshot at that size, and
// Esc: exit code 0 with exactly `errors` on standard error (no box, no
// sanitizer report).
void expectSceneInAWindowOf(DrivenProgram& program, int width, int height, const std::string& errors)
{
    ASSERT_TRUE(program.waitForWindow()) << program.process().errorOutput();
    EXPECT_EQ(windowSizeOf(program.window()), std::make_pair(width, height));
    const Picture picture = program.screenshot();
    ASSERT_FALSE(picture.empty()) << "screen000.bmp in the folder the program was started in";
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    EXPECT_GT(distinctColours(picture, whole(picture)), 2000) << "the textured scene";
    EXPECT_EQ(program.glErrors(), 0);
    ASSERT_TRUE(program.quit());
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(program.process().errorOutput(), errors);
}

// The settings of a data/ that is not the scene's: were they read, the window
// would have this size.
const char* const OTHER_SETTINGS = "width=640\nheight=400\nfullscreen=n\n";

}  // namespace

TEST(DataFolder, StartedFromAFolderWithoutDataTheBuiltProgramUsesTheDataOfItsSourceTree)
{
    ProgramSetup setup;
    setup.dataFolder = false;
    DrivenProgram program(setup);
    ASSERT_FALSE(program.folder().exists("data"));
    // The shipped settings: a window of 800 x 600.
    expectSceneInAWindowOf(program, 800, 600, "penumbrix: data folder: " + SOURCE_DATA + "\n");
}

struct NotTheScene {
    const char* name;
    std::vector<std::string> missing;                          // of the shipped data in data/
    std::vector<std::pair<std::string, std::string>> files;    // instead of it, when not empty
    const char* firstMissing;
};

void PrintTo(const NotTheScene& row, std::ostream* out)
{
    *out << row.name;
}

class DataFolderNotTheScene : public testing::TestWithParam<NotTheScene> {};

// A folder called data that happens to be in the working folder (a home or a
// project folder) is not taken for the program's: the scene's data is used,
// from the source tree, and standard error says so and why.
TEST_P(DataFolderNotTheScene, IsPassedOverForTheSourceTreesData)
{
    const NotTheScene& row = GetParam();
    ProgramSetup setup;
    setup.dataFolder = row.files.empty();
    setup.settings = OTHER_SETTINGS;
    setup.missing = row.missing;
    setup.files = row.files;
    DrivenProgram program(setup);
    ASSERT_TRUE(program.folder().exists("data"));
    expectSceneInAWindowOf(program, 800, 600,
                           "penumbrix: data folder: " + SOURCE_DATA + " (data/ in the working folder has no " +
                               row.firstMissing + ")\n");
}

INSTANTIATE_TEST_SUITE_P(
    DataFolder, DataFolderNotTheScene,
    testing::Values(NotTheScene{"unrelated", {}, {{"data/init.txt", OTHER_SETTINGS}, {"data/notes.txt", "notes\n"}},
                                "font.bmp"},
                    NotTheScene{"withoutTheFont", {"data/font.bmp"}, {}, "font.bmp"},
                    NotTheScene{"withoutAModel", {"data/3anuloid.3ds"}, {}, "3anuloid.3ds"}),
    [](const testing::TestParamInfo<NotTheScene>& info) { return std::string(info.param.name); });

// A data/ that the program may not look into may hold the scene, but the
// program cannot tell: it is passed over for the source tree's, for its real
// reason.
TEST(DataFolder, OneThatCannotBeLookedIntoIsPassedOverForTheSystemsReason)
{
    ProgramSetup setup;
    setup.settings = OTHER_SETTINGS;
    setup.launcher = {"/bin/sh", "-c", "chmod 0 data && exec \"$@\"", "sh"};
    for (const std::string& word : withFilePermissions())
        setup.launcher.push_back(word);
    DrivenProgram program(setup);
    expectSceneInAWindowOf(program, 800, 600,
                           "penumbrix: data folder: " + SOURCE_DATA +
                               " (data/ in the working folder cannot be read: permission denied)\n");
    fs::permissions(program.folder().path() + "/data", fs::perms::owner_all);
}

// The program installed with `cmake --install` into a prefix of the test's,
// whose settings give a window of 640 x 400.
class InstalledProgram : public testing::Test {
protected:
    void SetUp() override
    {
        int status = -1;
        const std::string log = runCommand(std::string(PENUMBRIX_CMAKE) + " --install '" + binaryDirectory() +
                                               "' --prefix '" + prefix.path() + "' 2>&1",
                                           &status);
        ASSERT_EQ(status, 0) << log;
        ASSERT_TRUE(fs::exists(program())) << log;
        for (const char* file : {"font.bmp", "init.txt", "26_okolie.3ds", "kocka.3ds", "marble.jpg", "stone.tga"})
            EXPECT_TRUE(fs::exists(data() / file)) << file;
        std::FILE* settings = std::fopen((data() / "init.txt").c_str(), "wb");
        ASSERT_NE(settings, nullptr);
        std::fputs(OTHER_SETTINGS, settings);
        std::fclose(settings);
    }

    fs::path program() const { return fs::path(prefix.path()) / "bin" / "penumbrix"; }
    fs::path data() const { return fs::path(prefix.path()) / "share" / "penumbrix" / "data"; }

    std::unique_ptr<DrivenProgram> start(ProgramSetup setup) const
    {
        setup.program = program().string();
        return std::make_unique<DrivenProgram>(setup);
    }

    ScratchDirectory prefix;
};

TEST_F(InstalledProgram, StartedFromAFolderWithoutDataItUsesItsInstalledData)
{
    ProgramSetup setup;
    setup.dataFolder = false;
    auto program = start(setup);
    // The installed settings, not the source tree's, decide the window's size.
    expectSceneInAWindowOf(*program, 640, 400, "penumbrix: data folder: " + data().string() + "\n");
    EXPECT_FALSE(fs::exists(data() / "screen000.bmp"));
}

TEST_F(InstalledProgram, StartedInAFolderWithAnUnrelatedDataFolderItUsesItsInstalledData)
{
    ProgramSetup setup;
    setup.dataFolder = false;
    setup.files = {{"data/init.txt", "width=720\nheight=480\nfullscreen=n\n"}, {"data/photo.jpg", "not a photo"}};
    auto program = start(setup);
    expectSceneInAWindowOf(*program, 640, 400,
                           "penumbrix: data folder: " + data().string() +
                               " (data/ in the working folder has no font.bmp)\n");
}

// The working folder's data/ comes first when it holds the scene, also for
// an installed program: a user's own scene in ./data is what they get.
TEST_F(InstalledProgram, StartedInAFolderWithItsOwnSceneItUsesThatFolder)
{
    ProgramSetup setup;
    setup.settings = "width=720\nheight=480\nfullscreen=n\n";
    auto program = start(setup);
    expectSceneInAWindowOf(*program, 720, 480, "");
}

// The inspector comes with the program, for those who make their own scene
// files: beside it in bin/, and it judges the installed data as the program
// loads it.
TEST_F(InstalledProgram, HasTheInspectorBesideIt)
{
    const fs::path inspector = fs::path(prefix.path()) / "bin" / "penumbrix-inspect";
    ASSERT_TRUE(fs::exists(inspector));
    int status = -1;
    const std::string json =
        runCommand("'" + inspector.string() + "' model '" + (data() / "kocka.3ds").string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << json;
    EXPECT_NE(json.find("\"loads\": true"), std::string::npos) << json;
    EXPECT_NE(json.find("\"verdict\": \"read\""), std::string::npos) << "its texture is found and read: " << json;
}

// What a desktop's menu finds: the entry (checked by desktop-file-validate)
// that starts the installed program by its path, and the generator's icon.
TEST_F(InstalledProgram, HasADesktopEntryAndAnIcon)
{
    const fs::path entry = fs::path(prefix.path()) / "share" / "applications" / "penumbrix.desktop";
    ASSERT_TRUE(fs::exists(entry));
    int status = -1;
    const std::string verdict = runCommand("desktop-file-validate '" + entry.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << verdict;
    EXPECT_EQ(verdict, "") << "no hints either";
    const std::string text = fileBytes(entry.string());
    EXPECT_NE(text.find("\nExec=\"" + program().string() + "\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=penumbrix\n"), std::string::npos) << text;

    const fs::path icon = fs::path(prefix.path()) / "share" / "icons" / "hicolor" / "64x64" / "apps" / "penumbrix.png";
    ASSERT_TRUE(fs::exists(icon));
    EXPECT_TRUE(fileBytes(icon.string()) == fileBytes(sourceDirectory() + "/desktop/penumbrix.png"));
}

// The settings file as other systems' editors write it: a byte-order mark
// before the first key. A height below one keeps its default.
TEST(DataFolder, TheSettingsFileMayStartWithAByteOrderMarkAndASizeBelowOneKeepsTheDefault)
{
    ProgramSetup setup;
    setup.settings = "\xEF\xBB\xBFwidth=640\nheight=-5\nfullscreen=n\n";
    DrivenProgram program(setup);
    expectSceneInAWindowOf(program, 640, 600, "");
}

// A settings file that cannot be read is taken as missing, with a line that
// says why: the program asks about fullscreen, and No gives a window of the
// default size, whatever the file says.
TEST(DataFolder, ASettingsFileThatCannotBeReadIsTakenAsMissingAndSaysWhy)
{
    ProgramSetup setup;
    setup.settings = OTHER_SETTINGS;  // a file of the scratch folder's own, not the shipped one
    setup.launcher = {"/bin/sh", "-c", "chmod 0 data/init.txt && exec \"$@\"", "sh"};
    for (const std::string& word : withFilePermissions())
        setup.launcher.push_back(word);
    DrivenProgram program(setup);
    ASSERT_TRUE(program.answerBox("Start FullScreen?", "Escape")) << program.process().errorOutput();
    expectSceneInAWindowOf(program, 800, 600,
                           "penumbrix: data/init.txt: cannot be read (permission denied); the program goes on as "
                           "without it, with the default settings and the question about fullscreen\n"
                           "Start FullScreen?: Would You Like To Run In Fullscreen Mode?\n");
}
