// Neighbours and the per-light shadow refresh, each against a yardstick run
// in the same process, interleaved at random:
//   - buildAdjacency on closed tori of 1,000 and 10,000 faces against the
//     pairwise search that states the rule (quadratic, so no larger);
//   - updateLightFacing plus buildSilhouette over 500,000 faces against one
//     plain pass that reads every plane and neighbour entry (the memory
//     floor), with a count of the allocations made after the first refresh;
//   - the material lookup of files with many materials and many face groups
//     naming a material that none of them has, at two sizes and at the size
//     past the reader's bound on materials: the time per material and group
//     stays the same when both double.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/ratio_table.h"
#include "mesh/mesh_model.h"
#include "platform/platform.h"
#include "state/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/mesh/pairwise_neighbors.h"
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

// A closed torus of rings x sides x 2 faces, loaded once.
MeshModel& closedTorus(int rings, int sides)
{
    std::vector<Vector3> vertices;
    std::vector<Triangle> faces;
    torus({0, 0, 0}, 4, 1, rings, sides, vertices, faces);
    std::string path = writeFile("torus.3ds", modelFile({meshObject("Torus", {vertexList(vertices), faceList(faces)})}));
    auto* made = new MeshModel(path.c_str(), 2, true, false);
    std::remove(path.c_str());
    return *made;
}

MeshModel& torusOf(int faces)
{
    static MeshModel& small = closedTorus(25, 20);
    static MeshModel& large = closedTorus(100, 50);
    return faces == 1000 ? small : large;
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

void adjacency(benchmark::State& state)
{
    MeshModel& model = torusOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        model.buildAdjacency();
        benchmark::DoNotOptimize(model.objects[0].shadowFaces);
        benchmark::ClobberMemory();
    }
    if (sceneFailed)
        state.SkipWithError("no memory for the neighbours");
}

void pairwiseSearch(benchmark::State& state)
{
    const MeshObject& object = torusOf(static_cast<int>(state.range(0))).objects[0];
    for (auto _ : state) {
        std::vector<std::array<std::int32_t, 3>> neighbors = pairwiseNeighbors(object);
        benchmark::DoNotOptimize(neighbors.data());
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

BENCHMARK(adjacency)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(pairwiseSearch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(shadowRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(plainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(materialLookup)->Args({32767, 70000})->Args({65535, 140000})->Args({140000, 140000})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ScriptedPlatform scripted;
    scripted.install();
    return runRatioTable(argc, argv,
                         {{"adjacency, torus (1,000 faces), vs the pairwise search", "adjacency/1000",
                           "pairwiseSearch/1000", 1.0},
                          {"adjacency, torus (10,000 faces), vs the pairwise search", "adjacency/10000",
                           "pairwiseSearch/10000", 1.0},
                          {"light refresh (updateLightFacing + buildSilhouette), 500,000 faces, vs one plain read "
                           "of planes and neighbours",
                           "shadowRefresh", "plainPass", 2.0},
                          // Linear time doubles with the file; a scan per group would take four times as long.
                          {"3DS material lookup, 65,535 materials and 140,000 face groups, vs half of each",
                           "materialLookup/65535/140000", "materialLookup/32767/70000", 2.5}});
}
