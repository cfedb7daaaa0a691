// Model loading and the per-light shadow refresh, each against a yardstick
// run in the same process, interleaved at random:
//   - the full load of a 60,000-face closed object (read, neighbours,
//     normals) against lib3ds merely parsing the same file;
//   - updateLightFacing plus buildSilhouette over 500,000 faces against one
//     plain pass that reads every plane and neighbour entry, with a count of
//     the allocations made after the first refresh;
//   - the material lookup of files with many materials and many face groups
//     naming a material that none of them has, at two sizes and at the size
//     past the reader's bound on materials: the time per material and group
//     stays the same when both double.
// The ratios of the medians are printed at the end.
#include <benchmark/benchmark.h>

#include <lib3ds/file.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <string>

#include <unistd.h>

#include "mesh/mesh_model.h"
#include "platform/platform.h"
#include "shell/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/support/scripted_platform.h"

// Every allocation is counted through the replaced global operators below.
// They pair malloc with free on purpose, which GCC's inliner mistakes for a
// new/free mismatch at the call sites.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::string writeFile(const std::string& name, const std::string& bytes)
{
    std::string path = "/tmp/penumbrix-bench-" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A closed torus of 300 x 100 x 2 = 60,000 faces on 30,000 shared vertices.
const std::string& closedObjectFile()
{
    static const std::string path = [] {
        std::vector<Vector3> vertices;
        std::vector<Triangle> faces;
        torus({0, 0, 0}, 4, 1, 300, 100, vertices, faces);
        return writeFile("closed.3ds", modelFile({meshObject("Torus", {vertexList(vertices), faceList(faces)})}));
    }();
    return path;
}

// Eight tori of 62,500 faces each: 500,000 faces.
MeshModel& bigCaster()
{
    static MeshModel* model = [] {
        std::vector<FileChunk> entries;
        for (int i = 0; i < 8; ++i) {
            std::vector<Vector3> vertices;
            std::vector<Triangle> faces;
            torus({static_cast<float>(i % 4) * 12 - 18, 0, static_cast<float>(i / 4) * 12 - 6}, 4, 1, 250, 125, vertices,
                  faces);
            entries.push_back(meshObject("Torus", {vertexList(vertices), faceList(faces)}));
        }
        std::string path = writeFile("big.3ds", modelFile(entries));
        auto* made = new MeshModel(path.c_str(), 2, true, false);
        std::remove(path.c_str());
        return made;
    }();
    return *model;
}

// `materials` materials m0, m1, ... and one object whose mesh holds `groups`
// face groups of no faces naming "missing".
std::string manyMaterialsFile(int materials, int groups)
{
    std::vector<FileChunk> entries;
    for (int i = 0; i < materials; ++i)
        entries.push_back(chunk(0xAFFF, {}, {chunk(0xA000, text("m" + std::to_string(i)))}));
    std::vector<FileChunk> lists = {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faceList({{0, 1, 2}})};
    for (int i = 0; i < groups; ++i)
        lists.push_back(faceGroup("missing", {}));
    entries.push_back(meshObject("Groups", std::move(lists)));
    return modelFile(std::move(entries));
}

const Vector3 LIGHTS[2] = {{3, 25, 7}, {-5, 18, -2}};

void fullLoad(benchmark::State& state)
{
    const std::string& path = closedObjectFile();
    for (auto _ : state) {
        MeshModel model(path.c_str(), 2, true, false);
        benchmark::DoNotOptimize(model.objects.data());
    }
    if (sceneFailed)
        state.SkipWithError("the model did not load");
    state.counters["ns_per_face"] =
        benchmark::Counter(60000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}

void lib3dsParse(benchmark::State& state)
{
    const std::string& path = closedObjectFile();
    for (auto _ : state) {
        Lib3dsFile* file = lib3ds_file_load(path.c_str());
        benchmark::DoNotOptimize(file);
        if (!file) {
            state.SkipWithError("lib3ds did not read the file");
            break;
        }
        lib3ds_file_free(file);
    }
}

void shadowRefresh(benchmark::State& state)
{
    MeshModel& model = bigCaster();
    // The first refresh for each light sizes the silhouette lists.
    for (const Vector3& light : LIGHTS) {
        model.updateLightFacing(light);
        model.buildSilhouette();
    }
    long before = allocations.load();
    int turn = 0;
    for (auto _ : state) {
        model.updateLightFacing(LIGHTS[turn]);
        model.buildSilhouette();
        turn ^= 1;
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
    std::size_t edges = 0;
    for (const MeshObject& object : model.objects)
        edges += object.silhouette.size();
    state.counters["edges"] = static_cast<double>(edges);
}

void materialLookup(benchmark::State& state)
{
    const int materials = static_cast<int>(state.range(0));
    const int groups = static_cast<int>(state.range(1));
    const std::string path = writeFile("materials-" + std::to_string(materials) + ".3ds",
                                       manyMaterialsFile(materials, groups));
    for (auto _ : state) {
        MeshModel model(path.c_str(), 2, false, false);
        benchmark::DoNotOptimize(model.objects.data());
    }
    std::remove(path.c_str());
    // The file past the bound is refused as damaged; the others must load.
    sceneFailed = false;
    state.counters["time_per_item"] = benchmark::Counter(
        static_cast<double>(materials + groups) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void plainPass(benchmark::State& state)
{
    MeshModel& model = bigCaster();
    for (auto _ : state) {
        float planes = 0;
        std::int32_t neighbors = 0;
        for (const MeshObject& object : model.objects) {
            const ShadowFace* face = object.shadowFaces;
            for (std::uint32_t f = 0; f < object.faceCount; ++f) {
                planes += face[f].plane[0] + face[f].plane[1] + face[f].plane[2] + face[f].plane[3];
                neighbors += face[f].neighbor[0] + face[f].neighbor[1] + face[f].neighbor[2];
            }
        }
        benchmark::DoNotOptimize(planes);
        benchmark::DoNotOptimize(neighbors);
    }
}

BENCHMARK(fullLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(lib3dsParse)->Unit(benchmark::kMillisecond);
BENCHMARK(shadowRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(plainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(materialLookup)->Args({32767, 70000})->Args({65535, 140000})->Args({140000, 140000})->Unit(benchmark::kMillisecond);

// Keeps the medians of the repeated runs for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        ratio("full load / lib3ds parse", "fullLoad", "lib3dsParse", 1.0);
        ratio("light refresh / plain pass", "shadowRefresh", "plainPass", 2.0);
        // Linear time doubles with the file; a scan per group would take four times as long.
        ratio("lookup, double size / size", "materialLookup/65535/140000", "materialLookup/32767/70000", 2.5);
    }

private:
    void ratio(const char* what, const char* ours, const char* yardstick, double target)
    {
        if (!medians.count(ours) || !medians.count(yardstick))
            return;
        double value = medians[ours] / medians[yardstick];
        std::printf("ratio %-28s %.3f (target at most %.1f)\n", what, value, target);
    }

    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv)
{
    ScriptedPlatform scripted;
    scripted.install();
    // Repeated and interleaved unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=12";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::remove(closedObjectFile().c_str());
    return 0;
}
