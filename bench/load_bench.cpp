// Model loading against the readers people would use instead, on the same
// files in the same process, interleaved at random:
//   - ours: the full load as the scene makes a shadow caster (read,
//     neighbours, normals and planes; no textures, as there is no context);
//   - lib3ds 1.3: its parse of the file into its own records, nothing more;
//   - assimp: ReadFile with no post-processing, and with smooth normals and
//     joined vertices (the nearest it comes to what we build);
//   - Irrlicht 1.8: its 3DS mesh loader on the null device, the mesh taken
//     out of the scene manager's cache after every load so that each one
//     reads the file. The textures that the shipped models name stay in the
//     driver's cache after the first load, so they are decoded once.
// The files: every model shipped in data/ (or in the folder that --models=
// names), and closed tori written here of 1,000, 10,000 and 60,000 faces,
// and eight of 60,000 in one file.
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <lib3ds/file.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/irrlicht_peer.h"
#include "bench/ratio_table.h"
#include "mesh/mesh_model.h"
#include "state/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/support/scripted_platform.h"

namespace {

struct ModelFile {
    std::string label;  // for the table
    std::string path;
};

std::string faceCount(std::size_t faces)
{
    std::string digits = std::to_string(faces);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

class GeneratedFiles {
public:
    GeneratedFiles()
    {
        char pattern[] = "/tmp/penumbrix-bench-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~GeneratedFiles() { std::filesystem::remove_all(folder); }

    // `count` tori of rings x sides x 2 faces each, side by side.
    std::string tori(const std::string& name, int count, int rings, int sides)
    {
        std::vector<FileChunk> entries;
        for (int i = 0; i < count; ++i) {
            std::vector<Vector3> vertices;
            std::vector<Triangle> faces;
            torus({static_cast<float>(i % 4) * 12 - 18, 0, static_cast<float>(i / 4) * 12 - 6}, 4, 1, rings, sides,
                  vertices, faces);
            entries.push_back(meshObject("Torus" + std::to_string(i), {vertexList(vertices), faceList(faces)}));
        }
        std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << modelFile(entries);
        return path;
    }

private:
    std::string folder;
};

void ours(benchmark::State& state, const std::string& path)
{
    sceneFailed = false;
    for (auto _ : state) {
        MeshModel model(path.c_str(), 2, true, false);
        benchmark::DoNotOptimize(model.objects.data());
    }
    if (sceneFailed)
        state.SkipWithError("the model did not load");
}

void lib3ds(benchmark::State& state, const std::string& path)
{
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

void assimp(benchmark::State& state, const std::string& path, unsigned flags)
{
    Assimp::Importer importer;
    for (auto _ : state) {
        const aiScene* scene = importer.ReadFile(path, flags);
        benchmark::DoNotOptimize(scene);
        if (!scene) {
            state.SkipWithError(importer.GetErrorString());
            break;
        }
        importer.FreeScene();
    }
}

void irrlicht(benchmark::State& state, const std::string& path)
{
    if (!irrlichtReady()) {
        state.SkipWithError("no Irrlicht null device");
        return;
    }
    for (auto _ : state) {
        if (!irrlichtLoadMesh(path.c_str())) {
            state.SkipWithError("Irrlicht did not read the file");
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ScriptedPlatform scripted;
    scripted.install();

    // --models=DIR loads the 3DS files of another folder instead of data/.
    std::string models = PENUMBRIX_DATA_DIR;
    std::vector<char*> args;
    for (int k = 0; k < argc; ++k) {
        if (std::string(argv[k]).rfind("--models=", 0) == 0)
            models = argv[k] + 9;
        else
            args.push_back(argv[k]);
    }

    std::vector<ModelFile> files;
    std::vector<std::filesystem::path> shipped;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(models, missing))
        if (entry.path().extension() == ".3ds")
            shipped.push_back(entry.path());
    std::sort(shipped.begin(), shipped.end());
    for (const std::filesystem::path& path : shipped)
        files.push_back({path.filename().string(), path.string()});

    GeneratedFiles generated;
    files.push_back({"torus", generated.tori("torus-1000.3ds", 1, 25, 20)});
    files.push_back({"torus", generated.tori("torus-10000.3ds", 1, 100, 50)});
    files.push_back({"torus", generated.tori("torus-60000.3ds", 1, 300, 100)});
    files.push_back({"eight tori", generated.tori("tori-8x60000.3ds", 8, 300, 100)});

    struct Peer {
        const char* key;
        const char* what;
    };
    const Peer peers[] = {{"lib3ds", "lib3ds parse"},
                          {"assimp", "assimp ReadFile"},
                          {"assimp-normals", "assimp ReadFile + smooth normals, joined vertices"},
                          {"irrlicht", "Irrlicht 3DS loader"}};
    std::vector<RatioRow> rows;
    for (ModelFile& file : files) {
        sceneFailed = false;
        std::size_t faces = 0;
        {
            MeshModel model(file.path.c_str(), 2, true, false);
            for (const MeshObject& object : model.objects)
                faces += object.faceCount;
        }
        file.label += " (" + faceCount(faces) + " faces)";
        const std::string name = std::filesystem::path(file.path).filename().string();
        const std::string path = file.path;
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), [path](benchmark::State& s) { ours(s, path); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("lib3ds/" + name).c_str(), [path](benchmark::State& s) { lib3ds(s, path); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("assimp/" + name).c_str(), [path](benchmark::State& s) { assimp(s, path, 0); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("assimp-normals/" + name).c_str(), [path](benchmark::State& s) {
            assimp(s, path, aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("irrlicht/" + name).c_str(), [path](benchmark::State& s) { irrlicht(s, path); })
            ->Unit(benchmark::kMillisecond);
        for (const Peer& peer : peers)
            rows.push_back({"3DS load, " + file.label + ", vs " + peer.what, "ours/" + name,
                            std::string(peer.key) + "/" + name, 1.0});
    }
    // The first Irrlicht load of a shipped model decodes its textures; do
    // that before anything is timed.
    for (const ModelFile& file : files)
        irrlichtLoadMesh(file.path.c_str());

    int status = runRatioTable(static_cast<int>(args.size()), args.data(), rows);
    irrlichtShutdown();
    return status;
}
