// The 3DS reader: a walk over the chunk tree that knows a few identifiers and
// skips every other chunk by its length.
//
// A model file is outside input, so every length is held against what the
// enclosing chunk has left (the file itself is the outermost "chunk"), and
// every count against the chunk that carries its data. Whatever does not fit
// marks the file damaged: the walk unwinds without reading further, each
// handler still hands over the record it was filling, and the caller gets a
// model that is merely incomplete, with the damage in words (the chunk, what
// it claims and what the file holds). A file that was cut short is the one
// exception: its main chunk claims more bytes than the file has, and the
// walk goes on in the bytes that are there, each chunk that runs past the end
// cut at it, so that what the file still holds is read before the first
// chunk or list that the cut leaves incomplete stops the walk. The file is
// damaged all the same. The walk only ever moves forward, and no
// string is stored past its 255-byte field. The number of objects and of
// materials is bounded too (far above any real file): an empty object chunk
// is a few bytes of file but a record of hundreds, so without a bound the
// memory would grow far faster than the file. A record that finds no room,
// past the bound or for want of memory, marks the file damaged as well.
//
// One quirk of the format is kept on purpose: the face list's handler reads
// only its count and faces, so its sub-chunks (the material groups) are met by
// the mesh chunk's loop as if they were its own. The lengths still add up, so
// the mesh loop ends exactly at its chunk's end. A colour chunk with more than
// one sub-chunk is read the same way: the later ones are skipped at material
// level.
#include "mesh/model_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string>

#include "mesh/material_names.h"
#include "mesh/mesh_model.h"
#include "mesh/model_damage.h"
#include "platform/platform.h"
#include "state/scene_failed.h"

static_assert(std::endian::native == std::endian::little, "the 3DS lists are read straight into memory");
static_assert(sizeof(Vector3) == 12 && sizeof(TexCoord) == 8 && sizeof(MeshFace) == 6);

namespace {

enum : std::uint16_t {
    PRIMARY = 0x4D4D,
    VERSION = 0x0002,
    EDITOR = 0x3D3D,
    MATERIAL = 0xAFFF,
    MATERIAL_NAME = 0xA000,
    DIFFUSE_COLOR = 0xA020,
    TEXTURE_MAP = 0xA200,
    MAP_FILE_NAME = 0xA300,
    NAMED_OBJECT = 0x4000,
    TRIANGLE_MESH = 0x4100,
    VERTEX_LIST = 0x4110,
    FACE_LIST = 0x4120,
    FACE_MATERIAL_GROUP = 0x4130,
    TEXCOORD_LIST = 0x4140,
};

constexpr std::uint32_t HEADER_SIZE = 6;

struct Chunk {
    std::uint16_t id = 0;
    std::uint32_t length = 0;     // from the header: header, data and sub-chunks; cut at the file's end
    std::uint32_t bytesRead = 0;  // consumed so far; never above length
    std::uint64_t start = 0;      // file offset of the header
    bool cut = false;             // it runs past the end of the file, where its length now ends
    bool isFile = false;          // the file itself, around the main chunk
};

void showMessage(const MessageText& text, const char* caption)
{
    platform().messageBox(nullptr, text, caption, MB_OK);
}

// Room for one more record in `list`, within `limit` records. The vector
// would throw when its growth is refused, so the grown size is first asked
// for without throwing and, when granted, handed back for the vector to take.
template <typename T>
bool makeRoom(std::vector<T>& list, std::size_t limit)
{
    if (list.size() >= limit)
        return false;
    if (list.size() < list.capacity())
        return true;
    const std::size_t capacity = std::min(limit, std::max<std::size_t>(16, 2 * list.capacity()));
    void* trial = ::operator new(capacity * sizeof(T), std::nothrow);
    if (!trial)
        return false;
    ::operator delete(trial);
    list.reserve(capacity);
    return true;
}

class ModelReader {
public:
    ModelReader(MeshModel& model, const char* path) : model(model), path(path) {}

    bool read();

    ModelDamage damage;

private:
    std::uint32_t left(const Chunk& chunk) const { return chunk.length - chunk.bytesRead; }
    std::uint64_t position(const Chunk& chunk) const { return chunk.start + chunk.bytesRead; }

    void noteDamage(const Chunk& chunk, const std::string& what);
    void markDamaged(const Chunk& chunk, const std::string& what);
    bool readHeader(Chunk& parent, Chunk& chunk);
    bool readBytes(Chunk& chunk, void* into, std::uint32_t count);
    bool readCount(Chunk& chunk, std::uint32_t& count, std::uint32_t itemSize, const char* items);
    void skipChunk(Chunk& chunk);
    void readRest(Chunk& chunk, char* field);
    std::uint32_t readString(Chunk& chunk, char* field);

    template <typename Handle>
    void walk(Chunk& parent, Handle handle);

    void readVersion(Chunk& chunk);
    void readMaterial(Chunk& chunk);
    void readColor(Chunk& chunk, MeshMaterial& material);
    void readObject(Chunk& chunk);
    void readVertices(Chunk& chunk, MeshObject& object);
    void readFaces(Chunk& chunk, MeshObject& object);
    void readFaceGroup(Chunk& chunk, MeshObject& object);
    void readTexCoords(Chunk& chunk, MeshObject& object);
    void checkFaces(MeshObject& object);

    MeshModel& model;
    const char* path;
    MaterialNames materialNames;
    bool damaged = false;  // the walk unwinds
    std::uint64_t faceListStart = 0;  // of the object's face list that was kept
    long objectIndex = -1;            // of the object being read; -1 outside objects
};

// The first damage found is the one told; the message comes once.
void ModelReader::noteDamage(const Chunk& chunk, const std::string& what)
{
    if (damage.found)
        return;
    damage = {true, chunk.isFile ? std::uint16_t(PRIMARY) : chunk.id, chunk.start, what, objectIndex};
    sceneFailed = true;
    showMessage(MessageText("The file is damaged: ").path(path).words("!"), "Error");
}

void ModelReader::markDamaged(const Chunk& chunk, const std::string& what)
{
    noteDamage(chunk, what);
    damaged = true;
}

// The next chunk header inside `parent`; the new chunk must fit what the
// parent has left, unless the parent runs to the file's cut end.
bool ModelReader::readHeader(Chunk& parent, Chunk& chunk)
{
    chunk.start = position(parent);
    if (left(parent) < HEADER_SIZE) {
        if (parent.isFile)
            markDamaged(parent, "the file has " + groupedNumber(left(parent)) +
                                    " bytes, too few for the main chunk's 6-byte header");
        else
            markDamaged(parent, chunkName(parent.id) + " ends in " + bytesText(left(parent)) + ", too few for a chunk header");
        return false;
    }
    std::uint8_t header[HEADER_SIZE];
    std::size_t got = std::fread(header, 1, HEADER_SIZE, model.file);
    chunk.id = static_cast<std::uint16_t>(header[0] | header[1] << 8);
    chunk.length = static_cast<std::uint32_t>(header[2]) | static_cast<std::uint32_t>(header[3]) << 8 |
                   static_cast<std::uint32_t>(header[4]) << 16 | static_cast<std::uint32_t>(header[5]) << 24;
    chunk.bytesRead = static_cast<std::uint32_t>(got);
    if (got != HEADER_SIZE) {
        chunk.bytesRead = 0;
        markDamaged(parent, "the file ends at offset " + std::to_string(chunk.start + got) + ", inside a chunk header");
        return false;
    }
    if (chunk.length < HEADER_SIZE) {
        chunk.bytesRead = 0;
        markDamaged(chunk, chunkName(chunk.id) + " claims " + bytesText(chunk.length) + ", less than its own 6-byte header");
        return false;
    }
    if (chunk.length > left(parent)) {
        if (parent.isFile || parent.cut) {
            if (parent.isFile)
                noteDamage(chunk, chunkName(chunk.id) + " claims " + groupedNumber(chunk.length) + " bytes; the file has " +
                                      groupedNumber(left(parent)));
            chunk.length = left(parent);
            chunk.cut = true;
            return true;
        }
        chunk.bytesRead = 0;
        markDamaged(chunk, chunkName(chunk.id) + " claims " + groupedNumber(chunk.length) + " bytes; " +
                               chunkName(parent.id) + " around it has " + groupedNumber(left(parent)) + " left");
        return false;
    }
    return true;
}

bool ModelReader::readBytes(Chunk& chunk, void* into, std::uint32_t count)
{
    if (damaged)
        return false;
    if (count > left(chunk)) {
        markDamaged(chunk, chunkName(chunk.id) + " holds " + bytesText(left(chunk)) + " of data, too few for its " +
                               std::to_string(count) + "-byte count");
        return false;
    }
    if (std::fread(into, 1, count, model.file) != count) {
        markDamaged(chunk, "the file cannot be read at offset " + std::to_string(position(chunk)) + ", inside " +
                               chunkName(chunk.id));
        return false;
    }
    chunk.bytesRead += count;
    return true;
}

// A 16-bit count whose `itemSize`-byte items must fit in the rest of the chunk.
bool ModelReader::readCount(Chunk& chunk, std::uint32_t& count, std::uint32_t itemSize, const char* items)
{
    std::uint8_t bytes[2];
    if (!readBytes(chunk, bytes, 2))
        return false;
    count = static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8);
    if (count * itemSize > left(chunk)) {
        markDamaged(chunk, chunkName(chunk.id) + " claims " + std::to_string(count) + " " + items + ", " +
                               groupedNumber(count * itemSize) + " bytes; the chunk has " +
                               groupedNumber(left(chunk)));
        return false;
    }
    return true;
}

void ModelReader::skipChunk(Chunk& chunk)
{
    if (damaged)
        return;
    std::uint32_t rest = left(chunk);
    if (rest != 0 && std::fseek(model.file, static_cast<long>(rest), SEEK_CUR) != 0) {
        markDamaged(chunk, "the file cannot be read past offset " + std::to_string(position(chunk)) + ", inside " +
                               chunkName(chunk.id));
        return;
    }
    chunk.bytesRead = chunk.length;
}

// The rest of the chunk as a string; what does not fit the field is skipped.
void ModelReader::readRest(Chunk& chunk, char* field)
{
    std::uint32_t count = std::min<std::uint32_t>(left(chunk), MESH_NAME_SIZE - 1);
    if (!readBytes(chunk, field, count))
        return;
    field[count] = '\0';
    skipChunk(chunk);
}

// A NUL-terminated string within the chunk; returns the bytes consumed. The
// characters beyond the field's 254 are consumed but not stored. A string
// that runs to the chunk's end without its NUL marks the file damaged.
std::uint32_t ModelReader::readString(Chunk& chunk, char* field)
{
    std::uint32_t consumed = 0;
    std::uint32_t stored = 0;
    while (!damaged) {
        if (left(chunk) == 0) {
            markDamaged(chunk, "the name in " + chunkName(chunk.id) + " runs to the chunk's end without its closing NUL");
            break;
        }
        int c = std::fgetc(model.file);
        if (c == EOF) {
            markDamaged(chunk, "the file cannot be read at offset " + std::to_string(position(chunk)) +
                                   ", inside the name in " + chunkName(chunk.id));
            break;
        }
        ++consumed;
        ++chunk.bytesRead;
        if (c == 0)
            break;
        if (stored < MESH_NAME_SIZE - 1)
            field[stored++] = static_cast<char>(c);
    }
    field[stored] = '\0';
    return consumed;
}

// The loop of every chunk with sub-chunks: `handle` reads the sub-chunks it
// knows and returns false for the others, which are skipped by length.
template <typename Handle>
void ModelReader::walk(Chunk& parent, Handle handle)
{
    while (!damaged && parent.bytesRead < parent.length) {
        Chunk child;
        if (!readHeader(parent, child))
            return;
        if (!handle(child))
            skipChunk(child);
        parent.bytesRead += child.bytesRead;
    }
}

void ModelReader::readVersion(Chunk& chunk)
{
    std::uint8_t bytes[4] = {};
    std::uint32_t count = std::min<std::uint32_t>(left(chunk), 4);
    if (!readBytes(chunk, bytes, count))
        return;
    skipChunk(chunk);
    std::uint32_t version = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    if ((version & 0xFFFF) > 3)
        showMessage("This 3DS file is over version 3 so it may load incorrectly", "Warning");
}

void ModelReader::readMaterial(Chunk& chunk)
{
    if (!makeRoom(model.materials, MAX_MODEL_MATERIALS) || !materialNames.reserveOne()) {
        markDamaged(chunk, model.materials.size() >= MAX_MODEL_MATERIALS
                               ? "more than " + groupedNumber(MAX_MODEL_MATERIALS) + " materials, the most the reader takes"
                               : std::string("no memory for another material"));
        return;
    }
    MeshMaterial material{};
    walk(chunk, [&](Chunk& child) {
        switch (child.id) {
        case MATERIAL_NAME:
            readRest(child, material.name);
            return true;
        case DIFFUSE_COLOR:
            readColor(child, material);
            return true;
        case TEXTURE_MAP:
            walk(child, [&](Chunk& map) {
                if (map.id != MAP_FILE_NAME)
                    return false;
                readRest(map, material.textureFile);
                return true;
            });
            return true;
        case MAP_FILE_NAME:
            readRest(child, material.textureFile);
            return true;
        default:
            return false;
        }
    });
    model.materials.push_back(material);
    materialNames.add(model.materials, static_cast<std::uint32_t>(model.materials.size() - 1));
}

// The first sub-chunk of the colour, whatever its kind: its first three data
// bytes are red, green and blue.
void ModelReader::readColor(Chunk& chunk, MeshMaterial& material)
{
    Chunk value;
    if (!readHeader(chunk, value))
        return;
    std::uint8_t rgb[3];
    std::uint32_t count = std::min<std::uint32_t>(left(value), 3);
    if (!readBytes(value, rgb, count))
        return;
    std::memcpy(material.color, rgb, count);
    skipChunk(value);
    if (!damaged)
        chunk.bytesRead += value.length;
}

void ModelReader::readObject(Chunk& chunk)
{
    if (!makeRoom(model.objects, MAX_MODEL_OBJECTS)) {
        markDamaged(chunk, model.objects.size() >= MAX_MODEL_OBJECTS
                               ? "more than " + groupedNumber(MAX_MODEL_OBJECTS) + " objects, the most the reader takes"
                               : std::string("no memory for another object"));
        return;
    }
    MeshObject object;
    faceListStart = 0;
    objectIndex = static_cast<long>(model.objects.size());
    readString(chunk, object.name);
    walk(chunk, [&](Chunk& child) {
        if (child.id != TRIANGLE_MESH)
            return false;
        walk(child, [&](Chunk& list) {
            switch (list.id) {
            case VERTEX_LIST:
                readVertices(list, object);
                return true;
            case FACE_LIST:
                readFaces(list, object);
                return true;
            case FACE_MATERIAL_GROUP:
                readFaceGroup(list, object);
                return true;
            case TEXCOORD_LIST:
                readTexCoords(list, object);
                return true;
            default:
                return false;
            }
        });
        return true;
    });
    checkFaces(object);
    model.objects.push_back(object);
    objectIndex = -1;
}

// A later list of the same kind replaces the earlier one.
void ModelReader::readVertices(Chunk& chunk, MeshObject& object)
{
    std::uint32_t count = 0;
    if (!readCount(chunk, count, sizeof(Vector3), "vertices"))
        return;
    delete[] object.vertices;
    object.vertices = nullptr;
    object.vertexCount = 0;
    if (count == 0)
        return;
    Vector3* vertices = new (std::nothrow) Vector3[count];
    if (!vertices) {
        sceneFailed = true;
        if (std::fseek(model.file, static_cast<long>(count * sizeof(Vector3)), SEEK_CUR) != 0)
            markDamaged(chunk, "the file cannot be read past offset " + std::to_string(position(chunk)) +
                                   ", inside the vertex list");
        chunk.bytesRead += count * sizeof(Vector3);
        return;
    }
    object.vertices = vertices;
    if (readBytes(chunk, vertices, count * sizeof(Vector3)))
        object.vertexCount = count;
}

// Faces are stored as three corner indices and a flags word; the flags are
// dropped. The reading stops here, short of the chunk's end when the list has
// material groups: the mesh loop reads those.
void ModelReader::readFaces(Chunk& chunk, MeshObject& object)
{
    std::uint32_t count = 0;
    if (!readCount(chunk, count, 8, "faces"))
        return;
    faceListStart = chunk.start;
    delete[] object.faces;
    object.faces = nullptr;
    object.faceCount = 0;
    if (count == 0)
        return;
    MeshFace* faces = new (std::nothrow) MeshFace[count];
    std::uint8_t* stored = new (std::nothrow) std::uint8_t[count * 8];
    if (!faces || !stored) {
        delete[] faces;
        delete[] stored;
        sceneFailed = true;
        if (std::fseek(model.file, static_cast<long>(count * 8), SEEK_CUR) != 0)
            markDamaged(chunk, "the file cannot be read past offset " + std::to_string(position(chunk)) +
                                   ", inside the face list");
        chunk.bytesRead += count * 8;
        return;
    }
    object.faces = faces;
    if (readBytes(chunk, stored, count * 8)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* face = stored + 8 * i;
            for (int k = 0; k < 3; ++k)
                faces[i].index[k] = static_cast<std::uint16_t>(face[2 * k] | face[2 * k + 1] << 8);
        }
        object.faceCount = count;
    }
    delete[] stored;
}

// The group's material: the first material of that name, case-sensitively;
// -1 when none has it; unchanged while the model has no materials at all.
void ModelReader::readFaceGroup(Chunk& chunk, MeshObject& object)
{
    char name[MESH_NAME_SIZE];
    readString(chunk, name);
    skipChunk(chunk);
    if (damaged || model.materials.empty())
        return;
    object.materialIndex = materialNames.find(model.materials, name);
    if (object.materialIndex >= 0 && model.materials[object.materialIndex].textureFile[0] != '\0')
        object.textured = true;
}

void ModelReader::readTexCoords(Chunk& chunk, MeshObject& object)
{
    std::uint32_t count = 0;
    if (!readCount(chunk, count, sizeof(TexCoord), "coordinate pairs"))
        return;
    delete[] object.texCoords;
    object.texCoords = nullptr;
    object.texCoordCount = 0;
    if (count != 0) {
        TexCoord* texCoords = new (std::nothrow) TexCoord[count];
        if (!texCoords) {
            sceneFailed = true;
            skipChunk(chunk);
            return;
        }
        object.texCoords = texCoords;
        if (!readBytes(chunk, texCoords, count * sizeof(TexCoord)))
            return;
        object.texCoordCount = count;
    }
    skipChunk(chunk);
}

// Faces that name a vertex the object does not have would send every later
// step outside the vertex arrays: the file is damaged, and the faces go.
void ModelReader::checkFaces(MeshObject& object)
{
    for (std::uint32_t i = 0; i < object.faceCount; ++i) {
        const MeshFace& face = object.faces[i];
        const int k = face.index[0] >= object.vertexCount   ? 0
                      : face.index[1] >= object.vertexCount ? 1
                      : face.index[2] >= object.vertexCount ? 2
                                                            : -1;
        if (k >= 0) {
            Chunk list;
            list.id = FACE_LIST;
            list.start = faceListStart;
            markDamaged(list, "face " + std::to_string(i) + " names vertex " + std::to_string(face.index[k]) + " of " +
                                  std::to_string(object.vertexCount));
            delete[] object.faces;
            object.faces = nullptr;
            object.faceCount = 0;
            return;
        }
    }
}

bool ModelReader::read()
{
    model.file = std::fopen(path, "rb");
    if (!model.file) {
        sceneFailed = true;
        showMessage(MessageText("Unable to find the file: ").path(path).words("!"), "Error");
        return false;
    }

    Chunk whole;
    whole.isFile = true;
    if (std::fseek(model.file, 0, SEEK_END) == 0) {
        long size = std::ftell(model.file);
        whole.length = size < 0 ? 0 : static_cast<std::uint32_t>(std::min<long>(size, 0xFFFFFFFF));
    }
    std::rewind(model.file);

    Chunk primary;
    std::uint8_t id[2] = {};
    bool isPrimary = std::fread(id, 1, 2, model.file) == 2 && (id[0] | id[1] << 8) == PRIMARY;
    if (!isPrimary) {
        std::fclose(model.file);
        model.file = nullptr;
        sceneFailed = true;
        showMessage(MessageText("Unable to load PRIMARY chuck from file: ").path(path).words("!"), "Error");
        return false;
    }
    std::rewind(model.file);
    if (readHeader(whole, primary)) {
        walk(primary, [&](Chunk& child) {
            switch (child.id) {
            case VERSION:
                readVersion(child);
                return true;
            case EDITOR:
                walk(child, [&](Chunk& entry) {
                    switch (entry.id) {
                    case MATERIAL:
                        readMaterial(entry);
                        return true;
                    case NAMED_OBJECT:
                        readObject(entry);
                        return true;
                    default:
                        return false;
                    }
                });
                return true;
            default:
                return false;
            }
        });
    }
    std::fclose(model.file);
    model.file = nullptr;
    return !damage.found;
}

}  // namespace

bool readModelFile(MeshModel& model, const char* path, ModelDamage* damage)
{
    ModelReader reader(model, path);
    const bool read = reader.read();
    if (damage)
        *damage = reader.damage;
    return read;
}
