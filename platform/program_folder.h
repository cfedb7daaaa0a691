// The folder of the running program's executable file, so that the program
// can find files installed or built beside it.
#pragma once

#include <string>

// The folder, ending in '/'; empty when the system cannot tell.
std::string programFolder();
