// Construction order and teardown of a model.
#include "mesh/mesh_model.h"

#include <new>

#include "image/texture.h"
#include "mesh/model_reader.h"
#include "shell/scene_failed.h"

MeshModel::MeshModel(const char* path, int filterMode, bool castsShadow, bool loadTextures)
    : castsShadow(castsShadow), path(path ? path : ""), filterMode(filterMode)
{
    if (!readModelFile(*this, this->path.c_str()))
        return;

    if (castsShadow) {
        for (MeshObject& object : objects) {
            if (object.faceCount == 0)
                continue;
            object.shadowFaces = new (std::nothrow) ShadowFace[object.faceCount]();
            if (!object.shadowFaces) {
                sceneFailed = true;
                return;
            }
        }
        buildAdjacency();
    }
    computeNormals();
    if (loadTextures)
        loadMaterialTextures();
}

MeshModel::~MeshModel()
{
    delete[] textures;
    for (MeshObject& object : objects) {
        delete[] object.faces;
        delete[] object.shadowFaces;
        delete[] object.normals;
        delete[] object.texCoords;
        delete[] object.vertices;
    }
    for (MeshObject& object : objects)
        std::vector<SilhouetteEdge>().swap(object.silhouette);
    std::vector<MeshObject>().swap(objects);
    std::vector<MeshMaterial>().swap(materials);
}
