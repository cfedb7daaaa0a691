#include "platform/freed_memory.h"
#include "platform/sdl_platform.h"
#include "platform/session_end.h"
#include "shell/command_line.h"
#include "shell/win_main.h"
#include "scene/frame_state.h"
#include "state/data_folder.h"

int main(int argc, char** argv)
{
    std::optional<ViewPose> pose;
    if (const auto answered = answerArguments(argc, argv, pose))
        return *answered;
    if (pose) {
        // The light where the pose has it, standing still as after B.
        startPose = pose;
        lightPosition = pose->light;
        lightRotating = false;
    }
    keepFreedMemory();
    // Before anything starts a thread.
    takeSessionEndSignals();
    chooseDataFolder();
    SdlPlatform sdl;
    setPlatform(&sdl);
    int exitCode = WinMain(sdl.moduleInstance(), nullptr, nullptr, 0);
    setPlatform(nullptr);
    return exitCode;
}
