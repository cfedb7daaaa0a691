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

// The system's words for an error, starting in lower case as the rest of a line does.
std::string reasonOf(const std::error_code& error)
{
    std::string reason = error.message();
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

// Why the working folder's data/ is not the scene's: the first file of the
// scene that it has no entry of, or why its entries cannot be looked at
// (a folder without permission); "" when it has them all. An entry counts
// whatever it is (also a link to nowhere or a folder), so that the loaders,
// not the lookup, tell what is wrong with it.
std::string notTheScene(const fs::path& folder)
{
    for (const char* name : SCENE_FILES) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(folder / name, error);
        if (fs::exists(status))
            continue;
        if (status.type() != fs::file_type::not_found && error)
            return "data/ in the working folder cannot be read: " + reasonOf(error);
        return std::string("data/ in the working folder has no ") + name;
    }
    return "";
}

}  // namespace

DataFolderChoice findDataFolder()
{
    DataFolderChoice choice;
    if (isFolder(WORKING_DATA)) {
        choice.passedOver = notTheScene(WORKING_DATA);
        if (choice.passedOver.empty()) {
            choice.folder = WORKING_DATA;
            return choice;
        }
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
