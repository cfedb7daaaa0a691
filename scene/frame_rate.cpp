#include "scene/frame_rate.h"

namespace {

constexpr float SLOW_FRAME = 0.04f;    // seconds: slower than 25 frames a second
constexpr float RATE_WINDOW = 0.2f;    // seconds summed before the shown rate changes

}  // namespace

bool averageFrameRate(float frameTime, float& rateTime, float& rateFrames, float& shownRate)
{
    if (frameTime > SLOW_FRAME) {
        rateTime = 0.0f;
        rateFrames = 0.0f;
        shownRate = 1.0f / frameTime;
        return true;
    }
    // A frame measured as taking no time still counts as a frame.
    rateTime += frameTime;
    rateFrames += 1.0f;
    if (rateTime > RATE_WINDOW) {
        shownRate = rateFrames / rateTime;
        rateTime = 0.0f;
        rateFrames = 0.0f;
        return true;
    }
    return false;
}
