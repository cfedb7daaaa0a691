// The most memory the test process has held so far (its peak resident set),
// for tests that bound what a hostile file may make the program take. CTest
// runs each test in a process of its own, so the growth across a step is the
// step's own peak.
#pragma once

#include <sys/resource.h>

inline long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
