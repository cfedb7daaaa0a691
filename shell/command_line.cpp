#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

#include "state/data_folder.h"

namespace {

// What a Linux user who types --help wants to know first: what this is,
// where it takes its files from, and where the keys are explained.
void printUsage()
{
    const DataFolderChoice data = findDataFolder();
    std::printf(
        "Usage: penumbrix [--help | --version]\n"
        "\n"
        "Penumbrix shows exact hard shadows in real time: a courtyard of seven 3DS models lit by one\n"
        "moving point light, whose shadows are counted in the stencil buffer from shadow volumes.\n"
        "\n"
        "It reads its settings (init.txt), models, textures and font from the first of these folders:\n"
        "data/ in the working folder when it holds the scene (font.bmp and the seven models), the data\n"
        "installed beside the program (../share/penumbrix/data from its folder), the data/ of the\n"
        "source tree it was built from. Started here it takes %s%s%s%s.\n"
        "Screenshots (F12) go to the working folder.\n"
        "\n"
        "Hold H in the program for its keys; Esc ends it.\n"
        "\n"
        "  --help     show this text\n"
        "  --version  show the version\n",
        data.folder.c_str(), data.passedOver.empty() ? "" : " (", data.passedOver.c_str(),
        data.passedOver.empty() ? "" : ")");
}

}  // namespace

std::optional<int> answerArguments(int argc, char** argv)
{
    if (argc <= 1)
        return std::nullopt;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        printUsage();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("penumbrix %s\n", PENUMBRIX_VERSION);
        return 0;
    }
    if (argc == 2)
        std::fprintf(stderr, "penumbrix: unknown argument '%s' (penumbrix --help says what it takes)\n", argv[1]);
    else
        std::fprintf(stderr, "penumbrix: %d arguments, where it takes at most one (penumbrix --help says which)\n",
                     argc - 1);
    return 2;
}
