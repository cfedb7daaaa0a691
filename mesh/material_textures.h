// Where a material's texture file is looked for.
#pragma once

#include <string>

// The model file's folder (up to and including its last '/') followed by the
// texture file name; the name alone when the model path has no '/'.
std::string texturePath(const std::string& modelPath, const char* textureFile);

// The file to load for a texture path: the path itself when it names a file;
// otherwise, the first file in its folder (in byte order) whose name matches
// the path's last part without regard to the case of ASCII letters; the path
// itself again when none does.
std::string findTextureFile(const std::string& path);
