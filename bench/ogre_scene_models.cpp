// How our scene draws an object, and the same in OGRE's terms:
//   - the positions, normals and texture coordinates are ours as they are:
//     OGRE's axes are OpenGL's (right-handed, y up) and its front faces are
//     counter-clockwise, as ours, so nothing is turned or reversed;
//   - a texture is our reader's decoding of the file, fitted to power-of-two
//     sides as ours, its first row the one at t = 0 as in our upload; OGRE's
//     own image codecs put the top row there instead and are not used, so the
//     coordinates need no flip;
//   - an object takes the material of its last face group, in whole: lit,
//     its colour as ambient and diffuse, or white and its texture modulated,
//     repeated, filtered as our filter mode says; specular 0.5 with
//     shininess 128, as our fixed material;
//   - an object that names a texture but has fewer texture coordinates than
//     vertices (none of the shipped files has one) gives the vertices past
//     them its last coordinate; ours gives each the last one sent before it.
#include "bench/ogre_scene_models.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "image/image_converters.h"
#include "image/image_readers.h"
#include "mesh/material_textures.h"
#include "mesh/mesh_model.h"

namespace {

const char* const GROUP = Ogre::RGN_DEFAULT;

// Our reader's picture of the file as an OGRE texture, made once per file
// (OGRE's texture manager keeps it by its name, the file's path).
Ogre::TexturePtr loadTexture(const std::string& file, int textureFilter)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(file, GROUP);
    if (texture)
        return texture;

    const ImageReader reader = imageReaderFor(file.c_str());
    ImageData image = reader ? reader(file.c_str()) : ImageData{};
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (!image.pixels || !fitImageToLimits(image, maxSide)) {
        std::fprintf(stderr, "ogre_scene_bench: our reader did not read %s\n", file.c_str());
    } else {
        Ogre::PixelFormat format = Ogre::PF_A8;
        if (image.channels == 3)
            format = image.bgr ? Ogre::PF_BYTE_BGR : Ogre::PF_BYTE_RGB;
        else if (image.channels == 4)
            format = image.bgr ? Ogre::PF_BYTE_BGRA : Ogre::PF_BYTE_RGBA;
        Ogre::Image picture;
        picture.loadDynamicImage(image.pixels, static_cast<Ogre::uint32>(image.width),
                                 static_cast<Ogre::uint32>(image.height), format);
        // Our modes 2 and 3 make every mipmap, 0 and 1 none.
        const int mipmaps = textureFilter >= 2 ? Ogre::MIP_UNLIMITED : 0;
        texture = Ogre::TextureManager::getSingleton().loadImage(file, GROUP, picture, Ogre::TEX_TYPE_2D, mipmaps);
    }
    delete[] image.pixels;
    return texture;
}

Ogre::MaterialPtr makeMaterial(const std::string& name, const Ogre::ColourValue& colour,
                               const Ogre::TexturePtr& texture, int textureFilter)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, GROUP);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(true);
    pass->setAmbient(colour);
    pass->setDiffuse(colour);
    pass->setSpecular(0.5f, 0.5f, 0.5f, 1.0f);
    pass->setShininess(128.0f);
    if (texture) {
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        unit->setTexture(texture);
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_WRAP);
        static const Ogre::TextureFilterOptions filters[4] = {Ogre::TFO_NONE, Ogre::TFO_BILINEAR,
                                                              Ogre::TFO_BILINEAR, Ogre::TFO_TRILINEAR};
        unit->setTextureFiltering(filters[textureFilter < 0 ? 0 : textureFilter > 3 ? 3 : textureFilter]);
        if (textureFilter == 1)
            // Linear without mipmaps; OGRE's bilinear takes the nearest mipmap.
            unit->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    }
    material->load();
    return material;
}

// A vertex buffer of `count` records of `floats` floats each, filled from `data`.
Ogre::HardwareVertexBufferSharedPtr vertexBuffer(const float* data, std::size_t floats, std::size_t count)
{
    Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        floats * sizeof(float), count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    buffer->writeData(0, buffer->getSizeInBytes(), data, true);
    return buffer;
}

}  // namespace

OgreModel makeOgreModel(Ogre::SceneManager& scenes, const std::string& path, bool caster, int textureFilter)
{
    OgreModel result;
    // Read as the scene reads the surroundings: our reader and our normals,
    // without our shadow data and without textures in GL.
    MeshModel model(path.c_str(), textureFilter, false, false);
    if (model.objects.empty()) {
        std::fprintf(stderr, "ogre_scene_bench: our reader did not read %s\n", path.c_str());
        return result;
    }

    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(path, GROUP);
    Ogre::AxisAlignedBox bounds;
    const float far = std::numeric_limits<float>::max();
    Ogre::Vector3 lowest(far, far, far), highest(-far, -far, -far);
    std::vector<Ogre::MaterialPtr> textured, plain;
    for (std::size_t i = 0; i < model.objects.size(); ++i) {
        const MeshObject& object = model.objects[i];
        if (!object.vertices || !object.faces || object.faceCount == 0)
            continue;
        const std::int32_t materialIndex = object.materialIndex;
        const bool knownMaterial = materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < model.materials.size();
        const MeshMaterial* material = knownMaterial ? &model.materials[materialIndex] : nullptr;
        const bool drawsTextured = object.textured && material;
        Ogre::TexturePtr texture;
        if (drawsTextured && material->textureFile[0])
            texture = loadTexture(findTextureFile(texturePath(path, material->textureFile)), textureFilter);
        if (drawsTextured && material->textureFile[0] && !texture)
            return result;
        Ogre::ColourValue colour = Ogre::ColourValue::White;
        if (!drawsTextured && material)
            colour = Ogre::ColourValue(material->color[0] / 255.0f, material->color[1] / 255.0f,
                                       material->color[2] / 255.0f);
        const std::string name = path + "/" + std::to_string(i);
        textured.push_back(makeMaterial(name + "/textured", colour, texture, textureFilter));
        plain.push_back(makeMaterial(name + "/plain", colour, Ogre::TexturePtr(), textureFilter));

        // Positions alone in one buffer, as OGRE's shadow volumes want them
        // (it doubles that buffer for the extruded copy); normals and
        // texture coordinates in another.
        const std::size_t n = object.vertexCount;
        std::vector<float> positions(3 * n), shading(5 * n);
        for (std::size_t v = 0; v < n; ++v) {
            const Vector3& p = object.vertices[v];
            positions[3 * v] = p.x;
            positions[3 * v + 1] = p.y;
            positions[3 * v + 2] = p.z;
            lowest.makeFloor(Ogre::Vector3(p.x, p.y, p.z));
            highest.makeCeil(Ogre::Vector3(p.x, p.y, p.z));
            const Vector3 normal = object.normals ? object.normals[v] : Vector3{};
            TexCoord uv{0, 0};
            if (object.texCoords && object.texCoordCount > 0)
                uv = object.texCoords[v < object.texCoordCount ? v : object.texCoordCount - 1];
            const float record[5] = {normal.x, normal.y, normal.z, uv.u, uv.v};
            std::copy(record, record + 5, &shading[5 * v]);
        }
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = false;
        sub->vertexData = new Ogre::VertexData();
        sub->vertexData->vertexCount = n;
        Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
        declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        declaration->addElement(1, 0, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        declaration->addElement(1, 12, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
        sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer(positions.data(), 3, n));
        sub->vertexData->vertexBufferBinding->setBinding(1, vertexBuffer(shading.data(), 5, n));

        Ogre::HardwareIndexBufferSharedPtr indices = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, 3 * object.faceCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
            true);
        indices->writeData(0, indices->getSizeInBytes(), object.faces, true);
        sub->indexData->indexBuffer = indices;
        sub->indexData->indexStart = 0;
        sub->indexData->indexCount = 3 * object.faceCount;
        sub->setMaterial(textured.back());
        result.faceCount += object.faceCount;
    }
    bounds.setExtents(lowest, highest);
    mesh->_setBounds(bounds, false);
    // The farthest corner of the box from the mesh's origin.
    const Ogre::Vector3 farthest(std::max(std::abs(lowest.x), std::abs(highest.x)),
                                 std::max(std::abs(lowest.y), std::abs(highest.y)),
                                 std::max(std::abs(lowest.z), std::abs(highest.z)));
    mesh->_setBoundingSphereRadius(farthest.length());
    mesh->load();
    if (caster) {
        mesh->prepareForShadowVolume();
        mesh->buildEdgeList();
    }

    result.entity = scenes.createEntity(mesh);
    result.entity->setCastShadows(caster);
    scenes.getRootSceneNode()->createChildSceneNode()->attachObject(result.entity);
    result.textured = std::move(textured);
    result.plain = std::move(plain);
    return result;
}

void useTextures(OgreModel& model, bool textured)
{
    const std::vector<Ogre::MaterialPtr>& materials = textured ? model.textured : model.plain;
    for (std::size_t k = 0; k < materials.size() && k < model.entity->getNumSubEntities(); ++k)
        model.entity->getSubEntity(k)->setMaterial(materials[k]);
}
