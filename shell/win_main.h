// Entry point, main loop and window procedure.
#pragma once

#include "platform/platform.h"

class Scene;

extern bool active;    // the window is not minimised; frames are drawn only while it is set
extern Scene* scene;   // the one scene, null whenever none exists

constexpr const char* WINDOW_TITLE = "Penumbrix";

LResult windowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// Runs the program and returns its exit code.
int WinMain(InstanceHandle instance, InstanceHandle previousInstance, char* commandLine, int showCommand);
