/*
 * Keeps the SDL platform object installed for the whole WinMain run and unsets it before the
 * object is destroyed.
 */
#include "platform/freed_memory.h"
#include "platform/sdl_platform.h"
#include "shell/win_main.h"

int main()
{
    keepFreedMemory();
    SdlPlatform sdl;
    setPlatform(&sdl);
    int exitCode = WinMain(sdl.moduleInstance(), nullptr, nullptr, 0);
    setPlatform(nullptr);
    return exitCode;
}
