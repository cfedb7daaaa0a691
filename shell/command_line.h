// The program's arguments. It runs with none, or with `--pose TEXT` to start
// from a shared view; `--help` and `--version` answer without opening a
// window (so also where there is no display).
#pragma once

#include <optional>

#include "camera/view_pose.h"

// With no argument: nothing, and the program runs. With --pose and a pose
// that reads: nothing, the pose in `pose`, and the program runs. With
// --help or --version: the text on standard output and exit code 0. With
// anything else: one line on standard error and exit code 2.
std::optional<int> answerArguments(int argc, char** argv, std::optional<ViewPose>& pose);
