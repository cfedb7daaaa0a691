// Any bytes as a model file: the reader must stay inside its buffers, never
// loop, and leave a model whose counts, indices and neighbours all hold;
// the light-facing and silhouette steps then run on whatever was read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "mesh/mesh_model.h"
#include "mesh/model_damage.h"
#include "state/scene_failed.h"
#include "tests/support/scripted_platform.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ScriptedPlatform* scripted = [] {
        auto* made = new ScriptedPlatform;
        made->install();
        return made;
    }();
    static const std::string path = "/tmp/penumbrix-model-fuzz-" + std::to_string(getpid()) + ".3ds";

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    scripted->boxes.clear();
    sceneFailed = false;
    {
        ModelDamage damage;
        MeshModel model(path.c_str(), 2, true, false, &damage);
        check(model.file == nullptr);
        for (const MeshObject& object : model.objects) {
            check((object.vertexCount == 0) == (object.vertices == nullptr));
            check(object.texCoordCount == 0 || object.texCoords);
            check(object.faceCount == 0 || object.faces);
            for (std::uint32_t f = 0; f < object.faceCount; ++f) {
                for (int k = 0; k < 3; ++k) {
                    check(object.faces[f].index[k] < object.vertexCount);
                    if (object.shadowFaces) {
                        std::int32_t n = object.shadowFaces[f].neighbor[k];
                        check(n >= -1 && n < static_cast<std::int32_t>(object.faceCount));
                    }
                }
            }
        }
        // A failed read shows exactly one error; a sound one none.
        std::size_t errors = 0;
        for (const ShownBox& box : scripted->boxes)
            errors += box.caption == "Error";
        check(errors == (sceneFailed ? 1u : 0u));
        // Damage is told where it lies, inside the file, exactly when the
        // damage message was shown.
        std::size_t damaged = 0;
        for (const ShownBox& box : scripted->boxes)
            damaged += box.text.rfind("The file is damaged: ", 0) == 0;
        check(damage.found == (damaged == 1));
        check(!damage.found || (damage.offset < size && !damage.what.empty()));
        model.updateLightFacing({1.5f, 20.0f, -3.0f});
        model.buildSilhouette();
        for (const MeshObject& object : model.objects)
            for (const SilhouetteEdge& edge : object.silhouette)
                check(edge.from < object.vertexCount && edge.to < object.vertexCount);
    }
    std::remove(path.c_str());
    return 0;
}
