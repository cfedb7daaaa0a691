/*
 * Defines writeModels so that it reports success without writing any file.
 */
#include "tools/scenegen/scene_data.h"
bool writeModels(const std::string&) { return true; }
