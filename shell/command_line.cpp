/*
 * Sorts the command line into an empty result, on which main goes on to start the program, or an
 * exit code, which main returns at once. --pose is tested first and has its own count checks; the
 * later tests each demand exactly one argument, so whatever is left falls through to the final
 * error.
 */
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

#include "state/data_folder.h"

namespace {

constexpr const char* POSE_WORDS = "eye X Y Z right X Y Z up X Y Z forward X Y Z light X Y Z";

// What a Linux user who types --help wants to know first: what this is,
// where it takes its files from, and where the keys are explained.
void printUsage()
{
    // main returns on --help before it reaches chooseDataFolder, so the folder is looked up here.
    // The last four %s print it, followed by passedOver in brackets, or by nothing when passedOver
    // is empty.
    const DataFolderChoice data = findDataFolder();
    std::printf(
        "Usage: penumbrix [--pose TEXT | --help | --version]\n"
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
        "Hold H in the program for its keys; Esc ends it. F12 saves a screenshot and prints its pose.\n"
        "\n"
        "  --pose TEXT  start from a pose that F12 printed, with the light there and stopped:\n"
        "               \"eye X Y Z right X Y Z up X Y Z forward X Y Z light X Y Z\"\n"
        "  --help       show this text\n"
        "  --version    show the version\n",
        data.folder.c_str(), data.passedOver.empty() ? "" : " (", data.passedOver.c_str(),
        data.passedOver.empty() ? "" : ")");
}

}  // namespace

std::optional<int> answerArguments(int argc, char** argv, std::optional<ViewPose>& pose)
{
    // Also covers an argc of 0, where argv[1] must not be read as a string.
    if (argc <= 1)
        return std::nullopt;
    if (std::strcmp(argv[1], "--pose") == 0) {
        if (argc == 2) {
            std::fprintf(stderr, "penumbrix: --pose needs a pose: \"%s\"\n", POSE_WORDS);
            return 2;
        }
        if (argc > 3) {
            std::fprintf(stderr, "penumbrix: --pose takes its pose as one argument, in quotes; '%s' follows it\n",
                         argv[3]);
            return 2;
        }
        // Read into a local, so the caller's pose is left as it was when readPose fails; main
        // takes a set pose as the order to place and stop the light.
        ViewPose read;
        std::string error;
        if (!readPose(argv[2], read, error)) {
            std::fprintf(stderr, "penumbrix: --pose: %s\n", error.c_str());
            return 2;
        }
        pose = read;
        return std::nullopt;
    }
    // The count is part of the test: --help with a second word has argc 3 and ends at the last
    // message, which reports 2 arguments because argv[0] is not counted.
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
        std::fprintf(stderr,
                     "penumbrix: %d arguments, where it takes at most one, or --pose and its pose (penumbrix --help "
                     "says which)\n",
                     argc - 1);
    return 2;
}
