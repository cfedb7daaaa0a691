// scenegen FOLDER: writes the scene's data files (models, textures, font
// image, settings) into FOLDER.
// scenegen --icon FILE: writes the program's icon, a PNG file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/scenegen/program_icon.h"
#include "tools/scenegen/scene_data.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--icon")
        return writeProgramIcon(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: scenegen FOLDER | scenegen --icon FILE.png\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "scenegen: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    const bool written = writeModels(folder) && writeTextures(folder) && writeFontImage(folder) &&
                         writeSettingsFile(folder);
    return written ? 0 : 1;
}
