/*
 * One table of model names and shadow flags feeds the paths, the reader and the tests' parameter
 * lists, next to the small vector arithmetic the checks share.
 */
#include "tests/scenegen/scene_models.h"

#include <cctype>
#include <cmath>

#include "tests/support/scratch_directory.h"

const std::vector<SceneModelFile>& sceneModelFiles()
{
    // The surroundings test takes the first entry and asserts its name, so that one has to stay in
    // front.
    static const std::vector<SceneModelFile> files = {
        {"26_okolie.3ds", false}, {"26_fontana.3ds", true}, {"26_stlpy.3ds", true}, {"26_stred.3ds", true},
        {"26_vrch.3ds", true},    {"3anuloid.3ds", true},   {"kocka.3ds", true},
    };
    return files;
}

std::vector<SceneModelFile> shadowCasterFiles()
{
    std::vector<SceneModelFile> casters;
    for (const SceneModelFile& file : sceneModelFiles()) {
        if (file.castsShadow)
            casters.push_back(file);
    }
    return casters;
}

std::string committedPath(const SceneModelFile& file)
{
    return sourceDirectory() + "/data/" + file.name;
}

std::unique_ptr<MeshModel> readSceneModel(const SceneModelFile& file)
{
    return std::make_unique<MeshModel>(committedPath(file).c_str(), 2, file.castsShadow, false);
}

float lightCircleRadius()
{
    // The distance of x and z from the vertical axis, about 5.02; the height plays no part.
    return std::hypot(-1.1f, -4.9f);
}

Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

std::string fileLabel(const SceneModelFile& file)
{
    std::string label;
    // Stops at the first dot, so "kocka.3ds" becomes "kocka". gtest takes only letters, digits and
    // underscores in these names.
    for (const char* c = file.name; *c && *c != '.'; ++c)
        label += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return label;
}

void PrintTo(const SceneModelFile& file, std::ostream* out)
{
    *out << file.name;
}
