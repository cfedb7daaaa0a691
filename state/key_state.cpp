#include "state/key_state.h"

std::uint8_t KeyState[256] = {};
