#include "tools/inspect/model_chunk_facts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

enum : std::uint16_t {
    PRIMARY = 0x4D4D,
    EDITOR = 0x3D3D,
    MATERIAL = 0xAFFF,
    NAMED_OBJECT = 0x4000,
    TRIANGLE_MESH = 0x4100,
    FACE_LIST = 0x4120,
    FACE_MATERIAL_GROUP = 0x4130,
    LOCAL_MATRIX = 0x4160,
    KEYFRAMER = 0xB000,
    OBJECT_NODE = 0xB002,
    NODE_HEADER = 0xB010,
};

constexpr std::size_t HEADER = 6;
constexpr std::size_t NAME_LIMIT = 254;  // what the reader's name fields keep

class FactWalk {
public:
    explicit FactWalk(const std::string& bytes) : data(bytes) {}

    void primary(ModelFacts& facts);

private:
    std::uint32_t u16(std::size_t at) const
    {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at]) |
                                          static_cast<unsigned char>(data[at + 1]) << 8);
    }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }

    struct Chunk {
        std::uint32_t id;
        std::size_t begin;  // its data, after the header
        std::size_t end;
        bool cut;           // it runs past the file's end, where it now ends
    };

    // The chunk at `at`, moving `at` past it; false at `end`, and false for
    // good once a chunk does not fit in [at, end), which ends every walk. In
    // a chunk that runs past the file's end (`cut`), a chunk that does so too
    // is cut at the end, as the reader cuts it.
    bool next(std::size_t& at, std::size_t end, bool cut, Chunk& chunk)
    {
        if (stopped || at >= end)
            return false;
        if (end - at < HEADER) {
            stopped = true;
            return false;
        }
        const std::uint32_t length = u32(at + 2);
        if (length < HEADER || (length > end - at && !cut)) {
            stopped = true;
            return false;
        }
        const bool runsPast = length > end - at;
        chunk = {u16(at), at + HEADER, runsPast ? end : at + length, runsPast};
        at = chunk.end;
        return true;
    }

    // Calls `handle(chunk)` for every chunk in [begin, end).
    void walk(std::size_t begin, std::size_t end, bool cut, const std::function<void(const Chunk&)>& handle)
    {
        Chunk chunk;
        for (std::size_t at = begin; next(at, end, cut, chunk);)
            handle(chunk);
    }

    // A NUL-terminated string from `at` within `end`; moves `at` past it.
    // A string without its NUL ends every walk, as in the reader.
    std::string string(std::size_t& at, std::size_t end)
    {
        const std::size_t nul = data.find('\0', at);
        if (nul == std::string::npos || nul >= end) {
            stopped = true;
            at = end;
            return "";
        }
        std::string text = data.substr(at, std::min(nul - at, NAME_LIMIT));
        at = nul + 1;
        return text;
    }

    void object(const Chunk& chunk, ObjectFacts& object);
    void mesh(const Chunk& chunk, ObjectFacts& object);

    const std::string& data;
    bool stopped = false;
};

void FactWalk::primary(ModelFacts& facts)
{
    // The file is the chunk around the main chunk, and a main chunk that
    // claims more than the file has is cut at its end.
    if (data.size() < HEADER || u16(0) != PRIMARY || u32(2) < HEADER)
        return;
    std::size_t at = 0;
    Chunk main;
    if (!next(at, data.size(), true, main))
        return;
    std::size_t materials = 0;
    walk(main.begin, main.end, main.cut, [&](const Chunk& chunk) {
        if (chunk.id == EDITOR) {
            walk(chunk.begin, chunk.end, chunk.cut, [&](const Chunk& entry) {
                if (entry.id == MATERIAL) {
                    ++materials;
                } else if (entry.id == NAMED_OBJECT) {
                    facts.objects.emplace_back();
                    facts.objects.back().materialsBefore = materials;
                    object(entry, facts.objects.back());
                }
            });
        } else if (chunk.id == KEYFRAMER) {
            walk(chunk.begin, chunk.end, chunk.cut, [&](const Chunk& node) {
                if (node.id != OBJECT_NODE)
                    return;
                walk(node.begin, node.end, node.cut, [&](const Chunk& part) {
                    std::size_t from = part.begin;
                    if (part.id == NODE_HEADER)
                        ++facts.keyframerNodes[string(from, part.end)];
                });
            });
        }
    });
}

void FactWalk::object(const Chunk& chunk, ObjectFacts& object)
{
    std::size_t at = chunk.begin;
    object.name = string(at, chunk.end);
    walk(at, chunk.end, chunk.cut, [&](const Chunk& part) {
        if (part.id == TRIANGLE_MESH)
            mesh(part, object);
    });
}

// The material groups sit inside the face list, after its faces; a file
// that puts them beside it in the mesh is read the same. A face list may
// hold face lists in turn, as deep as the file likes, so the lists being
// walked are kept on a stack of their ends rather than by recursion: each
// inner list ends where the walk goes on in the one around it.
void FactWalk::mesh(const Chunk& meshChunk, ObjectFacts& object)
{
    // The ends of the mesh and the face lists open in it, innermost last,
    // each with whether it runs to the file's cut end.
    std::vector<std::pair<std::size_t, bool>> ends = {{meshChunk.end, meshChunk.cut}};
    std::size_t at = meshChunk.begin;
    Chunk chunk;
    while (!ends.empty()) {
        if (!next(at, ends.back().first, ends.back().second, chunk)) {
            if (stopped)
                return;
            ends.pop_back();
            continue;
        }
        if (chunk.id == FACE_LIST) {
            if (chunk.end - chunk.begin < 2)
                continue;
            const std::size_t groups = chunk.begin + 2 + 8 * static_cast<std::size_t>(u16(chunk.begin));
            if (groups > chunk.end) {
                stopped = true;  // the faces run past their chunk
            } else if (groups < chunk.end) {
                at = groups;
                ends.push_back({chunk.end, chunk.cut});
            }
        } else if (chunk.id == FACE_MATERIAL_GROUP) {
            std::size_t from = chunk.begin;
            FaceGroupFacts group;
            group.material = string(from, chunk.end);
            if (chunk.end - from >= 2)
                group.faces = u16(from);
            if (!stopped)
                object.groups.push_back(group);
        } else if (chunk.id == LOCAL_MATRIX) {
            object.localMatrix = true;
            const std::size_t floats = std::min<std::size_t>((chunk.end - chunk.begin) / 4, 12);
            std::memcpy(object.matrix, data.data() + chunk.begin, floats * 4);
        }
    }
}

}  // namespace

ModelFacts readModelFacts(const char* path)
{
    ModelFacts facts;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return facts;
    std::string bytes;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    FactWalk(bytes).primary(facts);
    return facts;
}
