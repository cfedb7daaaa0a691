// Our frame rate on the scene the program shows: the real Scene, built from
// data/ in the working folder, in an 800 x 600 window of the program's pixel
// format on $DISPLAY, the light stopped at its start position, the start
// view, all six casters shown. Blocks of frames of each kind alternate; the
// medians of the blocks are printed, one "kind rate" line each:
//   shadowed     Scene::frame, the z-fail frame as the program draws it
//   first-drawing the same frame drawn as the program first drew it, a call
//                per vertex (the frame equality test's reference drawing),
//                for the speed-up measured in this one process
//   unshadowed   the same frame with one lit pass and no shadow volumes
//   clear-only   a frame that only clears and swaps (the ceiling)
// and, for a profile of the shadowed frame, frames built from the same
// passes as Scene::frame:
//   passes       depth pass, volume pass, lit pass (within about a tenth
//                of shadowed)
//   no-volumes   depth pass and lit pass only
//   no-fill      all three, the volumes sent but discarded before the
//                rasteriser (GL_RASTERIZER_DISCARD), so their vertices are
//                still transformed and clipped but nothing is set up, binned
//                or filled
//   no-text      passes without the frame rate and the status line
// and Scene::frame in the program's other two states:
//   z-pass        with Z held: z-pass counting, no caps, finite far plane
//   turning-light with the light turning, so that each frame recomputes
//                 every caster's light-facing flags and silhouette
// and the CPU time of one refresh of all six casters' shadow data for a
// moving light (milliseconds), which the stopped light does not need.
//
// With --picture it ends with one more frame of Scene::frame under F12, the
// program's own screenshot: screen000.bmp (or the next free number) in the
// working folder.
//
// --only=KIND,KIND... measures those kinds alone (one kind: for a profiler).
//
//   scene_frame_bench [--blocks=N] [--seconds=S] [--picture] [--only=KINDS]
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "font/bitmap_font.h"
#include "mesh/mesh_model.h"
#include "platform/freed_memory.h"
#include "platform/virtual_keys.h"
#include "scene/frame_rate.h"
#include "scene/frame_state.h"
#include "scene/scene.h"
#include "scene/scene_text.h"
#include "scene/depth_pass.h"
#include "scene/frame_projection.h"
#include "scene/shadow_passes.h"
#include "scene/shown_casters.h"
#include "scene/volume_plan.h"
#include "scene/shadow_refresh.h"
#include "state/data_folder.h"
#include "state/key_state.h"
#include "state/scene_failed.h"
#include "state/settings.h"
#include "state/window_handles.h"
#include "tests/scene/reference_frame.h"
#include "tests/support/gl_test_window.h"

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr float MARKER_SIZE = 0.5f;

// The kinds of frame, in the order they are measured and printed.
constexpr const char* KIND_NAMES[] = {"shadowed",   "first-drawing", "unshadowed", "clear-only", "passes",
                                      "no-volumes", "no-fill",       "no-text",    "z-pass",     "turning-light"};

struct Options {
    int blocks = 5;
    double seconds = 2.0;
    bool picture = false;
    std::string only;
};

bool isKind(const std::string& name)
{
    for (const char* kind : KIND_NAMES)
        if (name == kind)
            return true;
    return false;
}

// Every name of a comma-separated list must be a kind; says which is not.
bool onlyKinds(const std::string& list)
{
    std::string::size_type from = 0;
    while (true) {
        const std::string::size_type comma = list.find(',', from);
        const std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!isKind(name)) {
            std::string kinds;
            for (const char* kind : KIND_NAMES)
                kinds += (kinds.empty() ? "" : ", ") + std::string(kind);
            std::fprintf(stderr, "scene_frame_bench: --only names %s, which is no kind of frame; the kinds are %s\n",
                         name.empty() ? "an empty kind" : ("\"" + name + "\"").c_str(), kinds.c_str());
            return false;
        }
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg.rfind("--blocks=", 0) == 0)
            options.blocks = std::max(1, std::atoi(arg.c_str() + 9));
        else if (arg.rfind("--seconds=", 0) == 0)
            options.seconds = std::max(0.1, std::atof(arg.c_str() + 10));
        else if (arg == "--picture")
            options.picture = true;
        else if (arg.rfind("--only=", 0) == 0) {
            options.only = arg.substr(7);
            if (!onlyKinds(options.only))
                std::exit(2);
        } else
            std::fprintf(stderr, "scene_frame_bench: ignoring %s\n", arg.c_str());
    }
    return options;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The start of Scene::frame for a stopped light and no keys: clear, the
// camera's step, the light, the projection with the far plane at infinity.
void beginFrame(Scene& scene)
{
    glClearStencil(128);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scene.camera->navigate(scene.frameRate, cameraMode);
    const GLfloat light[] = {lightPosition.x, lightPosition.y, lightPosition.z, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    loadFrameProjectionAndView(scene, false);
}

// The end of Scene::frame: the frame rate and the status line.
void endFrame(Scene& scene)
{
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    scene.font->beginText();
    scene.frameRate = static_cast<float>(1.0 / scene.timer.elapsed());
    scene.timer.restart();
    averageFrameRate(1.0f / scene.frameRate, scene.rateTime, scene.rateFrames, scene.shownRate);
    formatRate(scene.shownRate, scene.rateText);
    drawStatusLine(*scene.font, scene.rateText, q3Mouse, cameraMode);
    scene.font->endText();
}

// The scene lit in one pass, as the lit pass draws it but with no stencil
// test and its own depth test, and the light's marker.
void unshadowedFrame(Scene& scene)
{
    beginFrame(scene);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    for (MeshModel* caster : shownCasters(scene))
        caster->draw(DRAW_SHADED);
    scene.okolie->draw(DRAW_SHADED);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    scene.drawLightMarker(lightPosition, MARKER_SIZE, 1.0f, 1.0f, 1.0f);
    glDepthFunc(GL_LEQUAL);
    endFrame(scene);
}

// The passes of drawShadowedScene, one by one, for the profile. Without
// volumes the volume pass is given no casters, so it still leaves the state
// the lit pass needs and redraws the marker. Unfilled, the whole volume pass
// is discarded before the rasteriser (the marker's redraw with it).
enum class Volumes { DRAWN, LEFT_OUT, UNFILLED };
enum class Text { SHOWN, LEFT_OUT };

void passesFrame(Scene& scene, Volumes volumes, Text text = Text::SHOWN)
{
    beginFrame(scene);
    const ShownCasters casters = shownCasters(scene);
    depthPass(scene, casters, lightPosition);
    if (volumes == Volumes::UNFILLED)
        glEnable(GL_RASTERIZER_DISCARD);
    const VolumePlan plan =
        planVolumes(volumes == Volumes::LEFT_OUT ? ShownCasters{} : casters, lightPosition, VolumeView::current(false));
    volumePass(scene, plan, lightPosition);
    glDisable(GL_RASTERIZER_DISCARD);
    litPass(scene, casters);
    if (text == Text::SHOWN)
        endFrame(scene);
}

// Scene::frame with Z held: z-pass counting, no caps, the far plane finite.
void zPassFrame(Scene& scene)
{
    KeyState['Z'] = 1;
    scene.frame();
    KeyState['Z'] = 0;
}

// Scene::frame with the light turning, so that every caster's light-facing
// flags and silhouette are recomputed in each frame.
void turningLightFrame(Scene& scene)
{
    lightRotating = true;
    scene.frame();
    lightRotating = false;
}

// Back to the light stopped at its start and its shadow data, so that every
// block sees the same picture.
void stopLight(Scene& scene)
{
    lightRotating = false;
    lightPosition = START_LIGHT_POSITION;
    for (MeshModel* caster : shownCasters(scene))
        computeShadowData(*caster, lightPosition);
}

void clearOnlyFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The main loop's work around a frame: the waiting messages, then the swap.
void present()
{
    Message message;
    while (platform().peekMessage(message))
        platform().dispatchMessage(message);
    platform().swapBuffers(deviceContext);
}

// Frames of one kind: a few to settle, then as many as fit in `seconds`.
template <typename Draw>
double block(double seconds, Draw draw)
{
    using Clock = std::chrono::steady_clock;
    for (int k = 0; k < 10; ++k) {
        draw();
        present();
    }
    glFinish();
    const Clock::time_point start = Clock::now();
    int frames = 0;
    double elapsed = 0;
    do {
        draw();
        present();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return frames / elapsed;
}

// Milliseconds of CPU time for updateLightFacing and buildSilhouette on all
// six casters, the light moved by a little every time.
double refreshMilliseconds(Scene& scene, double seconds)
{
    using Clock = std::chrono::steady_clock;
    const ShownCasters casters = shownCasters(scene);
    std::vector<double> times;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Vector3 light = lightPosition;
    while (Clock::now() < end || times.size() < 5) {
        light.x += 1e-4f;
        const Clock::time_point start = Clock::now();
        for (MeshModel* caster : casters)
            computeShadowData(*caster, light);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Back to the stopped light's data.
    for (MeshModel* caster : casters)
        computeShadowData(*caster, lightPosition);
    return median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    // As the program starts.
    keepFreedMemory();
    chooseDataFolder();

    GlTestWindow gl(WIDTH, HEIGHT);
    if (!gl.ready()) {
        std::fprintf(stderr, "scene_frame_bench: no OpenGL window: %s (is DISPLAY set?)\n", gl.failure());
        return 1;
    }
    window = gl.handle();
    deviceContext = gl.deviceContext();

    // The program's state at its start, then the light stopped where it starts.
    std::memset(KeyState, 0, sizeof KeyState);
    settings = Settings{};
    settings.fullscreen = false;
    sceneFailed = false;
    cameraMode = START_CAMERA_MODE;
    lightRotating = false;
    lightPosition = START_LIGHT_POSITION;

    Scene scene;
    if (sceneFailed) {
        std::fprintf(stderr, "scene_frame_bench: the scene did not load (is data/ in the working folder?)\n");
        return 1;
    }
    Rect client;
    platform().getClientRect(window, client);
    if (client.right - client.left != WIDTH || client.bottom - client.top != HEIGHT) {
        std::fprintf(stderr, "scene_frame_bench: the window is %d x %d, not %d x %d\n", client.right - client.left,
                     client.bottom - client.top, WIDTH, HEIGHT);
        return 1;
    }
    // The mouse is left alone ("3ds" mode): the view stays the start view.
    q3Mouse = false;
    scene.camera->releaseMouse();
    scene.showAnuloid = scene.showKocka = true;
    // The shadow data of every caster, also for kinds that draw the passes
    // without the frame's refresh.
    stopLight(scene);

    enum Kind {
        SHADOWED,
        FIRST_DRAWING,
        UNSHADOWED,
        CLEAR_ONLY,
        PASSES,
        NO_VOLUMES,
        NO_FILL,
        NO_TEXT,
        Z_PASS,
        TURNING_LIGHT,
        KINDS
    };
    static_assert(sizeof KIND_NAMES / sizeof KIND_NAMES[0] == KINDS);
    const char* const* names = KIND_NAMES;
    std::vector<double> rates[KINDS];
    const std::function<void()> draws[KINDS] = {
        [&] { scene.frame(); },
        [&] { drawReferenceFrame(scene); },
        [&] { unshadowedFrame(scene); },
        clearOnlyFrame,
        [&] { passesFrame(scene, Volumes::DRAWN); },
        [&] { passesFrame(scene, Volumes::LEFT_OUT); },
        [&] { passesFrame(scene, Volumes::UNFILLED); },
        [&] { passesFrame(scene, Volumes::DRAWN, Text::LEFT_OUT); },
        [&] { zPassFrame(scene); },
        [&] { turningLightFrame(scene); },
    };
    bool measured[KINDS] = {};
    for (int kind = 0; kind < KINDS; ++kind)
        measured[kind] = options.only.empty() || ("," + options.only + ",").find(std::string(",") + names[kind] + ",") != std::string::npos;
    for (int b = 0; b < options.blocks; ++b) {
        for (int kind = 0; kind < KINDS; ++kind) {
            if (measured[kind])
                rates[kind].push_back(block(options.seconds, draws[kind]));
        }
        stopLight(scene);
    }
    const double refresh = refreshMilliseconds(scene, options.seconds);

    bool pictureFailed = false;
    if (options.picture) {
        for (int k = 0; k < 3; ++k) {
            scene.frame();
            present();
        }
        KeyState[VK_F12] = 1;
        scene.frame();
        pictureFailed = KeyState[VK_F12] != 0;
        present();
    }

    for (int kind = 0; kind < KINDS; ++kind)
        if (measured[kind])
            std::printf("%s %.1f\n", names[kind], median(rates[kind]));
    std::printf("refresh-ms %.3f\n", refresh);
    return pictureFailed ? 1 : 0;
}
