// penumbrix-inspect model: what the program makes of a 3DS file, as JSON, for
// people who make their own scene files and for checking the reader against
// other readers.
//
// The model is built as the scene builds a shadow caster (reading, shadow
// faces, neighbours, normals), without a rendering context: each material's
// texture is looked for where the program looks for it and judged as the
// texture loader would load it, but not uploaded. The messages that the
// program would show in message boxes go to the error stream as
// "caption: text" and into the JSON. The JSON comes for every file, also one
// that is missing, empty or no 3DS file at all (`why` says what it is), and
// a damaged file is shown as far as it was read, with the reader's `damage`
// (the chunk, what it claims and what the file holds), since that is when a
// user needs to see what went wrong; both also go to the error stream. The
// status is 1 whenever the program would refuse the model (no file, a
// damaged file, a texture that cannot be read or fitted), 0 when it would
// load it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/file_signature.h"
#include "image/load_refusal.h"
#include "image/texture.h"
#include "mesh/material_textures.h"
#include "mesh/mesh_model.h"
#include "mesh/model_damage.h"
#include "platform/message_text.h"
#include "state/scene_failed.h"
#include "tools/inspect/image_verdict.h"
#include "tools/inspect/json_text.h"
#include "tools/inspect/message_catcher.h"
#include "tools/inspect/model_chunk_facts.h"
#include "tools/inspect/object_findings.h"
#include "tools/inspect/subcommands.h"

namespace {

// Edges (vertex index pairs, either direction) that three or more distinct
// faces share. A face that repeats a corner has the same edge twice, which
// still counts as one face.
std::size_t crowdedEdges(const MeshObject& object)
{
    std::vector<std::uint64_t> keys;  // edge, then face
    keys.reserve(object.faceCount * 3);
    for (std::uint32_t f = 0; f < object.faceCount; ++f) {
        for (int k = 0; k < 3; ++k) {
            std::uint64_t a = object.faces[f].index[k], b = object.faces[f].index[(k + 1) % 3];
            keys.push_back((std::min(a, b) << 16 | std::max(a, b)) << 32 | f);
        }
    }
    std::sort(keys.begin(), keys.end());
    std::size_t crowded = 0;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t faces = 0;
        std::size_t j = i;
        for (; j < keys.size() && keys[j] >> 32 == keys[i] >> 32; ++j)
            faces += j == i || keys[j] != keys[j - 1];
        crowded += faces >= 3;
        i = j;
    }
    return crowded;
}

// A texture file as the program's box names it.
std::string shownFile(const char* modelPath, const std::string& file)
{
    return textureFileText(modelPath, file).utf8();
}

std::string jsonTexture(const char* modelPath, const ImageVerdict& texture)
{
    std::string out = "{\"file\": " +
                      (texture.file.empty() ? std::string("null") : quotedUtf8(shownFile(modelPath, texture.file))) +
                      ", \"verdict\": " + quotedUtf8(texture.verdict);
    if (!texture.why.empty())
        out += ", \"why\": " + quotedUtf8(texture.why);
    if (texture.image.width > 0)
        out += ", \"width\": " + std::to_string(texture.image.width) + ", \"height\": " +
               std::to_string(texture.image.height) + ", \"channels\": " + std::to_string(texture.image.channels);
    if (!texture.notes.empty())
        out += ", \"notes\": " + jsonStrings(texture.notes);
    return out + "}";
}

// What a file that the reader does not take as a 3DS model at all is; ""
// for a file that starts as one.
std::string notAModel(const char* path)
{
    const std::string unreadable = fileUnreadable(path);
    if (!unreadable.empty())
        return unreadable;
    const std::string head = fileHead(path);
    if (head.empty())
        return "an empty file";
    if (head.size() >= 2 && head[0] == 'M' && head[1] == 'M')
        return "";
    const std::string kind = formatOfHead(head);
    if (!kind.empty())
        return "not a 3DS file: it holds " + whatItHolds(kind);
    return "not a 3DS file: it does not start with the main chunk's identifier, 0x4D4D";
}

std::string hexIdentifier(std::uint16_t id)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", id);
    return text;
}

std::string jsonDamage(const ModelDamage& damage)
{
    if (!damage.found)
        return "null";
    return "{\"chunk\": \"" + hexIdentifier(damage.chunk) + "\", \"offset\": " + std::to_string(damage.offset) +
           ", \"what\": " + quotedUtf8(damage.what) + "}";
}

bool parseFloat(const char* text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(value);
}

}  // namespace

int inspectModel(int argc, char** argv)
{
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    const char* path = nullptr;
    bool haveLight = false;
    Vector3 light;
    // Which argument is wrong and why, then the usage line.
    auto wrongArgument = [err](const std::string& why) {
        std::fprintf(err, "penumbrix-inspect model: %s\n", why.c_str());
        std::fputs("usage: penumbrix-inspect model FILE.3ds [--light X Y Z]\n", err);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--light") {
            float* coordinates[] = {&light.x, &light.y, &light.z};
            for (float* coordinate : coordinates) {
                if (++i >= argc)
                    return wrongArgument("--light needs the light's position, three numbers X Y Z");
                if (!parseFloat(argv[i], *coordinate))
                    return wrongArgument("--light takes the light's position, three numbers X Y Z, not '" +
                                         std::string(argv[i]) + "'");
            }
            haveLight = true;
        } else if (argument.rfind("-", 0) == 0) {
            return wrongArgument("unknown option '" + argument + "'");
        } else if (path) {
            return wrongArgument("one FILE.3ds at a time: '" + argument + "' is a second");
        } else {
            path = argv[i];
        }
    }
    if (!path)
        return wrongArgument("no FILE.3ds given");

    MessageCatcher catcher;
    Platform* previous = setPlatform(&catcher);
    sceneFailed = false;
    ModelDamage damage;
    MeshModel model(path, 2, true, false, &damage);
    setPlatform(previous);
    const ModelFacts facts = readModelFacts(path);

    // The reader's messages come first, as the program shows them while it reads.
    std::vector<std::string> messages;   // the boxes
    std::vector<std::string> errorLines; // standard error: the boxes, each after its reason where the program gives one
    for (const CaughtBox& box : catcher.boxes) {
        messages.push_back(box.caption + ": " + box.text);
        errorLines.push_back(messages.back());
    }

    // The textures, in material order. The program loads them only when the
    // reading succeeded, and shows the loader's message for each one that
    // cannot be read or fitted, after the reason on standard error when the
    // file is there.
    std::vector<ImageVerdict> textures;
    const bool loaded = !sceneFailed;
    for (const MeshMaterial& m : model.materials) {
        if (m.textureFile[0] == '\0') {
            textures.push_back(ImageVerdict());
            continue;
        }
        const std::string built = texturePath(path, m.textureFile);
        textures.push_back(judgeImage(findTextureFile(built), false));
        ImageVerdict& texture = textures.back();
        if (texture.verdict == "no such file")
            texture.file.clear();
        if (!texture.read() && loaded) {
            const std::string shown = shownFile(path, texture.file.empty() ? built : texture.file);
            if (!texture.file.empty())
                errorLines.push_back(shown + ": refused: " + texture.verdict +
                                     (texture.why.empty() ? "" : ": " + texture.why));
            messages.push_back(MessageText(TEXTURE_NOT_FOUND_CAPTION).utf8() + ": " + shown);
            errorLines.push_back(messages.back());
            sceneFailed = true;
        }
    }

    for (const std::string& line : errorLines)
        std::fprintf(err, "%s\n", line.c_str());
    const std::string why = notAModel(path);
    if (!why.empty())
        std::fprintf(err, "%s: %s\n", path, why.c_str());
    if (damage.found)
        std::fprintf(err, "%s: damaged: %s (chunk %s at offset %llu)\n", path, damage.what.c_str(),
                     hexIdentifier(damage.chunk).c_str(), static_cast<unsigned long long>(damage.offset));
    const int status = sceneFailed ? 1 : 0;

    if (haveLight) {
        model.updateLightFacing(light);
        model.buildSilhouette();
    }

    std::fprintf(out, "{\n  \"file\": %s,\n  \"loads\": %s,\n  \"messages\": %s,\n  \"damage\": %s,\n",
                 quotedUtf8(path).c_str(), status == 0 ? "true" : "false", jsonStrings(messages).c_str(),
                 jsonDamage(damage).c_str());
    if (!why.empty())
        std::fprintf(out, "  \"why\": %s,\n", quotedUtf8(why).c_str());
    std::fputs("  \"materials\": [", out);
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const MeshMaterial& m = model.materials[i];
        const std::string texture = textures[i].verdict.empty() ? "null" : jsonTexture(path, textures[i]);
        std::fprintf(out, "%s\n    {\"name\": %s, \"color\": [%d, %d, %d], \"textureFile\": %s, \"texture\": %s}",
                     i ? "," : "", quotedName(m.name).c_str(), m.color[0], m.color[1], m.color[2],
                     quotedName(m.textureFile).c_str(), texture.c_str());
    }
    std::fprintf(out, "%s],\n  \"objects\": [", model.materials.empty() ? "" : "\n  ");
    Bounds all;
    for (std::size_t i = 0; i < model.objects.size(); ++i) {
        const MeshObject& o = model.objects[i];
        // The walk of the facts meets the objects in the reader's order.
        const ObjectFacts* fact = i < facts.objects.size() ? &facts.objects[i] : nullptr;
        const auto nodes = facts.keyframerNodes.find(o.name);
        const std::size_t keyframerNodes = nodes == facts.keyframerNodes.end() ? 0 : nodes->second;
        // A damaged file stops before the neighbours are found.
        EdgeCounts edges;
        edges.known = o.faceCount == 0 || o.shadowFaces;
        std::size_t lit = 0;
        for (std::uint32_t f = 0; edges.known && f < o.faceCount; ++f) {
            for (int k = 0; k < 3; ++k)
                edges.open += o.shadowFaces[f].neighbor[k] < 0;
            lit += o.shadowFaces[f].facesLight;
        }
        edges.crowded = crowdedEdges(o);
        const Bounds bounds = objectBounds(o);
        all.add(bounds);
        std::string matrix = "null";
        if (fact && fact->localMatrix) {
            matrix = "[";
            for (int k = 0; k < 12; ++k)
                matrix += (k ? ", " : "") + jsonNumber(fact->matrix[k]);
            matrix += "]";
        }
        std::fprintf(out,
                     "%s\n    {\"name\": %s, \"vertexCount\": %u, \"faceCount\": %u, \"texCoordCount\": %u, "
                     "\"materialIndex\": %d, \"textured\": %s,\n     \"faceGroups\": %s,\n     \"bounds\": %s,\n     "
                     "\"localMatrix\": %s, \"keyframerNodes\": %zu, \"openEdges\": %s, "
                     "\"edgesSharedByThreeOrMore\": %zu",
                     i ? "," : "", quotedName(o.name).c_str(), o.vertexCount, o.faceCount, o.texCoordCount,
                     o.materialIndex, o.textured ? "true" : "false",
                     fact ? faceGroupsJson(*fact, model).c_str() : "null", bounds.json().c_str(), matrix.c_str(),
                     keyframerNodes, edges.known ? std::to_string(edges.open).c_str() : "null", edges.crowded);
        if (haveLight && edges.known)
            std::fprintf(out, ", \"light\": {\"litFaces\": %zu, \"silhouetteEdges\": %zu}", lit, o.silhouette.size());
        std::vector<std::string> notes = objectNotes(o, fact, model, keyframerNodes, edges, bounds);
        if (damage.found && damage.object == static_cast<long>(i))
            notes.insert(notes.begin(), "the file is damaged in this object: " + damage.what +
                                            "; the program reads nothing after it");
        std::fprintf(out, ",\n     \"notes\": %s}", jsonStrings(notes).c_str());
    }
    std::fprintf(out, "%s],\n  \"bounds\": %s", model.objects.empty() ? "" : "\n  ", all.json().c_str());
    if (haveLight)
        std::fprintf(out, ",\n  \"light\": [%s, %s, %s]", jsonNumber(light.x).c_str(), jsonNumber(light.y).c_str(),
                     jsonNumber(light.z).c_str());
    std::fputs("\n}\n", out);
    return status;
}
