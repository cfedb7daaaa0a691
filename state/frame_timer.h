// Seconds between frames, from the high-resolution counter when the system
// has one, else from the millisecond clock.
#pragma once

#include <cstdint>

class FrameTimer {
public:
    FrameTimer();

    // Seconds since construction or the last restart.
    double elapsed() const;
    void restart();

    std::int64_t frequency;   // counter ticks per second; 1000 with the millisecond clock
    float secondsPerTick;     // 1 / frequency
    std::uint32_t lastMillis; // millisecond clock at the last restart; 0 with the counter
    bool hasCounter;          // the high-resolution counter is used
    std::int64_t lastCount;   // counter at the last restart; 0 with the millisecond clock
};
