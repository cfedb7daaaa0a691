// Which data folder the program takes, looked up in scratch working folders:
// the working folder's data/ only when it holds the scene, else the next
// place, here the source tree's data/ (the test programs have no installed
// data beside them). The program itself, installed and built, is in
// tests/e2e/data_folder_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "state/data_folder.h"
#include "state/scene_files.h"
#include "tests/support/file_permissions.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

const std::string SOURCE_DATA = sourceDirectory() + "/data";

// A data/ with an entry for each scene file but `left` (nullptr: none left out).
void writeSceneNames(const ScratchDirectory& directory, const char* left = nullptr)
{
    for (const char* name : SCENE_FILES)
        if (!left || std::string(name) != left)
            directory.write(std::string("data/") + name, "");
}

}  // namespace

TEST(DataFolderLookup, TheWorkingFoldersDataIsTakenWhenItHoldsTheScene)
{
    ScratchDirectory directory;
    writeSceneNames(directory);
    const DataFolderChoice choice = findDataFolder();
    EXPECT_EQ(choice.folder, "data");
    EXPECT_EQ(choice.passedOver, "");
}

TEST(DataFolderLookup, ADataFolderWithoutAnyOneOfTheScenesFilesIsPassedOver)
{
    for (const char* left : SCENE_FILES) {
        SCOPED_TRACE(left);
        ScratchDirectory directory;
        writeSceneNames(directory, left);
        // Textures and settings are the scene's too, but the models name their
        // textures themselves, and the settings file may be missing.
        const DataFolderChoice choice = findDataFolder();
        EXPECT_EQ(choice.folder, SOURCE_DATA);
        EXPECT_EQ(choice.passedOver, std::string("data/ in the working folder has no ") + left);
    }
}

TEST(DataFolderLookup, AnUnrelatedOrEmptyDataFolderIsPassedOverAndNoneIsNotMentioned)
{
    struct Case {
        const char* what;
        std::vector<std::string> files;  // empty: no data/ at all
        bool folder;
        const char* passedOver;
    };
    const Case cases[] = {
        {"no data/", {}, false, ""},
        {"an empty data/", {}, true, "data/ in the working folder has no font.bmp"},
        {"a data/ of something else", {"data/init.txt", "data/notes.txt", "data/photo.jpg"}, true,
         "data/ in the working folder has no font.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory directory;
        if (c.folder)
            fs::create_directory(fs::path(directory.path()) / "data");
        for (const std::string& file : c.files)
            directory.write(file, "width=640\n");
        const DataFolderChoice choice = findDataFolder();
        EXPECT_EQ(choice.folder, SOURCE_DATA);
        EXPECT_EQ(choice.passedOver, c.passedOver);
    }
}

// A data/ that the program may not look into holds the scene, but the
// program cannot know it: it is passed over with the system's reason, not
// for a file it seems to lack. One that it may search but not list is the
// scene's, since the files are found by their names.
TEST(DataFolderLookup, ADataFolderThatCannotBeLookedIntoIsPassedOverWithTheSystemsReason)
{
    const struct {
        const char* what;
        fs::perms mode;
        const char* folder;
        std::string passedOver;
    } cases[] = {
        {"no permission at all", fs::perms::none, SOURCE_DATA.c_str(),
         "data/ in the working folder cannot be read: permission denied"},
        {"read but no search", fs::perms::owner_read | fs::perms::owner_write, SOURCE_DATA.c_str(),
         "data/ in the working folder cannot be read: permission denied"},
        {"search but no read", fs::perms::owner_exec, "data", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory directory;
        writeSceneNames(directory);
        const fs::path data = fs::path(directory.path()) / "data";
        fs::permissions(data, c.mode);
        DataFolderChoice choice;
        {
            FilePermissionsHold permissions;
            ASSERT_TRUE(permissions.holding());
            choice = findDataFolder();
        }
        fs::permissions(data, fs::perms::owner_all);
        EXPECT_EQ(choice.folder, c.folder);
        EXPECT_EQ(choice.passedOver, c.passedOver);
    }
}

// An entry that is no readable file still counts, so that the loaders tell
// the user what is wrong with the file instead of the program quietly taking
// another folder.
TEST(DataFolderLookup, AnEntryOfTheSceneCountsWhateverItIs)
{
    ScratchDirectory directory;
    writeSceneNames(directory, KOCKA_FILE);
    fs::create_symlink("nowhere.3ds", fs::path(directory.path()) / "data" / KOCKA_FILE);
    fs::remove(fs::path(directory.path()) / "data" / VRCH_FILE);
    fs::create_directory(fs::path(directory.path()) / "data" / VRCH_FILE);
    EXPECT_EQ(findDataFolder().folder, "data");
}

TEST(DataFolderLookup, UntilTheProgramChoosesItsFilesAreThoseOfTheWorkingFoldersData)
{
    // The scene's tests rely on it: they build scenes from data/ folders that lack files.
    ScratchDirectory directory;
    EXPECT_EQ(dataFolder(), "data");
    EXPECT_EQ(dataFile("font.bmp"), "data/font.bmp");
}
