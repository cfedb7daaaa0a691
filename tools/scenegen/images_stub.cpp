/*
 * Reports success for textures, font image and settings without writing anything.
 */
#include "tools/scenegen/scene_data.h"
bool writeTextures(const std::string&) { return true; }
bool writeFontImage(const std::string&) { return true; }
bool writeSettingsFile(const std::string&) { return true; }
