/*
 * Loads meshes through one Irrlicht null device, made on the first request and shared by later
 * ones until irrlichtShutdown drops it.
 */
#include "bench/irrlicht_peer.h"

#include <irrlicht/irrlicht.h>

namespace {

irr::IrrlichtDevice* device = nullptr;
bool tried = false;

}  // namespace

bool irrlichtReady()
{
    if (!tried) {
        // Never reset, so neither a failed creation nor a dropped device is followed by another
        // attempt.
        tried = true;
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_NONE;
        device = irr::createDeviceEx(parameters);
    }
    return device != nullptr;
}

bool irrlichtLoadMesh(const char* path)
{
    if (!irrlichtReady())
        return false;
    irr::scene::ISceneManager* scenes = device->getSceneManager();
    irr::scene::IAnimatedMesh* mesh = scenes->getMesh(path);
    if (!mesh)
        return false;
    scenes->getMeshCache()->removeMesh(mesh);
    return true;
}

void irrlichtShutdown()
{
    if (device)
        device->drop();
    device = nullptr;
}
