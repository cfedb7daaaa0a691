// A writer of 3DS model files: version 3, materials (name, ambient, diffuse
// and specular colours, texture map file name) and named triangle-mesh
// objects (vertices, faces, texture coordinates, face material groups).
// These are the chunks the program's reader knows, plus the ambient and
// specular colours and the mesh version that it skips, so that other 3DS
// tools show the models as the program does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Rgb8 = std::array<std::uint8_t, 3>;

struct ModelMaterial {
    std::string name;
    Rgb8 ambient{};
    Rgb8 diffuse{};
    Rgb8 specular{};
    std::string textureFile;  // empty: the material has no texture map
};

struct ModelVertex {
    float x, y, z;
};

struct ModelTexCoord {
    float u, v;
};

struct ModelFace {
    std::uint16_t index[3];
};

// All faces of an object form one material group, naming `material`.
struct ModelObject {
    std::string name;
    std::string material;
    std::vector<ModelVertex> vertices;
    std::vector<ModelTexCoord> texCoords;  // empty, or one per vertex
    std::vector<ModelFace> faces;
};

struct Model {
    std::vector<ModelMaterial> materials;
    std::vector<ModelObject> objects;
};

// The file's bytes. The model must fit the format: names of at most 254
// characters without NUL bytes, fewer than 65,536 vertices and faces per
// object, every face index below the vertex count (see modelProblem).
std::string threeDsBytes(const Model& model);

// What keeps the model out of the format, or "" when it fits.
std::string modelProblem(const Model& model);

// Writes the file at `path`; false (after saying why on stderr) when the
// model does not fit the format or the file cannot be written.
bool writeThreeDs(const std::string& path, const Model& model);
