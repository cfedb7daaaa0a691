// Where a material's texture file is looked for.
#pragma once

#include <string>

#include "platform/message_text.h"

// The model file's folder (up to and including its last '/') followed by the
// texture file name; the name alone when the model path has no '/'.
std::string texturePath(const std::string& modelPath, const char* textureFile);

// The file to load for a texture path: the path itself when it names a file;
// otherwise, the first file in its folder (in byte order) whose name matches
// the path's last part without regard to the case of ASCII letters; the path
// itself again when none does.
std::string findTextureFile(const std::string& path);

// How boxes name a texture file found for a model: the model file's folder
// as a path, the rest (the name the model file gives it, with the case of
// its ASCII letters as found on disk) as a name that the model's tool wrote.
MessageText textureFileText(const std::string& modelPath, const std::string& file);
