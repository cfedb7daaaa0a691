// The seven committed models of the scene, read as the scene reads them (a
// shadow caster with its neighbours and planes) but without textures.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "camera/vector3.h"
#include "mesh/mesh_model.h"

struct SceneModelFile {
    const char* name;  // under data/
    bool castsShadow;
};

const std::vector<SceneModelFile>& sceneModelFiles();
std::vector<SceneModelFile> shadowCasterFiles();

// The committed file's path in the source tree.
std::string committedPath(const SceneModelFile& file);

// The model read by the program's reader; failures show up as sceneFailed
// and as message boxes of the scripted platform the caller installed.
std::unique_ptr<MeshModel> readSceneModel(const SceneModelFile& file);

// The light circles the vertical axis at this height through (-1.1, 3, -4.9).
constexpr float LIGHT_HEIGHT = 3.0f;
float lightCircleRadius();

Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
float dot(const Vector3& a, const Vector3& b);

// For gtest's parameter names and messages.
std::string fileLabel(const SceneModelFile& file);
void PrintTo(const SceneModelFile& file, std::ostream* out);
