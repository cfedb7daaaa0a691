// Where a material's texture file is looked for.
#pragma once

#include <string>

// The model file's folder (up to and including its last '/') followed by the
// texture file name; the name alone when the model path has no '/'.
std::string texturePath(const std::string& modelPath, const char* textureFile);
