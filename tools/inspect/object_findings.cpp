/*
 * Joins two views of the same object: the MeshObject and MeshModel that the reader filled, and the
 * ObjectFacts from the separate chunk walk. objectBounds gathers the vertices into a Bounds, which
 * objectNotes then takes for its count of bad vertices. faceGroupsJson and objectNotes resolve
 * material names through the same lookUp, so the JSON and the notes agree on which groups find a
 * material.
 */
#include "tools/inspect/object_findings.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/text_encoding.h"
#include "tools/inspect/json_text.h"

namespace {

// The reader's lookup of a group's material: the first material of that
// name among those before the object; -1 when none has it.
int lookUp(const std::string& name, std::size_t materialsBefore, const MeshModel& model)
{
    // The count comes from the chunk walk, the list from the reader, and the list may be shorter:
    // with 5 chunks counted and 3 materials read, only indices 0 to 2 are searched.
    const std::size_t before = std::min(materialsBefore, model.materials.size());
    for (std::size_t i = 0; i < before; ++i)
        if (name == model.materials[i].name)
            return static_cast<int>(i);
    return -1;
}

// Starts where lookUp stops, so after a failed lookUp it tells a material that comes too late from
// one that is not there at all. With materialsBefore at or past the end of the list the loop does
// not run and the answer is false.
bool namedLater(const std::string& name, std::size_t materialsBefore, const MeshModel& model)
{
    for (std::size_t i = materialsBefore; i < model.materials.size(); ++i)
        if (name == model.materials[i].name)
            return true;
    return false;
}

// For the plain text of a note: quotes inside the name are not escaped here, unlike in quotedName.
std::string named(const std::string& name)
{
    return "\"" + utf8FromForeignText(name) + "\"";
}

std::string count(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void Bounds::add(const Vector3& p)
{
    // One bad coordinate drops the whole vertex and counts it once. A NaN let through would make
    // the result of std::min and std::max depend on the order of the vertices, and an infinity
    // would stretch the box without limit.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        ++notFinite;
        return;
    }
    if (empty) {
        // The first vertex sets both corners, so that the values they held before never become
        // part of the box.
        min = max = p;
        empty = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

// The two corners are enough to cover the other box: 1 to 3 joined with 2 to 5 gives 1 to 5. An
// empty box adds no corners, but its count of bad vertices still carries over.
void Bounds::add(const Bounds& other)
{
    if (!other.empty) {
        add(other.min);
        add(other.max);
    }
    notFinite += other.notFinite;
}

std::string Bounds::json() const
{
    if (empty)
        return "null";
    return "{\"min\": [" + jsonNumber(min.x) + ", " + jsonNumber(min.y) + ", " + jsonNumber(min.z) + "], \"max\": [" +
           jsonNumber(max.x) + ", " + jsonNumber(max.y) + ", " + jsonNumber(max.z) + "]}";
}

// An object without vertices, or with none that is finite, gives an empty box, which json() writes
// as null.
Bounds objectBounds(const MeshObject& object)
{
    Bounds bounds;
    for (std::uint32_t v = 0; v < object.vertexCount; ++v)
        bounds.add(object.vertices[v]);
    return bounds;
}

std::string faceGroupsJson(const ObjectFacts& facts, const MeshModel& model)
{
    std::string out = "[";
    for (std::size_t i = 0; i < facts.groups.size(); ++i) {
        const FaceGroupFacts& group = facts.groups[i];
        const int found = lookUp(group.material, facts.materialsBefore, model);
        // With materials Red, Blue, Red and two of them before the object, a group naming Red gets
        // index 0, and one naming Green gets found false and a null index.
        out += (i ? ", " : "") + std::string("{\"material\": ") + quotedName(group.material.c_str()) +
               ", \"faces\": " + std::to_string(group.faces) + ", \"found\": " + (found >= 0 ? "true" : "false") +
               ", \"materialIndex\": " + (found >= 0 ? std::to_string(found) : "null") + "}";
    }
    return out + "]";
}

// `facts` may be null; the notes that rest on the chunk walk are then left out and the others
// still come. `edges` and `bounds` must belong to this same object.
std::vector<std::string> objectNotes(const MeshObject& object, const ObjectFacts* facts, const MeshModel& model,
                                     std::size_t keyframerNodes, const EdgeCounts& edges, const Bounds& bounds)
{
    std::vector<std::string> notes;
    if (facts && facts->groups.empty() && object.faceCount > 0) {
        if (model.materials.empty())
            notes.push_back("names no material (it has no face group): the program draws it white");
        else
            notes.push_back("names no material (it has no face group): the program draws it in the colour of the "
                            "first material, " + named(model.materials[0].name));
    }
    if (facts) {
        // Holds distinct names, so groups naming Red, Blue, Red give "3 face groups name 2
        // materials", while three groups that all name Red give no such note.
        std::set<std::string> materials;
        for (const FaceGroupFacts& group : facts->groups) {
            materials.insert(group.material);
            if (lookUp(group.material, facts->materialsBefore, model) >= 0)
                continue;
            if (namedLater(group.material, facts->materialsBefore, model))
                notes.push_back("its face group names " + named(group.material) +
                                ", a material that comes after the object in the file: the program looks only at "
                                "the materials before it");
            else
                notes.push_back("its face group names " + named(group.material) +
                                ", but no material has that name (names must match exactly, in case and spaces too)");
        }
        if (materials.size() > 1)
            notes.push_back("its " + std::to_string(facts->groups.size()) + " face groups name " +
                            std::to_string(materials.size()) +
                            " materials; the program draws all its faces with the last one's, " +
                            named(facts->groups.back().material));
        // Goes by what the reader stored in the object, not by a lookUp of the last group's name.
        if (!facts->groups.empty() && object.materialIndex < 0 && !object.textured)
            notes.push_back("its last face group finds no material, so the program draws it white");
    }
    if (object.textured && object.texCoordCount == 0)
        notes.push_back("textured, but it has no texture coordinates: the whole object takes one texel's colour");
    if (facts && facts->localMatrix)
        notes.push_back("has a local matrix (0x4160), which the program does not apply: it draws the vertices as "
                        "stored");
    if (keyframerNodes == 1)
        notes.push_back("has keyframer data (an object node), which the program does not apply: it draws the "
                        "vertices as stored, with no pivot, placement or animation");
    else if (keyframerNodes > 1)
        notes.push_back("has keyframer data (" + std::to_string(keyframerNodes) +
                        " object nodes, so other programs may show it " + std::to_string(keyframerNodes) +
                        " times), which the program does not apply: it draws it once, with the vertices as stored");
    // Without `known` the counts are merely unset, so a zero there does not mean a closed mesh.
    if (edges.known && edges.open > 0)
        notes.push_back(count(edges.open, "open face edge", "open face edges") +
                        " (no face across): as a shadow caster its shadow volume is open there, so its shadows "
                        "can leak or go missing");
    if (edges.known && edges.crowded > 0)
        notes.push_back(count(edges.crowded, "edge", "edges") +
                        " shared by three or more faces: as a shadow caster its silhouette is wrong there, so its "
                        "shadows can be miscounted");
    if (bounds.notFinite > 0)
        notes.push_back(count(bounds.notFinite, "vertex", "vertices") +
                        " with coordinates that are not finite numbers, left out of its bounds");
    return notes;
}
