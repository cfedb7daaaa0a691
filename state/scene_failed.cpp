/*
 * Defines the shared failure flag, which starts out false.
 */
#include "state/scene_failed.h"

bool sceneFailed = false;
