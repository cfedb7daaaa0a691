// The data folder's lookup as a program meets it whose source tree has gone
// (a copy of the program moved to another machine, a build folder kept
// after the sources were removed) and that is not installed: this test
// program is built with a source-tree folder and an installed folder that do
// not exist. Nothing then holds the scene, and the program takes the working
// folder's data/ all the same, so that its messages name the files missing
// there; it takes that folder, so it passes nothing over, and neither
// --help nor the start says it did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "state/data_folder.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// What `penumbrix --help` prints, and its exit code.
std::string help(int& code)
{
    char program[] = "penumbrix";
    char option[] = "--help";
    char* argv[] = {program, option, nullptr};
    testing::internal::CaptureStdout();
    std::optional<ViewPose> pose;
    code = answerArguments(2, argv, pose).value_or(-1);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(DataFolderFallback, TheBuildLooksInFoldersThatDoNotExist)
{
    EXPECT_FALSE(fs::exists(PENUMBRIX_BUILT_DATA)) << PENUMBRIX_BUILT_DATA;
}

TEST(DataFolderFallback, WithNoFolderOfTheSceneTheWorkingFoldersDataIsTakenAndNothingIsPassedOver)
{
    const struct {
        const char* what;
        std::vector<std::string> files;  // of the working folder
    } cases[] = {
        {"no data/", {}},
        {"an empty data/", {"data/"}},
        {"a data/ of something else", {"data/init.txt", "data/notes.txt"}},
        {"the scene without its font", {"data/26_okolie.3ds", "data/26_fontana.3ds", "data/26_stlpy.3ds"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory directory;
        for (const std::string& file : c.files) {
            if (file.back() == '/')
                fs::create_directory(fs::path(directory.path()) / file);
            else
                directory.write(file, "width=640\n");
        }

        const DataFolderChoice choice = findDataFolder();
        EXPECT_EQ(choice.folder, "data");
        EXPECT_EQ(choice.passedOver, "");

        int code = -1;
        const std::string text = help(code);
        EXPECT_EQ(code, 0);
        EXPECT_NE(text.find(" Started here it takes data.\n"), std::string::npos) << text;

        testing::internal::CaptureStderr();
        chooseDataFolder();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the working folder's data/ is not told";
        EXPECT_EQ(dataFolder(), "data");
    }
}
