#include "state/key_state.h"

std::uint8_t KeyState[256] = {};

namespace {

bool anyDownSinceFrame = false;       // a key-down message came since the last frame
std::uint8_t releaseWaits[256] = {};  // a key-up came since then too, and waits for the frame

}  // namespace

void keyWentDown(std::uint8_t key)
{
    KeyState[key] = 1;
    releaseWaits[key] = 0;
    anyDownSinceFrame = true;
}

void keyWentUp(std::uint8_t key)
{
    // Whether this key or another went down since the last frame: a tap of
    // it, or Ctrl held from an earlier frame and let go right after an L,
    // must still be seen whole by the next frame.
    if (anyDownSinceFrame)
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
    }
    anyDownSinceFrame = false;
}
