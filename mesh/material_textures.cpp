// One texture per material, loaded as the last step of a model's
// construction; texture file names are relative to the model file's folder.
#include "mesh/material_textures.h"

#include <new>

#include "image/texture.h"
#include "mesh/mesh_model.h"
#include "shell/scene_failed.h"

// Only '/' separates folders in a model path; a backslash is part of a name.
// The path has no length limit of its own.
std::string texturePath(const std::string& modelPath, const char* textureFile)
{
    std::string::size_type slash = modelPath.rfind('/');
    if (slash == std::string::npos)
        return textureFile;
    return modelPath.substr(0, slash + 1) + textureFile;
}

void MeshModel::loadMaterialTextures()
{
    if (materials.empty())
        return;
    delete[] textures;
    textures = new (std::nothrow) Texture[materials.size()];
    if (!textures) {
        sceneFailed = true;
        return;
    }
    for (std::size_t j = 0; j < materials.size(); ++j) {
        if (materials[j].textureFile[0] == '\0')
            continue;
        std::string file = texturePath(path, materials[j].textureFile);
        if (!textures[j].load(file.c_str(), true, filterMode, false))
            sceneFailed = true;
    }
}
