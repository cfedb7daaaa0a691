/*
 * Measures time as the distance from a stored start, in counter ticks or milliseconds. The
 * constructor picks the clock once, and elapsed and restart follow hasCounter, so both read the
 * same clock. Reading elapsed does not move the start; only restart does.
 */
#include "state/frame_timer.h"

#include "platform/platform.h"

FrameTimer::FrameTimer()
    : frequency(0), secondsPerTick(0.0f), lastMillis(0), hasCounter(false), lastCount(0)
{
    if (platform().queryPerformanceFrequency(frequency)) {
        platform().queryPerformanceCounter(lastCount);
        hasCounter = true;
        secondsPerTick = static_cast<float>(1.0L / static_cast<long double>(frequency));
    } else {
        hasCounter = false;
        lastMillis = platform().timeGetTime();
        frequency = 1000;
        secondsPerTick = 0.001f;
    }
}

double FrameTimer::elapsed() const
{
    if (hasCounter) {
        std::int64_t now = 0;
        platform().queryPerformanceCounter(now);
        // Subtracting as integers first keeps every tick of a large count; at 10000000 ticks per
        // second, 200000 ticks give 0.02 seconds.
        return static_cast<double>(now - lastCount) * secondsPerTick;
    }
    // Unsigned difference: a wrap of the clock still gives the small true value.
    std::uint32_t millis = platform().timeGetTime() - lastMillis;
    return static_cast<double>(millis) * secondsPerTick;
}

void FrameTimer::restart()
{
    if (hasCounter)
        platform().queryPerformanceCounter(lastCount);
    else
        lastMillis = platform().timeGetTime();
}
