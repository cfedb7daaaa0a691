#include "state/data_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/program_folder.h"
#include "state/scene_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* WORKING_DATA = "data";

std::string chosen = WORKING_DATA;

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// The first file of the scene that the folder has no entry of; null when it
// has them all. An entry counts whatever it is (also a link to nowhere or a
// folder), so that the loaders, not the lookup, tell what is wrong with it.
const char* firstMissingSceneFile(const fs::path& folder)
{
    for (const char* name : SCENE_FILES) {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(folder / name, error)))
            return name;
    }
    return nullptr;
}

}  // namespace

DataFolderChoice findDataFolder()
{
    DataFolderChoice choice;
    if (isFolder(WORKING_DATA)) {
        const char* missing = firstMissingSceneFile(WORKING_DATA);
        if (!missing) {
            choice.folder = WORKING_DATA;
            return choice;
        }
        choice.passedOver = std::string("data/ in the working folder has no ") + missing;
    }
    const std::string program = programFolder();
    if (!program.empty()) {
        const fs::path installed = (fs::path(program) / PENUMBRIX_INSTALLED_DATA).lexically_normal();
        if (isFolder(installed)) {
            choice.folder = installed.string();
            return choice;
        }
    }
    if (isFolder(PENUMBRIX_BUILT_DATA)) {
        choice.folder = PENUMBRIX_BUILT_DATA;
        return choice;
    }
    // Nowhere else: the working folder's data/, whatever it holds.
    choice.folder = WORKING_DATA;
    choice.passedOver.clear();
    return choice;
}

void chooseDataFolder()
{
    const DataFolderChoice choice = findDataFolder();
    chosen = choice.folder;
    if (chosen == WORKING_DATA)
        return;
    if (choice.passedOver.empty())
        std::fprintf(stderr, "penumbrix: data folder: %s\n", chosen.c_str());
    else
        std::fprintf(stderr, "penumbrix: data folder: %s (%s)\n", chosen.c_str(), choice.passedOver.c_str());
    std::fflush(stderr);
}

const std::string& dataFolder()
{
    return chosen;
}

std::string dataFile(const char* name)
{
    std::string path = chosen;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + name;
}
