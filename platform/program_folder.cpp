#include "platform/program_folder.h"

#include <SDL.h>

std::string programFolder()
{
    // SDL asks the system (on Linux the link /proc/self/exe) and needs no SDL_Init.
    char* folder = SDL_GetBasePath();
    if (!folder)
        return {};
    std::string result = folder;
    SDL_free(folder);
    return result;
}
