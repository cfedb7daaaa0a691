#include "state/data_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/program_folder.h"

namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace

std::string dataFolder()
{
    // Looked up on each call (a few times at start) rather than once, so that
    // it always follows the working folder.
    if (isFolder("data"))
        return "data";
    const std::string program = programFolder();
    if (!program.empty()) {
        const fs::path installed = (fs::path(program) / PENUMBRIX_INSTALLED_DATA).lexically_normal();
        if (isFolder(installed))
            return installed.string();
    }
    if (isFolder(PENUMBRIX_BUILT_DATA))
        return PENUMBRIX_BUILT_DATA;
    return "data";
}

std::string dataFile(const char* name)
{
    std::string path = dataFolder();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + name;
}
