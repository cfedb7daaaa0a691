// Irrlicht 1.8 drawing our scene with its own shadow volumes, for the frame
// rate that ours is compared with: the seven model files of data/, its
// shadow-volume scene nodes (z-fail) on the six casters, one point light
// where ours stands still at the start, and a camera with our start view and
// field of view, in an 800 x 600 window. Needs an X server (scripts/bench
// starts a private one).
//
// What it takes to make Irrlicht draw the same scene:
//   - its 3DS loader turns the files' axes (it swaps y and z, in positions
//     and normals, and reverses every triangle); all are undone after
//     loading, so the files are drawn as they are (its mesh transform turns
//     positions only, so the normals are swapped back by hand);
//   - its camera is left-handed, so the picture is a mirror image of ours;
//   - it skips a shadow volume whose extruded box passes the far plane, so
//     the volumes are extruded no farther than the far plane (100);
//   - its light's radius sets an attenuation; ours has none, so it is reset;
//   - a hidden shadow node still rebuilds its volume every frame, so the
//     figure without shadows is the scene with no shadow nodes at all;
//   - its screenshot reads the front buffer, which Xvfb leaves black, so the
//     picture is read from the back buffer before the swap.
//
// It prints its frames per second (medians of several alternating blocks),
// and writes pictures with and without shadows as 24-bit BMPs when asked:
//   irrlicht_scene_bench [--models=DIR] [--blocks=N] [--seconds=S]
//                        [--picture=FILE.bmp] [--unshadowed-picture=FILE.bmp]
#include <irrlicht/irrlicht.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/frame_peer.h"

namespace {

using namespace irr;

const char* const CASTERS[] = {"26_fontana.3ds", "26_stlpy.3ds", "26_stred.3ds", "26_vrch.3ds", "3anuloid.3ds",
                               "kocka.3ds"};
const char* const SURROUNDINGS = "26_okolie.3ds";

struct Options {
    std::string models = PENUMBRIX_DATA_DIR;
    int blocks = 5;
    double seconds = 2.0;
    std::string picture;
    std::string unshadowedPicture;
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int k = 1; k < argc; ++k) {
        std::string arg = argv[k];
        auto value = [&](const char* flag) { return arg.substr(std::string(flag).size()); };
        if (arg.rfind("--models=", 0) == 0)
            options.models = value("--models=");
        else if (arg.rfind("--blocks=", 0) == 0)
            options.blocks = std::max(1, std::atoi(value("--blocks=").c_str()));
        else if (arg.rfind("--seconds=", 0) == 0)
            options.seconds = std::max(0.1, std::atof(value("--seconds=").c_str()));
        else if (arg.rfind("--picture=", 0) == 0)
            options.picture = value("--picture=");
        else if (arg.rfind("--unshadowed-picture=", 0) == 0)
            options.unshadowedPicture = value("--unshadowed-picture=");
        else
            std::fprintf(stderr, "irrlicht_scene_bench: ignoring %s\n", arg.c_str());
    }
    return options;
}

// The loader stores a file's (x, y, z) as (x, z, y), normals too, and
// reverses the corner order to keep the faces' sides; all are turned back.
scene::IMesh* loadAsStored(scene::ISceneManager* scenes, const std::string& path)
{
    scene::IAnimatedMesh* animated = scenes->getMesh(path.c_str());
    if (!animated)
        return nullptr;
    scene::IMesh* mesh = animated->getMesh(0);
    core::matrix4 swap;
    swap[5] = 0;
    swap[6] = 1;
    swap[9] = 1;
    swap[10] = 0;
    scene::IMeshManipulator* manipulator = scenes->getMeshManipulator();
    manipulator->transform(mesh, swap);
    // transform moves the positions only; the normals are turned the same way here.
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
            core::vector3df& normal = buffer->getNormal(v);
            std::swap(normal.Y, normal.Z);
        }
    }
    manipulator->flipSurfaces(mesh);
    mesh->setDirty();
    return mesh;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    const int width = 800, height = 600;

    SIrrlichtCreationParameters parameters;
    parameters.DriverType = video::EDT_OPENGL;
    parameters.WindowSize = core::dimension2d<u32>(width, height);
    parameters.Bits = 24;
    parameters.Stencilbuffer = true;
    parameters.Vsync = false;
    parameters.LoggingLevel = ELL_ERROR;
    IrrlichtDevice* device = createDeviceEx(parameters);
    if (!device) {
        std::fprintf(stderr, "irrlicht_scene_bench: no OpenGL device\n");
        return 1;
    }
    device->setWindowCaption(L"Irrlicht shadow volumes");
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* scenes = device->getSceneManager();

    std::vector<scene::IMeshSceneNode*> casters;
    for (const char* name : CASTERS) {
        const std::string path = options.models + "/" + name;
        scene::IMesh* mesh = loadAsStored(scenes, path);
        if (!mesh) {
            std::fprintf(stderr, "irrlicht_scene_bench: Irrlicht did not read %s\n", path.c_str());
            device->drop();
            return 1;
        }
        casters.push_back(scenes->addMeshSceneNode(mesh));
    }
    scene::IMesh* surroundings = loadAsStored(scenes, options.models + "/" + SURROUNDINGS);
    if (!surroundings) {
        std::fprintf(stderr, "irrlicht_scene_bench: Irrlicht did not read %s\n", SURROUNDINGS);
        device->drop();
        return 1;
    }
    scenes->addMeshSceneNode(surroundings);

    // Our light, still, as at the start: ambient 0.2, diffuse 0.8, no attenuation.
    // Our shadows get no light at all, so its shadow colour is opaque black.
    scenes->setAmbientLight(video::SColorf(0.2f, 0.2f, 0.2f));
    scenes->setShadowColor(video::SColor(255, 0, 0, 0));
    scene::ILightSceneNode* light =
        scenes->addLightSceneNode(nullptr, core::vector3df(-1.1f, 3.0f, -4.9f), video::SColorf(0.8f, 0.8f, 0.8f), 1000);
    light->getLightData().Attenuation = core::vector3df(1, 0, 0);
    light->getLightData().SpecularColor = video::SColorf(0, 0, 0);

    // Our start view: the eye 21.37 back from the centre (0, -0.75, 0) along
    // the start direction, 45 degrees of vertical field of view, near 0.1.
    core::vector3df forward(-0.59f, -0.58f, -0.56f), up(-0.42f, 0.82f, -0.40f);
    forward.normalize();
    up.normalize();
    const core::vector3df center(0, -0.75f, 0);
    scene::ICameraSceneNode* camera = scenes->addCameraSceneNode(nullptr, center - forward * 21.37f, center);
    camera->setUpVector(up);
    camera->setFOV(45.0f * core::DEGTORAD);
    camera->setAspectRatio(static_cast<f32>(width) / height);
    camera->setNearValue(0.1f);
    camera->setFarValue(100.0f);

    std::vector<scene::IShadowVolumeSceneNode*> shadows;
    auto addShadows = [&] {
        for (scene::IMeshSceneNode* node : casters)
            shadows.push_back(node->addShadowVolumeSceneNode(nullptr, -1, true, 100.0f));
    };
    auto removeShadows = [&] {
        for (scene::IShadowVolumeSceneNode* shadow : shadows)
            shadow->remove();
        shadows.clear();
    };

    // One block: a few frames to settle, then frames for the given time.
    enum Kind { SHADOWED, UNSHADOWED, CLEAR_ONLY };
    auto block = [&](Kind kind) {
        if (kind == SHADOWED)
            addShadows();
        using Clock = std::chrono::steady_clock;
        int frames = 0;
        Clock::time_point start;
        for (int k = -10; device->run(); ++k) {
            if (k == 0)
                start = Clock::now();
            driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
            if (kind != CLEAR_ONLY)
                scenes->drawAll();
            driver->endScene();
            if (k >= 0) {
                ++frames;
                if (std::chrono::duration<double>(Clock::now() - start).count() >= options.seconds)
                    break;
            }
        }
        const double rate = frames / std::chrono::duration<double>(Clock::now() - start).count();
        if (kind == SHADOWED)
            removeShadows();
        return rate;
    };

    std::vector<double> rates[3];
    for (int b = 0; b < options.blocks; ++b)
        for (Kind kind : {SHADOWED, UNSHADOWED, CLEAR_ONLY})
            rates[kind].push_back(block(kind));

    // The third frame drawn, read before the swap.
    auto photograph = [&](const std::string& path, bool shadowed) {
        if (shadowed)
            addShadows();
        bool written = false;
        for (int k = 0; k < 3 && device->run(); ++k) {
            driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
            scenes->drawAll();
            if (k == 2)
                written = writeBackBufferBmp(path, width, height);
            driver->endScene();
        }
        if (shadowed)
            removeShadows();
        return written;
    };
    bool pictureFailed = false;
    if (!options.picture.empty())
        pictureFailed |= !photograph(options.picture, true);
    if (!options.unshadowedPicture.empty())
        pictureFailed |= !photograph(options.unshadowedPicture, false);
    device->drop();

    std::printf("shadowed %.1f\nunshadowed %.1f\nclear-only %.1f\n", median(rates[SHADOWED]),
                median(rates[UNSHADOWED]), median(rates[CLEAR_ONLY]));
    return pictureFailed ? 1 : 0;
}
