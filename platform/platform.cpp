/*
 * Shares one installed Platform through a plain pointer that is never deleted here.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace {
Platform* current = nullptr;
}

Platform& platform()
{
    if (!current) {
        std::fputs("penumbrix: no platform installed\n", stderr);
        std::abort();
    }
    return *current;
}

// Null is accepted and makes later platform() calls abort.
Platform* setPlatform(Platform* implementation)
{
    Platform* previous = current;
    current = implementation;
    return previous;
}
