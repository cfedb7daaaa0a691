// The program's icon for desktop menus: a column on a paved floor under the
// white star of the light, throwing a black shadow, on a dark rounded tile
// with a transparent surround.
#pragma once

#include <string>

#include "tools/scenegen/picture.h"

constexpr int ICON_SIZE = 64;

// The icon, ICON_SIZE pixels square, RGBA.
Picture programIcon();

// Writes it as a PNG file.
bool writeProgramIcon(const std::string& path);
