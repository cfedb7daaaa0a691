#include "state/key_state.h"

std::uint8_t KeyState[256] = {};

namespace {

std::uint8_t downSinceFrame[256] = {};  // a key-down message came since the last frame
std::uint8_t releaseWaits[256] = {};    // its key-up came too, and waits for the frame

}  // namespace

void keyWentDown(std::uint8_t key)
{
    KeyState[key] = 1;
    downSinceFrame[key] = 1;
    releaseWaits[key] = 0;
}

void keyWentUp(std::uint8_t key)
{
    if (downSinceFrame[key])
        releaseWaits[key] = 1;
    else
        KeyState[key] = 0;
}

void releaseTappedKeys()
{
    for (int key = 0; key < 256; ++key) {
        if (releaseWaits[key])
            KeyState[key] = 0;
        releaseWaits[key] = 0;
        downSinceFrame[key] = 0;
    }
}
