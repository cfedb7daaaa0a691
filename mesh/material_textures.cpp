// One texture per material, loaded as the last step of a model's
// construction; texture file names are relative to the model file's folder.
//
// Files made on systems whose file names ignore case often name their
// textures in another case than the files have ("MP5SIL.BMP" for
// mp5sil.bmp); on a file system that tells case apart such a name is found
// by looking through the folder, but only when the name as given is not
// there, and always the same file when several differ only in case.
#include "mesh/material_textures.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "image/texture.h"
#include "mesh/mesh_model.h"
#include "state/scene_failed.h"

// Only '/' separates folders in a model path; a backslash is part of a name.
// The path has no length limit of its own.
std::string texturePath(const std::string& modelPath, const char* textureFile)
{
    std::string::size_type slash = modelPath.rfind('/');
    if (slash == std::string::npos)
        return textureFile;
    return modelPath.substr(0, slash + 1) + textureFile;
}

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

std::string findTextureFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(path, error))
        return path;
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = path.substr(folder.size());
    std::string best;
    fs::directory_iterator entry(folder.empty() ? "." : folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        std::error_code notAFile;
        if (sameIgnoringCase(candidate, name) && (best.empty() || candidate < best) &&
            entry->is_regular_file(notAFile))
            best = candidate;
    }
    return best.empty() ? path : folder + best;
}

MessageText textureFileText(const std::string& modelPath, const std::string& file)
{
    const std::string::size_type slash = modelPath.rfind('/');
    const std::size_t folder = slash == std::string::npos ? 0 : slash + 1;
    if (file.compare(0, folder, modelPath, 0, folder) != 0)
        return MessageText().path(file);
    return MessageText().path(std::string_view(file).substr(0, folder)).foreignName(std::string_view(file).substr(folder));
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
        std::string file = findTextureFile(texturePath(path, materials[j].textureFile));
        const MessageText shown = textureFileText(path, file);
        if (!textures[j].load(file.c_str(), true, filterMode, false, &shown))
            sceneFailed = true;
    }
}
