// Construction order and teardown of a model.
#include "mesh/mesh_model.h"

#include <new>

#include "image/texture.h"
#include "mesh/model_reader.h"
#include "state/scene_failed.h"

// Every early return still leaves a fully constructed object, so the destructor runs later and
// releases whatever was made up to that point.
MeshModel::MeshModel(const char* path, int filterMode, bool castsShadow, bool loadTextures, ModelDamage* damage)
    : castsShadow(castsShadow), path(path ? path : ""), filterMode(filterMode)
{
    // Reads through the member because the parameter may be null, which the member holds as an
    // empty string.
    if (!readModelFile(*this, this->path.c_str(), damage))
        return;

    if (castsShadow) {
        std::size_t shadowFaceCount = 0;
        std::size_t flagCount = 0;
        for (MeshObject& object : objects) {
            if (object.faceCount == 0)
                continue;
            // The trailing parentheses zero the records, so each face starts out unlit. Objects
            // without faces keep a null array, which buildAdjacency and copyNeighbors skip.
            object.shadowFaces = new (std::nothrow) ShadowFace[object.faceCount]();
            if (!object.shadowFaces) {
                sceneFailed = true;
                return;
            }
            shadowFaceCount += object.faceCount;
            // The extra flag is the one a missing neighbour names: objects of 2 and 3 faces take 3
            // + 4 = 7 flags.
            flagCount += object.faceCount + 1;
        }
        // Eight more, so that buildSilhouette may read flags eight at a time.
        lightFacing = new (std::nothrow) std::uint8_t[flagCount + 8]();
        neighbors = new (std::nothrow) std::uint16_t[3 * shadowFaceCount + 1];
        if (!lightFacing || !neighbors) {
            sceneFailed = true;
            return;
        }
        // Needs neighbors allocated already, since copyNeighbors does nothing while it is null.
        buildAdjacency();
    }
    computeNormals();
    // Sizes the volume's index array from the objects that have shadowFaces, so those must exist
    // by now.
    prepareDrawing();
    if (loadTextures)
        loadMaterialTextures();
}

MeshModel::~MeshModel()
{
    delete[] textures;
    delete[] lightFacing;
    delete[] neighbors;
    delete[] points;
    // MeshObject has no destructor, so its arrays must be deleted before the list is emptied. The
    // corners and volume indices are released by IndexArray's own destructor.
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

Box3 MeshModel::bounds() const
{
    Box3 box;
    for (const MeshObject& object : objects)
        if (object.vertices)
            for (std::uint32_t v = 0; v < object.vertexCount; ++v)
                box.add(object.vertices[v]);
    return box;
}
