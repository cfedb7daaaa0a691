// OGRE 1.12 drawing our scene with its own stencil shadows, for the frame
// rates that ours is compared with: the seven model files of data/, the six
// casters with OGRE's edge lists, the surroundings (26_okolie.3ds) receiving
// but not casting, one point light where ours stands still at the start, and
// a camera with our start view and field of view, in an 800 x 600 window, on
// OGRE's fixed-function OpenGL renderer (RenderSystem_GL). Needs an X server
// (scripts/bench starts a private one).
//
// What it takes to make OGRE draw the same scene:
//   - OGRE reads no 3DS file, so the files are read by our own reader, with
//     our vertex normals, and handed to OGRE as manual meshes, one submesh
//     per object (ogre_scene_models.cpp); OGRE's axes and front faces are
//     OpenGL's, as ours, so nothing is turned or reversed;
//   - the textures are our readers' pictures, uploaded by OGRE with its own
//     mipmaps: OGRE's image codecs would put the picture's top row at t = 0,
//     where ours has the bottom one;
//   - the materials are ours: the colour as ambient and diffuse, or white
//     and the texture modulated, specular 0.5 with shininess 128 under a
//     light of diffuse 0.8 and specular 1, ambient 0.2, filtered by
//     data/init.txt's filterForTexture;
//   - OGRE's renderer turns on OpenGL's local viewer for the specular light
//     once, when the window is made; ours lights as from a viewer at
//     infinity, OpenGL's default, so it is turned off again;
//   - the casters' meshes get OGRE's edge lists (buildEdgeList) and their
//     buffers for shadow volumes (prepareForShadowVolume) at load, which
//     OGRE would otherwise make when they are first needed, in a frame; all
//     six edge lists come out closed;
//   - OGRE extrudes the volumes to infinity in a vertex program from its own
//     media (Media/ShadowVolume, which must be a resource location of its
//     internal group), and finds casters within the light's attenuation
//     range: the range is set far past the scene with no fall-off (constant
//     1), as ours has none;
//   - the camera's far plane is at infinity (far distance 0), as ours is for
//     z-fail, and no shadow far distance is set, so no caster is left out;
//     OGRE picks z-pass or z-fail for each caster itself (z-fail only where
//     the near plane cuts the caster's volume);
//   - its shadow index buffer (51,200 indices unless set) is made large
//     enough for the largest caster's volume with both caps;
//   - the camera's view matrix is ours, as it is (its axes are a little off
//     orthogonal, about 0.2 degrees), and its node stands at our eye;
//   - the modulative technique draws the scene lit, then darkens what the
//     volumes cover by the shadow colour, black, as ours are black; the
//     additive one draws an ambient pass first and adds the light where no
//     volume covers, so its shadows keep the ambient light (0.2 of the
//     colour); both draw no marker at the light;
//   - its picture is read from the back buffer before the swap (Xvfb leaves
//     the front buffer black).
//
// It prints its frames per second, the medians of several blocks of each
// kind in turn, one "kind rate" line each:
//   modulative, modulative-untextured   SHADOWTYPE_STENCIL_MODULATIVE
//   additive, additive-untextured       SHADOWTYPE_STENCIL_ADDITIVE
//   unshadowed                          SHADOWTYPE_NONE, textured
// (untextured: every object in its colour, white where ours has a texture),
// and writes pictures as 24-bit BMPs when asked:
//   ogre_scene_bench [--models=DIR] [--blocks=N] [--seconds=S] [--only=KIND,KIND...]
//                    [--picture=FILE.bmp] [--additive-picture=FILE.bmp]
//                    [--unshadowed-picture=FILE.bmp] [--log=FILE]
// (--picture: the modulative technique, textured; --log: OGRE's own log).
#include <OGRE/Ogre.h>
#include <OGRE/OgreEdgeListBuilder.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/frame_peer.h"
#include "bench/ogre_scene_models.h"
#include "state/settings.h"

namespace {

const char* const CASTERS[] = {"26_fontana.3ds", "26_stlpy.3ds", "26_stred.3ds", "26_vrch.3ds", "3anuloid.3ds",
                               "kocka.3ds"};
const char* const SURROUNDINGS = "26_okolie.3ds";
constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

struct Options {
    std::string models = PENUMBRIX_DATA_DIR;
    int blocks = 5;
    double seconds = 2.0;
    std::string only;
    std::string picture;
    std::string additivePicture;
    std::string unshadowedPicture;
    std::string log;
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        auto is = [&](const char* flag) { return arg.rfind(flag, 0) == 0; };
        auto value = [&](const char* flag) { return arg.substr(std::string(flag).size()); };
        if (is("--models="))
            options.models = value("--models=");
        else if (is("--blocks="))
            options.blocks = std::max(1, std::atoi(value("--blocks=").c_str()));
        else if (is("--seconds="))
            options.seconds = std::max(0.1, std::atof(value("--seconds=").c_str()));
        else if (is("--only="))
            options.only = value("--only=");
        else if (is("--picture="))
            options.picture = value("--picture=");
        else if (is("--additive-picture="))
            options.additivePicture = value("--additive-picture=");
        else if (is("--unshadowed-picture="))
            options.unshadowedPicture = value("--unshadowed-picture=");
        else if (is("--log="))
            options.log = value("--log=");
        else
            std::fprintf(stderr, "ogre_scene_bench: ignoring %s\n", arg.c_str());
    }
    return options;
}

// data/init.txt's filterForTexture, read as our scene reads it: 2 when the
// file or the key is missing or out of range.
int textureFilter(const std::string& models)
{
    std::FILE* file = openSettingsFile((models + "/" + SETTINGS_FILE).c_str());
    int filter = -1;
    if (file) {
        char line[SETTINGS_LINE_SIZE], key[SETTINGS_LINE_SIZE], value[SETTINGS_LINE_SIZE];
        while (readSettingsLine(line, file, key, value, SETTINGS_LINE_SIZE))
            if (std::string(key) == "filterForTexture")
                filter = settingsNumber(value);
        std::fclose(file);
    }
    return filter < 0 || filter > 3 ? 2 : filter;
}

// OGRE's errors on standard error; the rest of its log only into --log.
class CriticalMessages : public Ogre::LogListener {
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override
    {
        if (level >= Ogre::LML_CRITICAL)
            std::fprintf(stderr, "ogre_scene_bench: OGRE: %s\n", message.c_str());
    }
};

enum Kind { MODULATIVE, MODULATIVE_UNTEXTURED, ADDITIVE, ADDITIVE_UNTEXTURED, UNSHADOWED, KINDS };
const char* const NAMES[KINDS] = {"modulative", "modulative-untextured", "additive", "additive-untextured",
                                  "unshadowed"};

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);

    Ogre::LogManager logs;
    Ogre::Log* log = logs.createLog(options.log.empty() ? "ogre_scene_bench.log" : options.log, true, false,
                                    options.log.empty());
    CriticalMessages critical;
    log->addListener(&critical);

    Ogre::Root root("", "", "");
    root.loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
    Ogre::RenderSystem* renderer = root.getRenderSystemByName("OpenGL Rendering Subsystem");
    if (!renderer) {
        std::fprintf(stderr, "ogre_scene_bench: no RenderSystem_GL in %s\n", OGRE_PLUGIN_DIR);
        return 1;
    }
    root.setRenderSystem(renderer);
    root.initialise(false);
    Ogre::NameValuePairList windowOptions{{"vsync", "false"}, {"FSAA", "0"}};
    Ogre::RenderWindow* window = root.createRenderWindow("OGRE stencil shadows", WIDTH, HEIGHT, false, &windowOptions);
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    const Ogre::RenderSystemCapabilities* capabilities = renderer->getCapabilities();
    std::fprintf(stderr, "ogre_scene_bench: %s, window %u x %u, %d stencil bits, volumes extruded %s\n",
                 capabilities->getDeviceName().c_str(), window->getWidth(), window->getHeight(), stencilBits,
                 capabilities->hasCapability(Ogre::RSC_VERTEX_PROGRAM) ? "in a vertex program" : "on the CPU");
    if (window->getWidth() != WIDTH || window->getHeight() != HEIGHT || stencilBits == 0) {
        std::fprintf(stderr, "ogre_scene_bench: no %d x %d window with a stencil buffer\n", WIDTH, HEIGHT);
        return 1;
    }

    // OGRE's renderer sets the local viewer once; ours lights with OpenGL's default.
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);

    // The shadow volumes' vertex programs.
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(std::string(OGRE_MEDIA_DIR) + "/ShadowVolume",
                                                                   "FileSystem", Ogre::RGN_INTERNAL);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    Ogre::SceneManager* scenes = root.createSceneManager();
    scenes->setShadowTechnique(Ogre::SHADOWTYPE_STENCIL_MODULATIVE);
    scenes->setShadowColour(Ogre::ColourValue::Black);
    scenes->setAmbientLight(Ogre::ColourValue(0.2f, 0.2f, 0.2f));

    const int filter = textureFilter(options.models);
    std::vector<OgreModel> models;
    std::size_t largestCaster = 0;
    for (const char* name : CASTERS) {
        models.push_back(makeOgreModel(*scenes, options.models + "/" + name, true, filter));
        largestCaster = std::max(largestCaster, models.back().faceCount);
    }
    models.push_back(makeOgreModel(*scenes, options.models + "/" + SURROUNDINGS, false, filter));
    for (const OgreModel& model : models)
        if (!model.entity)
            return 1;
    std::string closed;
    for (std::size_t k = 0; k < std::size(CASTERS); ++k) {
        const Ogre::EdgeData* edges = models[k].entity->getMesh()->getEdgeList();
        closed += std::string(k ? ", " : "") + CASTERS[k] + (!edges ? " none" : edges->isClosed ? " closed" : " open");
    }
    std::fprintf(stderr, "ogre_scene_bench: edge lists: %s\n", closed.c_str());
    // Sides from at most three edges a face, both caps: 24 indices a face.
    scenes->setShadowIndexBufferSize(24 * largestCaster);

    // Our light, still, as at the start; no attenuation.
    Ogre::Light* light = scenes->createLight("light");
    light->setType(Ogre::Light::LT_POINT);
    light->setDiffuseColour(0.8f, 0.8f, 0.8f);
    light->setSpecularColour(1.0f, 1.0f, 1.0f);
    light->setAttenuation(100000.0f, 1.0f, 0.0f, 0.0f);
    scenes->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(-1.1f, 3.0f, -4.9f))->attachObject(light);

    // Our start view: the eye 21.37 back from the centre (0, -0.75, 0) along
    // the start direction, 45 degrees of vertical field of view, near 0.1,
    // the far plane at infinity. Our view matrix has the start's right, up and
    // backward directions, each made unit length, as its rows; they are a
    // little off orthogonal, so it is given to OGRE as it is, and the camera's
    // node (which OGRE's shadows look at) stands at the eye, turned the same
    // way but orthogonal.
    const Ogre::Vector3 forward = Ogre::Vector3(-0.59f, -0.58f, -0.56f).normalisedCopy();
    const Ogre::Vector3 up = Ogre::Vector3(-0.42f, 0.82f, -0.40f).normalisedCopy();
    const Ogre::Vector3 right = Ogre::Vector3(0.69f, 0.0f, -0.72f).normalisedCopy();
    const Ogre::Vector3 position = Ogre::Vector3(0.0f, -0.75f, 0.0f) - 21.37f * forward;
    const Ogre::Vector3 back = -forward;
    const Ogre::Affine3 view(right.x, right.y, right.z, -right.dotProduct(position), up.x, up.y, up.z,
                             -up.dotProduct(position), back.x, back.y, back.z, -back.dotProduct(position));
    const Ogre::Vector3 orthogonalRight = forward.crossProduct(up).normalisedCopy();
    Ogre::Camera* camera = scenes->createCamera("eye");
    camera->setNearClipDistance(0.1f);
    camera->setFarClipDistance(0.0f);
    camera->setFOVy(Ogre::Degree(45.0f));
    camera->setAspectRatio(static_cast<Ogre::Real>(WIDTH) / HEIGHT);
    Ogre::SceneNode* eye = scenes->getRootSceneNode()->createChildSceneNode(
        position, Ogre::Quaternion(orthogonalRight, orthogonalRight.crossProduct(forward), back));
    eye->attachObject(camera);
    camera->setCustomViewMatrix(true, view);
    Ogre::Viewport* viewport = window->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue::Black);

    auto use = [&](Kind kind) {
        const Ogre::ShadowTechnique techniques[KINDS] = {
            Ogre::SHADOWTYPE_STENCIL_MODULATIVE, Ogre::SHADOWTYPE_STENCIL_MODULATIVE,
            Ogre::SHADOWTYPE_STENCIL_ADDITIVE, Ogre::SHADOWTYPE_STENCIL_ADDITIVE, Ogre::SHADOWTYPE_NONE};
        scenes->setShadowTechnique(techniques[kind]);
        const bool textured = kind != MODULATIVE_UNTEXTURED && kind != ADDITIVE_UNTEXTURED;
        for (OgreModel& model : models)
            useTextures(model, textured);
    };

    // One block: a few frames to settle, then frames for the given time.
    auto block = [&](Kind kind) {
        use(kind);
        using Clock = std::chrono::steady_clock;
        for (int k = 0; k < 10; ++k)
            root.renderOneFrame();
        const Clock::time_point start = Clock::now();
        int frames = 0;
        double elapsed = 0;
        do {
            root.renderOneFrame();
            ++frames;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < options.seconds);
        return frames / elapsed;
    };

    bool measured[KINDS] = {};
    for (int kind = 0; kind < KINDS; ++kind)
        measured[kind] = options.only.empty() ||
                         ("," + options.only + ",").find(std::string(",") + NAMES[kind] + ",") != std::string::npos;
    std::vector<double> rates[KINDS];
    for (int b = 0; b < options.blocks; ++b)
        for (int kind = 0; kind < KINDS; ++kind)
            if (measured[kind])
                rates[kind].push_back(block(static_cast<Kind>(kind)));

    // The third frame drawn, read before the swap.
    auto photograph = [&](const std::string& path, Kind kind) {
        use(kind);
        root.renderOneFrame();
        root.renderOneFrame();
        window->update(false);
        const bool written = writeBackBufferBmp(path, WIDTH, HEIGHT);
        window->swapBuffers();
        if (!written)
            std::fprintf(stderr, "ogre_scene_bench: could not write %s\n", path.c_str());
        return written;
    };
    bool pictureFailed = false;
    if (!options.picture.empty())
        pictureFailed |= !photograph(options.picture, MODULATIVE);
    if (!options.additivePicture.empty())
        pictureFailed |= !photograph(options.additivePicture, ADDITIVE);
    if (!options.unshadowedPicture.empty())
        pictureFailed |= !photograph(options.unshadowedPicture, UNSHADOWED);

    for (int kind = 0; kind < KINDS; ++kind)
        if (measured[kind])
            std::printf("%s %.1f\n", NAMES[kind], median(rates[kind]));
    return pictureFailed ? 1 : 0;
}
