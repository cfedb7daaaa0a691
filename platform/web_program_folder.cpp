#include "platform/program_folder.h"

// A page's program has no folder of its own in its file system: its data is
// packed into the working folder's data/ (web/CMakeLists.txt).
std::string programFolder()
{
    return {};
}
