// Frames of the real Scene, built from the shipped data/, in an 800 x 600
// window of the program's pixel format on $DISPLAY (Mesa's llvmpipe under
// Xvfb in the figures we quote): the light stopped at its start, the start
// view, all six casters shown. One benchmark iteration is one frame and its
// presentation, as the main loop does it:
//
//   fullFrame       Scene::frame: z-fail with caps, the lit pass, the text
//   litPassOnly     the same scene lit in one pass, no depth pass and no
//                   shadow volumes, with the marker and the status line
//   clearAndSwap    a frame that only clears and swaps: the floor
//
// and, to tell where the full frame's time goes, variants built from the
// same passes as Scene::frame:
//
//   passes          depth pass, volume pass, lit pass and the text, as
//                   Scene::frame draws them (its time should match fullFrame)
//   volumesUnfilled the same, the volumes cut to one pixel by the scissor:
//                   their vertices are still sent, set up and clipped, but
//                   almost nothing is filled
//   noVolumes       depth pass and lit pass without the volume pass
//   noText          passes without the status line
//   zPassFrame      Scene::frame with Z held: no caps, finite far plane
//   turningLight    Scene::frame with the light turning, so every caster's
//                   light-facing flags and silhouette are recomputed
//   shadowRefresh   that recomputation alone, on the CPU, for the six casters
//
// Runs are repeated and interleaved at random (unless the command line says
// otherwise), and the medians give the closing lines: the ratios of the full
// frame to the unshadowed one (the target is at most 3) and to the floor, and
// the milliseconds that the volume fill, the volume geometry, the text and
// the silhouette refresh add to a frame.
//
//   frame_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "font/bitmap_font.h"
#include "mesh/mesh_model.h"
#include "scene/frame_rate.h"
#include "scene/frame_state.h"
#include "scene/scene.h"
#include "scene/scene_text.h"
#include "scene/shadow_passes.h"
#include "scene/shadow_refresh.h"
#include "shell/key_state.h"
#include "shell/scene_failed.h"
#include "shell/settings.h"
#include "shell/window_handles.h"
#include "tests/support/gl_test_window.h"

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr float MARKER_SIZE = 0.5f;

Scene* scene = nullptr;

// The main loop's work around a frame: the waiting messages, then the swap.
void present()
{
    Message message;
    while (platform().peekMessage(message))
        platform().dispatchMessage(message);
    platform().swapBuffers(deviceContext);
}

// The start of Scene::frame for a stopped light and no keys: the clear, the
// camera's step, the light, the projection with the far plane at infinity.
void beginFrame()
{
    glClearStencil(128);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scene->camera->navigate(scene->frameRate, cameraMode);
    const GLfloat light[] = {lightPosition.x, lightPosition.y, lightPosition.z, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    loadFrameProjectionAndView(*scene, false);
}

// The end of Scene::frame: the frame rate and the status line.
void text()
{
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    scene->font->beginText();
    scene->frameRate = static_cast<float>(1.0 / scene->timer.elapsed());
    scene->timer.restart();
    averageFrameRate(1.0f / scene->frameRate, scene->rateTime, scene->rateFrames, scene->shownRate);
    formatRate(scene->shownRate, scene->rateText);
    drawStatusLine(*scene->font, scene->rateText, q3Mouse, cameraMode);
    scene->font->endText();
}

void depthPass(const ShownCasters& casters)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    scene->okolie->draw(1);
    for (MeshModel* caster : casters)
        caster->draw(1);
    scene->drawLightMarker(lightPosition, MARKER_SIZE, 1.0f, 1.0f, 1.0f);
}

enum class Volumes { DRAWN, UNFILLED, LEFT_OUT };

// z-fail: front faces decrement, back faces increment where the depth test fails.
void volumePass(const ShownCasters& casters, Volumes volumes)
{
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glStencilMask(0xFF);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    if (volumes != Volumes::LEFT_OUT) {
        if (volumes == Volumes::UNFILLED) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
        for (MeshModel* caster : casters)
            caster->drawShadowVolume(lightPosition, true);
        glCullFace(GL_FRONT);
        glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
        for (MeshModel* caster : casters)
            caster->drawShadowVolume(lightPosition, true);
        glCullFace(GL_BACK);
        glDisable(GL_SCISSOR_TEST);
    }
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_EQUAL);
    glColor3f(1.0f, 1.0f, 1.0f);
    scene->drawLightMarker(lightPosition, MARKER_SIZE, 1.0f, 1.0f, 1.0f);
}

void litPass(const ShownCasters& casters, bool stencil)
{
    glEnable(GL_TEXTURE_2D);
    if (stencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 128, 0xFF);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (MeshModel* caster : casters)
        caster->draw(1);
    scene->okolie->draw(1);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_LEQUAL);
}

void passesFrame(Volumes volumes, bool withText)
{
    beginFrame();
    const ShownCasters casters = shownCasters(*scene);
    depthPass(casters);
    volumePass(casters, volumes);
    litPass(casters, true);
    if (withText)
        text();
}

// The scene lit in one pass with its own depth test, and the marker.
void litPassOnlyFrame()
{
    beginFrame();
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    litPass(shownCasters(*scene), false);
    glDisable(GL_TEXTURE_2D);
    scene->drawLightMarker(lightPosition, MARKER_SIZE, 1.0f, 1.0f, 1.0f);
    text();
}

template <typename Draw>
void frames(benchmark::State& state, Draw draw)
{
    for (auto _ : state) {
        draw();
        present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void fullFrame(benchmark::State& state)
{
    frames(state, [] { scene->frame(); });
}

void litPassOnly(benchmark::State& state)
{
    frames(state, litPassOnlyFrame);
}

void clearAndSwap(benchmark::State& state)
{
    frames(state, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); });
}

void passes(benchmark::State& state)
{
    frames(state, [] { passesFrame(Volumes::DRAWN, true); });
}

void volumesUnfilled(benchmark::State& state)
{
    frames(state, [] { passesFrame(Volumes::UNFILLED, true); });
}

void noVolumes(benchmark::State& state)
{
    frames(state, [] { passesFrame(Volumes::LEFT_OUT, true); });
}

void noText(benchmark::State& state)
{
    frames(state, [] { passesFrame(Volumes::DRAWN, false); });
}

void zPassFrame(benchmark::State& state)
{
    KeyState['Z'] = 1;
    frames(state, [] { scene->frame(); });
    KeyState['Z'] = 0;
}

// The light turns from its start and is put back afterwards, so that the
// other runs see the same picture whatever the order.
void turningLight(benchmark::State& state)
{
    lightRotating = true;
    frames(state, [] { scene->frame(); });
    lightRotating = false;
    lightPosition = START_LIGHT_POSITION;
    for (MeshModel* caster : shownCasters(*scene))
        computeShadowData(*caster, lightPosition);
}

// The light moves by a little every time, as the turning light does.
void shadowRefresh(benchmark::State& state)
{
    const ShownCasters casters = shownCasters(*scene);
    Vector3 light = lightPosition;
    for (auto _ : state) {
        light.x += 1e-4f;
        for (MeshModel* caster : casters)
            computeShadowData(*caster, light);
    }
    for (MeshModel* caster : casters)
        computeShadowData(*caster, lightPosition);
}

BENCHMARK(fullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(litPassOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(clearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(passes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(volumesUnfilled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(noVolumes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(noText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(zPassFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(turningLight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(shadowRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the medians of the repeated runs for the closing lines.
class FrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        ratio("full frame / lit pass only", "fullFrame", "litPassOnly", 3.0);
        ratio("full frame / clear and swap", "fullFrame", "clearAndSwap", 0.0);
        ratio("passes / full frame", "passes", "fullFrame", 0.0);
        share("volume fill", "passes", "volumesUnfilled");
        share("volume geometry (sent, clipped, set up)", "volumesUnfilled", "noVolumes");
        share("status line", "passes", "noText");
        share("silhouette refresh of a turning light", "turningLight", "fullFrame");
        share("depth pass and stencil test", "noVolumes", "litPassOnly");
    }

private:
    bool have(const char* a, const char* b) { return medians.count(a) && medians.count(b); }

    void ratio(const char* what, const char* ours, const char* yardstick, double target)
    {
        if (!have(ours, yardstick))
            return;
        std::printf("ratio %-40s %6.2f", what, medians[ours] / medians[yardstick]);
        if (target > 0)
            std::printf("  (target at most %.1f)", target);
        std::printf("\n");
    }

    // Milliseconds per frame that `with` takes beyond `without`.
    void share(const char* what, const char* with, const char* without)
    {
        if (!have(with, without))
            return;
        std::printf("time  %-40s %6.2f ms of %.2f ms\n", what, medians[with] - medians[without], medians["fullFrame"]);
    }

    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv)
{
    // The scene reads data/ relative to the working folder.
    if (chdir(PENUMBRIX_SOURCE_DIR) != 0) {
        std::fprintf(stderr, "frame_bench: cannot change to %s\n", PENUMBRIX_SOURCE_DIR);
        return 1;
    }
    GlTestWindow gl(WIDTH, HEIGHT);
    if (!gl.ready()) {
        std::fprintf(stderr, "frame_bench: no OpenGL window: %s (is DISPLAY set?)\n", gl.failure());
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

    Scene built;
    if (sceneFailed) {
        std::fprintf(stderr, "frame_bench: the scene did not load from %s/data\n", PENUMBRIX_SOURCE_DIR);
        return 1;
    }
    scene = &built;
    Rect client;
    platform().getClientRect(window, client);
    if (client.right - client.left != WIDTH || client.bottom - client.top != HEIGHT) {
        std::fprintf(stderr, "frame_bench: the window is %d x %d, not %d x %d\n", client.right - client.left,
                     client.bottom - client.top, WIDTH, HEIGHT);
        return 1;
    }
    // "3ds" mode: the camera leaves the pointer alone and keeps the start view.
    q3Mouse = false;
    scene->camera->releaseMouse();
    scene->showAnuloid = scene->showKocka = true;
    scene->frame();
    present();

    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
