// penumbrix-inspect model: what the program makes of a 3DS file, as JSON, for
// people who make their own scene files and for checking the reader against
// other readers.
//
// The model is built as the scene builds a shadow caster (reading, shadow
// faces, neighbours, normals), without a rendering context: each material's
// texture is looked for where the program looks for it and decoded by the
// reader the program would pick, but not uploaded. The messages that the
// program shows in message boxes go to the error stream as "caption: text";
// a file the program would reject (the reader's refusals, a texture that
// cannot be read) ends the command with them and status 1, and no JSON.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/image_readers.h"
#include "image/texture.h"
#include "mesh/material_textures.h"
#include "mesh/mesh_model.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "shell/scene_failed.h"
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
    bool getClientRect(WindowHandle, Rect&) override { return false; }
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

// A JSON string of a name in the program's code page.
std::string quoted(const char* text)
{
    std::string utf8 = utf8FromWindows1250(text);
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

// Edges (vertex index pairs, either direction) that three or more faces share.
std::size_t crowdedEdges(const MeshObject& object)
{
    std::vector<std::uint32_t> keys;
    keys.reserve(object.faceCount * 3);
    for (std::uint32_t f = 0; f < object.faceCount; ++f) {
        for (int k = 0; k < 3; ++k) {
            std::uint32_t a = object.faces[f].index[k], b = object.faces[f].index[(k + 1) % 3];
            keys.push_back(std::min(a, b) << 16 | std::max(a, b));
        }
    }
    std::sort(keys.begin(), keys.end());
    std::size_t crowded = 0;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i;
        while (j < keys.size() && keys[j] == keys[i])
            ++j;
        crowded += j - i >= 3;
        i = j;
    }
    return crowded;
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

    // The textures, in material order, as the model's last step loads them;
    // each one that cannot be read shows the texture loader's message.
    if (!sceneFailed) {
        for (const MeshMaterial& m : model.materials) {
            if (m.textureFile[0] == '\0')
                continue;
            std::string file = texturePath(path, m.textureFile);
            ImageReader reader = imageReaderFor(file.c_str());
            ImageData image = reader ? reader(file.c_str()) : ImageData();
            if (!image.pixels) {
                catcher.boxes.push_back({file, TEXTURE_NOT_FOUND_CAPTION});
                sceneFailed = true;
            }
            delete[] image.pixels;
        }
    }

    for (const CaughtBox& box : catcher.boxes)
        std::fprintf(err, "%s: %s\n", utf8FromWindows1250(box.caption.c_str()).c_str(),
                     utf8FromWindows1250(box.text.c_str()).c_str());
    if (sceneFailed)
        return 1;

    if (haveLight) {
        model.updateLightFacing(light);
        model.buildSilhouette();
    }

    std::fprintf(out, "{\n  \"file\": %s,\n  \"materials\": [", quoted(path).c_str());
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const MeshMaterial& m = model.materials[i];
        std::string file;
        if (m.textureFile[0] != '\0')
            file = ", \"texturePath\": " + quoted(texturePath(path, m.textureFile).c_str());
        std::fprintf(out, "%s\n    {\"name\": %s, \"color\": [%d, %d, %d], \"textureFile\": %s%s}", i ? "," : "",
                     quoted(m.name).c_str(), m.color[0], m.color[1], m.color[2], quoted(m.textureFile).c_str(),
                     file.c_str());
    }
    std::fprintf(out, "%s],\n  \"objects\": [", model.materials.empty() ? "" : "\n  ");
    for (std::size_t i = 0; i < model.objects.size(); ++i) {
        const MeshObject& o = model.objects[i];
        std::size_t open = 0, lit = 0;
        for (std::uint32_t f = 0; f < o.faceCount; ++f) {
            for (int k = 0; k < 3; ++k)
                open += o.shadowFaces[f].neighbor[k] < 0;
            lit += o.shadowFaces[f].facesLight;
        }
        std::fprintf(out,
                     "%s\n    {\"name\": %s, \"vertexCount\": %u, \"faceCount\": %u, \"texCoordCount\": %u, "
                     "\"materialIndex\": %d, \"textured\": %s, \"openEdges\": %zu, \"edgesSharedByThreeOrMore\": %zu",
                     i ? "," : "", quoted(o.name).c_str(), o.vertexCount, o.faceCount, o.texCoordCount,
                     o.materialIndex, o.textured ? "true" : "false", open, crowdedEdges(o));
        if (haveLight)
            std::fprintf(out, ", \"light\": {\"litFaces\": %zu, \"silhouetteEdges\": %zu}", lit, o.silhouette.size());
        std::fputs("}", out);
    }
    std::fprintf(out, "%s]", model.objects.empty() ? "" : "\n  ");
    if (haveLight)
        std::fprintf(out, ",\n  \"light\": [%g, %g, %g]", light.x, light.y, light.z);
    std::fputs("\n}\n", out);
    return 0;
}
