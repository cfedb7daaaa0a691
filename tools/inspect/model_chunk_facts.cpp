#include "tools/inspect/model_chunk_facts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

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

    // Calls `handle(id, data start, chunk end)` for every chunk in
    // [begin, end); false once a chunk did not fit, which ends every walk.
    bool walk(std::size_t begin, std::size_t end,
              const std::function<void(std::uint32_t, std::size_t, std::size_t)>& handle)
    {
        std::size_t at = begin;
        while (!stopped && at < end) {
            if (end - at < HEADER) {
                stopped = true;
                break;
            }
            const std::uint32_t id = u16(at);
            const std::uint32_t length = u32(at + 2);
            if (length < HEADER || length > end - at) {
                stopped = true;
                break;
            }
            handle(id, at + HEADER, at + length);
            at += length;
        }
        return !stopped;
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

    void object(std::size_t begin, std::size_t end, ObjectFacts& object);
    void mesh(std::uint32_t id, std::size_t begin, std::size_t end, ObjectFacts& object);

    const std::string& data;
    bool stopped = false;
};

void FactWalk::primary(ModelFacts& facts)
{
    if (data.size() < HEADER || u16(0) != PRIMARY || u32(2) < HEADER || u32(2) > data.size())
        return;
    std::size_t materials = 0;
    walk(HEADER, u32(2), [&](std::uint32_t id, std::size_t begin, std::size_t end) {
        if (id == EDITOR) {
            walk(begin, end, [&](std::uint32_t entry, std::size_t from, std::size_t to) {
                if (entry == MATERIAL) {
                    ++materials;
                } else if (entry == NAMED_OBJECT) {
                    facts.objects.emplace_back();
                    facts.objects.back().materialsBefore = materials;
                    object(from, to, facts.objects.back());
                }
            });
        } else if (id == KEYFRAMER) {
            walk(begin, end, [&](std::uint32_t node, std::size_t from, std::size_t to) {
                if (node != OBJECT_NODE)
                    return;
                walk(from, to, [&](std::uint32_t part, std::size_t at, std::size_t partEnd) {
                    if (part == NODE_HEADER)
                        ++facts.keyframerNodes[string(at, partEnd)];
                });
            });
        }
    });
}

void FactWalk::object(std::size_t begin, std::size_t end, ObjectFacts& object)
{
    std::size_t at = begin;
    object.name = string(at, end);
    walk(at, end, [&](std::uint32_t id, std::size_t from, std::size_t to) {
        if (id == TRIANGLE_MESH)
            walk(from, to, [&](std::uint32_t list, std::size_t b, std::size_t e) { mesh(list, b, e, object); });
    });
}

// The material groups sit inside the face list, after its faces; a file
// that puts them beside it in the mesh is read the same.
void FactWalk::mesh(std::uint32_t id, std::size_t begin, std::size_t end, ObjectFacts& object)
{
    if (id == FACE_LIST) {
        if (end - begin < 2)
            return;
        const std::size_t groups = begin + 2 + 8 * static_cast<std::size_t>(u16(begin));
        if (groups > end)
            stopped = true;  // the faces run past their chunk
        else if (groups < end)
            walk(groups, end, [&](std::uint32_t sub, std::size_t b, std::size_t e) { mesh(sub, b, e, object); });
    } else if (id == FACE_MATERIAL_GROUP) {
        std::size_t at = begin;
        FaceGroupFacts group;
        group.material = string(at, end);
        if (end - at >= 2)
            group.faces = u16(at);
        if (!stopped)
            object.groups.push_back(group);
    } else if (id == LOCAL_MATRIX) {
        object.localMatrix = true;
        const std::size_t floats = std::min<std::size_t>((end - begin) / 4, 12);
        std::memcpy(object.matrix, data.data() + begin, floats * 4);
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
