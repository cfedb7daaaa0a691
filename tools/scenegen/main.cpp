// scenegen FOLDER: writes the scene's data files (models, textures, font
// image, settings) into FOLDER.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/scenegen/scene_data.h"

// Exits with 2 for wrong usage and 1 when the folder or a data file cannot be made.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: scenegen FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    // A folder that already exists is no error, and missing parents are made too.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "scenegen: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    // Stops at the first writer that fails; files written before it stay.
    const bool written = writeModels(folder) && writeTextures(folder) && writeFontImage(folder) &&
                         writeSettingsFile(folder);
    return written ? 0 : 1;
}
