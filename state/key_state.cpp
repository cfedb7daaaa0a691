#include "state/key_state.h"

std::uint8_t KeyState[256] = {};

namespace {

std::uint8_t downSinceFrame[256] = {};  // a key-down message came since the last frame
std::uint8_t releaseWaits[256] = {};    // its key-up came too, and waits for the frame
bool anyDownSinceFrame = false;

}  // namespace

void keyWentDown(std::uint8_t key)
{
    KeyState[key] = 1;
    downSinceFrame[key] = 1;
    releaseWaits[key] = 0;
    anyDownSinceFrame = true;
}

void keyWentUp(std::uint8_t key)
{
    // Ctrl held from an earlier frame and let go right after an L tapped
    // since the last frame: the frame must still see the two together.
    if (downSinceFrame[key] || anyDownSinceFrame)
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
    anyDownSinceFrame = false;
}
