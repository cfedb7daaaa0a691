/*
 * Holds the flag that createGLWindow tests after constructing the scene, discarding it when set.
 */
#include "shell/scene_failed.h"

bool sceneFailed = false;
