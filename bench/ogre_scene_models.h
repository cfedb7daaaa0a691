// Our model files as OGRE meshes: read by our own reader (OGRE has no 3DS
// loader), with our vertex normals, and handed to OGRE as manual meshes, one
// submesh per object, lit and textured as our scene draws each object.
#pragma once

#include <OGRE/Ogre.h>

#include <string>
#include <vector>

struct OgreModel {
    Ogre::Entity* entity = nullptr;
    // Per subentity: its material with the object's texture, and the same
    // without any texture (white where the texture was).
    std::vector<Ogre::MaterialPtr> textured;
    std::vector<Ogre::MaterialPtr> plain;
    std::size_t faceCount = 0;
};

// Reads the model file at `path` and makes its mesh and an entity of it in
// the scene's root node. A caster's mesh gets OGRE's edge list and its
// buffers for shadow volumes at once (not in the first frame that needs
// them), and the entity casts shadows; otherwise it casts none. `textureFilter` is our filter mode, 0 to 3 (data/init.txt's
// filterForTexture). On failure, says why on standard error and returns a
// model without an entity.
OgreModel makeOgreModel(Ogre::SceneManager& scenes, const std::string& path, bool caster, int textureFilter);

// Gives every subentity its textured or its plain material.
void useTextures(OgreModel& model, bool textured);
