// penumbrix-inspect model: what the program makes of a 3DS file, as JSON, for
// people who make their own scene files and for checking the reader against
// other readers.
//
// The model is built as the scene builds a shadow caster (reading, shadow
// faces, neighbours, normals), without a rendering context: each material's
// texture is looked for where the program looks for it, decoded by the
// reader the program would pick and fitted to power-of-two sides, but not
// uploaded. The messages that the program would show in message boxes go to
// the error stream as "caption: text" and into the JSON. The JSON comes
// whenever the file is a 3DS file at all, damaged or not, since that is when
// a user needs to see how far the reading got and which texture is missing;
// the status is 1 whenever the program would refuse the model (a damaged
// file, a texture that cannot be read or fitted), 0 when it would load it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "image/image_converters.h"
#include "image/image_readers.h"
#include "image/texture.h"
#include "mesh/material_textures.h"
#include "mesh/mesh_model.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "state/scene_failed.h"
#include "tools/inspect/subcommands.h"

namespace {

struct CaughtBox {
    std::string text;
    std::string caption;
};

// Keeps the message boxes instead of showing them; nothing else is used by
// the reader.
class MessageCatcher : public Platform {
public:
    std::vector<CaughtBox> boxes;

    int messageBox(WindowHandle, const char* text, const char* caption, std::uint32_t) override
    {
        boxes.push_back({text ? text : "", caption ? caption : ""});
        return IDOK;
    }

    bool registerClass(const WindowClass&) override { return false; }
    bool unregisterClass(const char*, InstanceHandle) override { return false; }
    std::int32_t changeDisplaySettings(const DisplayMode*, std::uint32_t) override { return DISP_CHANGE_FAILED; }
    bool adjustWindowRect(Rect&, std::uint32_t, bool, std::uint32_t) override { return false; }
    WindowHandle createWindow(std::uint32_t, const char*, const char*, std::uint32_t, int, int, int, int, WindowHandle,
                              InstanceHandle) override
    {
        return nullptr;
    }
    bool destroyWindow(WindowHandle) override { return false; }
    bool showWindow(WindowHandle) override { return false; }
    void setForegroundWindow(WindowHandle) override {}
    void setFocus(WindowHandle) override {}
    WindowHandle getFocus() override { return nullptr; }
    bool getClientRect(WindowHandle, Rect&) override { return false; }
    bool clientToScreen(WindowHandle, Point&) override { return false; }
    DeviceContext getDC(WindowHandle) override { return nullptr; }
    bool releaseDC(WindowHandle, DeviceContext) override { return false; }
    int choosePixelFormat(DeviceContext, const PixelFormatRequest&) override { return 0; }
    bool setPixelFormat(DeviceContext, int, const PixelFormatRequest&) override { return false; }
    bool swapBuffers(DeviceContext) override { return false; }
    RenderingContext createContext(DeviceContext) override { return nullptr; }
    bool makeCurrent(DeviceContext, RenderingContext) override { return false; }
    bool deleteContext(RenderingContext) override { return false; }
    void* getProcAddress(const char*) override { return nullptr; }
    bool peekMessage(Message&) override { return false; }
    LResult dispatchMessage(const Message&) override { return 0; }
    void postQuitMessage(int) override {}
    LResult defWindowProc(WindowHandle, std::uint32_t, WParam, LParam) override { return 0; }
    bool getCursorPos(Point&) override { return false; }
    bool setCursorPos(int, int) override { return false; }
    int showCursor(bool) override { return 0; }
    bool queryPerformanceFrequency(std::int64_t&) override { return false; }
    bool queryPerformanceCounter(std::int64_t&) override { return false; }
    std::uint32_t timeGetTime() override { return 0; }
};

// A JSON string of UTF-8 text.
std::string quotedUtf8(const std::string& utf8)
{
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A JSON string of a name in the program's code page.
std::string quoted(const char* text)
{
    return quotedUtf8(utf8FromWindows1250(text));
}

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

// Whether the file opens and starts with the primary chunk: how far the
// reader must get for there to be anything to show.
bool startsAsModel(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    unsigned char id[2] = {};
    const bool primary = std::fread(id, 1, 2, file) == 2 && id[0] == 0x4D && id[1] == 0x4D;
    std::fclose(file);
    return primary;
}

// What the texture loader would make of one material's texture.
struct TextureVerdict {
    std::string file;        // the file that would be loaded; "" when there is none
    const char* verdict;     // "read", or why the load would fail
    ImageData decoded;       // the sides and channels as read (no pixels kept)
};

TextureVerdict judgeTexture(const std::string& path)
{
    TextureVerdict result{findTextureFile(path), "read", ImageData()};
    std::error_code error;
    if (!std::filesystem::is_regular_file(result.file, error)) {
        result.file.clear();
        result.verdict = "no such file";
        return result;
    }
    const ImageReader reader = imageReaderFor(result.file.c_str());
    if (!reader) {
        result.verdict = "no reader for its extension";
        return result;
    }
    ImageData image = reader(result.file.c_str());
    if (!image.pixels) {
        result.verdict = "the reader rejects it";
        return result;
    }
    result.decoded = image;
    result.decoded.pixels = nullptr;
    // The power-of-two step, which is where fitting can fail; the halving to
    // the driver's maximum only ever shrinks the image.
    if (!fitImageToLimits(image, INT32_MAX))
        result.verdict = "too large to fit";
    delete[] image.pixels;
    return result;
}

std::string jsonTexture(const TextureVerdict& texture)
{
    std::string out = "{\"file\": " + (texture.file.empty() ? std::string("null") : quoted(texture.file.c_str())) +
                      ", \"verdict\": " + quoted(texture.verdict);
    if (texture.decoded.width > 0)
        out += ", \"width\": " + std::to_string(texture.decoded.width) + ", \"height\": " +
               std::to_string(texture.decoded.height) + ", \"channels\": " +
               std::to_string(texture.decoded.channels);
    return out + "}";
}

bool parseFloat(const char* text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int inspectModel(int argc, char** argv)
{
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    const char* path = nullptr;
    bool haveLight = false;
    Vector3 light;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--light") == 0 && i + 3 < argc && parseFloat(argv[i + 1], light.x) &&
            parseFloat(argv[i + 2], light.y) && parseFloat(argv[i + 3], light.z)) {
            haveLight = true;
            i += 3;
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (!path) {
        std::fputs("usage: penumbrix-inspect model FILE.3ds [--light X Y Z]\n", err);
        return 2;
    }

    MessageCatcher catcher;
    Platform* previous = setPlatform(&catcher);
    sceneFailed = false;
    MeshModel model(path, 2, true, false);
    setPlatform(previous);
    const bool readable = startsAsModel(path);

    // The textures, in material order. The program loads them only when the
    // reading succeeded, and shows the loader's message for each one that
    // cannot be read; one that cannot be fitted fails without a message.
    std::vector<TextureVerdict> textures;
    if (readable) {
        const bool loaded = !sceneFailed;
        for (const MeshMaterial& m : model.materials) {
            if (m.textureFile[0] == '\0') {
                textures.push_back({"", nullptr, ImageData()});
                continue;
            }
            const std::string built = texturePath(path, m.textureFile);
            textures.push_back(judgeTexture(built));
            const TextureVerdict& texture = textures.back();
            if (std::strcmp(texture.verdict, "read") != 0 && loaded) {
                if (std::strcmp(texture.verdict, "too large to fit") != 0)
                    catcher.boxes.push_back({texture.file.empty() ? built : texture.file, TEXTURE_NOT_FOUND_CAPTION});
                sceneFailed = true;
            }
        }
    }

    std::vector<std::string> messages;
    for (const CaughtBox& box : catcher.boxes) {
        messages.push_back(utf8FromWindows1250(box.caption.c_str()) + ": " + utf8FromWindows1250(box.text.c_str()));
        std::fprintf(err, "%s\n", messages.back().c_str());
    }
    const int status = sceneFailed ? 1 : 0;
    if (!readable)
        return status;

    if (haveLight) {
        model.updateLightFacing(light);
        model.buildSilhouette();
    }

    std::fprintf(out, "{\n  \"file\": %s,\n  \"loads\": %s,\n  \"messages\": [", quoted(path).c_str(),
                 status == 0 ? "true" : "false");
    for (std::size_t i = 0; i < messages.size(); ++i)
        std::fprintf(out, "%s%s", i ? ", " : "", quotedUtf8(messages[i]).c_str());
    std::fprintf(out, "],\n  \"materials\": [");
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const MeshMaterial& m = model.materials[i];
        const std::string texture = textures[i].verdict ? jsonTexture(textures[i]) : "null";
        std::fprintf(out, "%s\n    {\"name\": %s, \"color\": [%d, %d, %d], \"textureFile\": %s, \"texture\": %s}",
                     i ? "," : "", quoted(m.name).c_str(), m.color[0], m.color[1], m.color[2],
                     quoted(m.textureFile).c_str(), texture.c_str());
    }
    std::fprintf(out, "%s],\n  \"objects\": [", model.materials.empty() ? "" : "\n  ");
    for (std::size_t i = 0; i < model.objects.size(); ++i) {
        const MeshObject& o = model.objects[i];
        // A damaged file stops before the neighbours are found.
        const bool adjacency = o.faceCount == 0 || o.shadowFaces;
        std::size_t open = 0, lit = 0;
        for (std::uint32_t f = 0; adjacency && f < o.faceCount; ++f) {
            for (int k = 0; k < 3; ++k)
                open += o.shadowFaces[f].neighbor[k] < 0;
            lit += o.shadowFaces[f].facesLight;
        }
        const std::string openEdges = adjacency ? std::to_string(open) : "null";
        std::fprintf(out,
                     "%s\n    {\"name\": %s, \"vertexCount\": %u, \"faceCount\": %u, \"texCoordCount\": %u, "
                     "\"materialIndex\": %d, \"textured\": %s, \"openEdges\": %s, \"edgesSharedByThreeOrMore\": %zu",
                     i ? "," : "", quoted(o.name).c_str(), o.vertexCount, o.faceCount, o.texCoordCount,
                     o.materialIndex, o.textured ? "true" : "false",
                     openEdges.c_str(), crowdedEdges(o));
        if (haveLight && adjacency)
            std::fprintf(out, ", \"light\": {\"litFaces\": %zu, \"silhouetteEdges\": %zu}", lit, o.silhouette.size());
        std::fputs("}", out);
    }
    std::fprintf(out, "%s]", model.objects.empty() ? "" : "\n  ");
    if (haveLight)
        std::fprintf(out, ",\n  \"light\": [%g, %g, %g]", light.x, light.y, light.z);
    std::fputs("\n}\n", out);
    return status;
}
