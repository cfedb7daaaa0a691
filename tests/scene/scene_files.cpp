/*
 * Builds the contents of a test scene's data folder in memory, then writes them to disk.
 * smallScene fills a SceneFiles record with complete file images: a hand-assembled font bitmap and
 * one model per object, each made of a vertex list and a face list. A test may then replace or
 * empty single entries before writeSceneFiles puts them under their fixed paths. Nothing reaches
 * the disk until that last call, so it must run before a scene is loaded.
 */
#include "tests/scene/scene_files.h"

#include "tests/mesh/model_file.h"
#include "tests/support/scratch_directory.h"

namespace {

// A 24-bit BMP of one colour; rows of 3 x 32 bytes need no padding.
std::string whiteBmp(int side)
{
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(3 * side * side);
    // The pixels start after 54 header bytes, 14 for the file header and 40 for the info header. A
    // side of 32 gives 3072 pixel bytes and a file size of 3126.
    std::string file = "BM" + u32(54 + pixelBytes) + u32(0) + u32(54);
    file += u32(40) + u32(static_cast<std::uint32_t>(side)) + u32(static_cast<std::uint32_t>(side)) + u16(1) +
            u16(24) + u32(0) + u32(pixelBytes) + u32(0) + u32(0) + u32(0) + u32(0);
    file += std::string(pixelBytes, '\xff');
    return file;
}

}  // namespace

std::string cubeModel(Vector3 centre, float half)
{
    return modelFile({meshObject("Cube", {vertexList(cubeVertices(centre, half)), faceList(cubeFaces())})});
}

std::string floorModel(float half)
{
    // Counter-clockwise seen from above: its normal points up.
    const std::vector<Vector3> corners = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    // Both triangles start at corner 0 and share the diagonal to corner 2, wound the same way so
    // that their normals agree.
    return modelFile({meshObject("Floor", {vertexList(corners), faceList({{0, 1, 2}, {0, 2, 3}})})});
}

SceneFiles smallScene(const std::string& settings)
{
    SceneFiles files;
    files.settings = settings;
    files.font = whiteBmp(32);
    files.okolie = floorModel(FLOOR_HALF);
    files.fontana = cubeModel(FONTANA_CENTRE, CUBE_HALF);
    files.stlpy = cubeModel(STLPY_CENTRE, CUBE_HALF);
    files.stred = cubeModel(STRED_CENTRE, CUBE_HALF);
    files.vrch = cubeModel(VRCH_CENTRE, CUBE_HALF);
    files.anuloid = cubeModel(ANULOID_CENTRE, CUBE_HALF);
    files.kocka = cubeModel(KOCKA_CENTRE, CUBE_HALF);
    return files;
}

void writeSceneFiles(const ScratchDirectory& directory, const SceneFiles& files)
{
    const std::pair<const char*, const std::string*> entries[] = {
        {"data/init.txt", &files.settings},       {"data/font.bmp", &files.font},
        {"data/26_okolie.3ds", &files.okolie},   {"data/26_fontana.3ds", &files.fontana},
        {"data/26_stlpy.3ds", &files.stlpy},     {"data/26_stred.3ds", &files.stred},
        {"data/26_vrch.3ds", &files.vrch},       {"data/3anuloid.3ds", &files.anuloid},
        {"data/kocka.3ds", &files.kocka},
    };
    for (const auto& [path, bytes] : entries) {
        // Skipping an empty entry lets a test stage a missing file by clearing its string.
        if (!bytes->empty())
            directory.write(path, *bytes);
    }
}
