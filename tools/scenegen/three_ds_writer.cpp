// Chunks are written depth first: a chunk's header goes out with a zero
// length, and the length is filled in when the chunk and all its sub-chunks
// are done, so the lengths always add up.
#include "tools/scenegen/three_ds_writer.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Serialises a Model into the bytes of a 3DS file and saves them. writeThreeDs has modelProblem
// check the model first, then threeDsBytes builds the whole file in memory through one
// ChunkWriter, and only then is the file opened. The helper functions nest their chunks by pairing
// begin and end on that shared writer, so each begin needs its end in the same function. Counts
// and face indices are stored in 16 bits, which is why the check must come before the serialising.
enum : std::uint16_t {
    PRIMARY = 0x4D4D,
    VERSION = 0x0002,
    EDITOR = 0x3D3D,
    MESH_VERSION = 0x3D3E,
    MATERIAL = 0xAFFF,
    MATERIAL_NAME = 0xA000,
    AMBIENT_COLOR = 0xA010,
    DIFFUSE_COLOR = 0xA020,
    SPECULAR_COLOR = 0xA030,
    TEXTURE_MAP = 0xA200,
    MAP_FILE_NAME = 0xA300,
    COLOR_24 = 0x0011,
    NAMED_OBJECT = 0x4000,
    TRIANGLE_MESH = 0x4100,
    VERTEX_LIST = 0x4110,
    FACE_LIST = 0x4120,
    FACE_MATERIAL_GROUP = 0x4130,
    TEXCOORD_LIST = 0x4140,
};

constexpr std::size_t MAX_NAME = 254;
constexpr std::size_t MAX_COUNT = 0xFFFF;

class ChunkWriter {
public:
    void u8(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    // Low byte first, as 3DS is little-endian: 0x3D3E goes out as 3E 3D. Bits above the lowest 16
    // are dropped silently, so callers must keep counts within MAX_COUNT.
    void u16(std::uint32_t value)
    {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value)
    {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    void text(const std::string& value)
    {
        bytes += value;
        u8(0);
    }

    // Remembers where the chunk starts, then writes its 6-byte header: a 2-byte id and a 4-byte
    // length that end() overwrites.
    void begin(std::uint16_t id)
    {
        open.push_back(bytes.size());
        u16(id);
        u32(0);
    }
    // Closes the innermost open chunk, so there must be one. The length counts the header too,
    // because start is the offset of the id: a COLOR_24 chunk with three colour bytes gets 6 + 3 =
    // 9, and the colour chunk around it 6 + 9 = 15.
    void end()
    {
        std::size_t start = open.back();
        open.pop_back();
        auto length = static_cast<std::uint32_t>(bytes.size() - start);
        for (int i = 0; i < 4; ++i)
            bytes[start + 2 + i] = static_cast<char>(length >> (8 * i));
    }

    std::string bytes;

private:
    // Start offsets of the chunks not yet ended, innermost last. Offsets stay valid when bytes
    // reallocates, where pointers would not.
    std::vector<std::size_t> open;
};

void writeColor(ChunkWriter& out, std::uint16_t id, const Rgb8& color)
{
    out.begin(id);
    out.begin(COLOR_24);
    for (std::uint8_t c : color)
        out.u8(c);
    out.end();
    out.end();
}

void writeMaterial(ChunkWriter& out, const ModelMaterial& material)
{
    out.begin(MATERIAL);
    out.begin(MATERIAL_NAME);
    out.text(material.name);
    out.end();
    writeColor(out, AMBIENT_COLOR, material.ambient);
    writeColor(out, DIFFUSE_COLOR, material.diffuse);
    writeColor(out, SPECULAR_COLOR, material.specular);
    if (!material.textureFile.empty()) {
        out.begin(TEXTURE_MAP);
        out.begin(MAP_FILE_NAME);
        out.text(material.textureFile);
        out.end();
        out.end();
    }
    out.end();
}

void writeObject(ChunkWriter& out, const ModelObject& object)
{
    out.begin(NAMED_OBJECT);
    out.text(object.name);
    out.begin(TRIANGLE_MESH);

    out.begin(VERTEX_LIST);
    out.u16(static_cast<std::uint32_t>(object.vertices.size()));
    for (const ModelVertex& v : object.vertices) {
        out.f32(v.x);
        out.f32(v.y);
        out.f32(v.z);
    }
    out.end();

    out.begin(FACE_LIST);
    out.u16(static_cast<std::uint32_t>(object.faces.size()));
    for (const ModelFace& f : object.faces) {
        for (std::uint16_t i : f.index)
            out.u16(i);
        // Each face record is four 16-bit words: three vertex indices and a flags word, left at
        // zero here.
        out.u16(0);
    }
    // The group is a sub-chunk of the face list, so it must be written before the face list is
    // ended. It lists every face index from 0 up.
    if (!object.material.empty()) {
        out.begin(FACE_MATERIAL_GROUP);
        out.text(object.material);
        out.u16(static_cast<std::uint32_t>(object.faces.size()));
        for (std::size_t i = 0; i < object.faces.size(); ++i)
            out.u16(static_cast<std::uint32_t>(i));
        out.end();
    }
    out.end();

    if (!object.texCoords.empty()) {
        out.begin(TEXCOORD_LIST);
        out.u16(static_cast<std::uint32_t>(object.texCoords.size()));
        for (const ModelTexCoord& t : object.texCoords) {
            out.f32(t.u);
            out.f32(t.v);
        }
        out.end();
    }

    out.end();
    out.end();
}

bool badName(const std::string& name)
{
    // text() ends a name with a NUL, so a NUL inside would cut the name short for a reader. The
    // limit leaves out that terminator: 254 characters take 255 bytes.
    return name.size() > MAX_NAME || name.find('\0') != std::string::npos;
}

}  // namespace

std::string modelProblem(const Model& model)
{
    for (const ModelMaterial& m : model.materials) {
        if (badName(m.name) || badName(m.textureFile))
            return "material name or texture file name does not fit: " + m.name;
    }
    for (const ModelObject& o : model.objects) {
        if (badName(o.name) || badName(o.material))
            return "object or group name does not fit: " + o.name;
        // A count of 65,536 would be written as 0 by u16, while the records still followed it.
        if (o.vertices.size() > MAX_COUNT || o.faces.size() > MAX_COUNT)
            return "too many vertices or faces in " + o.name;
        if (!o.texCoords.empty() && o.texCoords.size() != o.vertices.size())
            return "texture coordinates do not match the vertices of " + o.name;
        for (const ModelFace& f : o.faces) {
            for (std::uint16_t i : f.index) {
                // With no vertices, any face at all is refused here.
                if (i >= o.vertices.size())
                    return "a face names a missing vertex in " + o.name;
            }
        }
    }
    return "";
}

// Does not call modelProblem itself. Materials go before the objects whose face groups name them.
// A model with neither gives 32 bytes: the primary header (6), the version chunk (10), and an
// editor chunk of 16 holding the mesh version.
std::string threeDsBytes(const Model& model)
{
    ChunkWriter out;
    out.begin(PRIMARY);
    out.begin(VERSION);
    out.u32(3);
    out.end();
    out.begin(EDITOR);
    out.begin(MESH_VERSION);
    out.u32(3);
    out.end();
    for (const ModelMaterial& material : model.materials)
        writeMaterial(out, material);
    for (const ModelObject& object : model.objects)
        writeObject(out, object);
    out.end();
    out.end();
    return out.bytes;
}

bool writeThreeDs(const std::string& path, const Model& model)
{
    // Checked before fopen, since "wb" empties an existing file: a model that is refused leaves
    // the old file as it was.
    std::string problem = modelProblem(model);
    if (!problem.empty()) {
        std::fprintf(stderr, "scenegen: %s: %s\n", path.c_str(), problem.c_str());
        return false;
    }
    std::string bytes = threeDsBytes(model);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "scenegen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write. Its result counts because
    // buffered data may only reach the disk, and fail to, at this point.
    written = std::fclose(file) == 0 && written;
    if (!written)
        std::fprintf(stderr, "scenegen: cannot write %s\n", path.c_str());
    return written;
}
