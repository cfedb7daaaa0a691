// The program's arguments. It takes none to run; `--help` and `--version`
// answer without opening a window (so also where there is no display).
#pragma once

#include <optional>

// With no argument: nothing, and the program runs. With --help or --version:
// the text on standard output and exit code 0. With anything else: one line
// on standard error and exit code 2.
std::optional<int> answerArguments(int argc, char** argv);
