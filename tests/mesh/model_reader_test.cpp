// The 3DS reader on small files written here: which chunks it reads, how it
// finds materials, and how it stops on damaged input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <memory>
#include <random>

#include "mesh/mesh_model.h"
#include "mesh/model_damage.h"
#include "state/scene_failed.h"
#include "tests/mesh/model_file.h"
#include "tests/support/peak_memory.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

// Allocations that the program makes without throwing can be refused, as
// when memory runs out: those above `refusedAbove` bytes come back null.
// The rest go to the ordinary operators, which the sanitizers watch.
static std::size_t refusedAbove = SIZE_MAX;

// Replacing this operator affects the whole test program, not just this file. With the limit at
// SIZE_MAX no size compares greater, so nothing is refused until a test lowers it; a size equal to
// the limit still passes. The memory comes from the plain operator, so a plain delete matches it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return size > refusedAbove ? nullptr : ::operator new(size);
}

// The array form has to be replaced as well, because new (std::nothrow) T[n] comes here. It
// forwards to the plain array operator so that new[] stays paired with delete[].
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return size > refusedAbove ? nullptr : ::operator new[](size);
}

namespace {

// The message quotes the path as it was given to the model, so it matches only files read under
// the name model.3ds, the one that load() writes.
const std::string DAMAGED = "The file is damaged: model.3ds!";

// Fixture for reading models from bytes. It makes no GL window, and each load replaces the same
// file, so a test can run many small files in a loop and compare them against one fixed message.
class ReaderTest : public ::testing::Test {
protected:
    // sceneFailed is a global that a failed read sets, so it is cleared before each test. Tests
    // that load several files clear it, and the boxes, again for each file where a single result
    // is to be judged.
    void SetUp() override
    {
        sceneFailed = false;
        scripted.install();
    }

    // Writes the bytes, then reads them back through the ordinary constructor. The fourth argument
    // is false: tests here name textures such as wood.bmp without writing them, and still expect
    // no box and no failure. `damage` may stay null when a test does not ask where the reading
    // stopped.
    std::unique_ptr<MeshModel> load(const std::string& bytes, bool castsShadow = true, ModelDamage* damage = nullptr)
    {
        scratch.write("model.3ds", bytes);
        return std::make_unique<MeshModel>("model.3ds", 2, castsShadow, false, damage);
    }

    // Counts agree with the arrays, whatever the reading found.
    static void expectWellFormed(const MeshModel& model)
    {
        for (const MeshObject& object : model.objects) {
            // Vertices are checked both ways: a count without an array and an array without a
            // count are both wrong. Faces and coordinates are checked one way only, so an array
            // whose count is still zero is accepted there.
            EXPECT_EQ(object.vertexCount != 0, object.vertices != nullptr) << object.name;
            EXPECT_TRUE(object.faceCount == 0 || object.faces) << object.name;
            EXPECT_TRUE(object.texCoordCount == 0 || object.texCoords) << object.name;
            // Each corner must lie below the vertex count, which also means that an object with
            // any face must have vertices.
            for (std::uint32_t f = 0; f < object.faceCount; ++f)
                for (int k = 0; k < 3; ++k)
                    EXPECT_LT(object.faces[f].index[k], object.vertexCount) << object.name;
        }
    }

    ScratchDirectory scratch;
    ScriptedPlatform scripted;
};

// The nine coordinates all differ and are exact in a float, so a swapped axis or vertex shows up
// and the test can compare with plain equality.
const std::vector<Vector3> TRIANGLE = {{1, 2, 3}, {-4, 5.5f, 6}, {7, -8, 9.25f}};

// One file carries unknown chunks at the top level, in the editor chunk, in the material, in its
// texture map, in the mesh and in the face list. Everything known is then checked for its value,
// since a wrongly skipped chunk would shift or lose what follows it.
TEST_F(ReaderTest, ReadsListsAsStoredAndSkipsUnknownChunksAtEveryLevel)
{
    // This chunk has sub-chunks of its own and is placed both before the version chunk and after
    // the editor chunk, so it must be passed over whole on either side of the data that counts.
    FileChunk unknownWithChildren = chunk(0xB000, "", {chunk(0xB002, "keyframer node"), chunk(0xB00A, u16(5))});
    FileChunk lists = faceList({{0, 1, 2}}, {faceGroup("Wood", {0}), chunk(0x4150, u32(1))});
    FileChunk material = materialChunk("Wood", {10, 20, 30}, "wood.bmp");
    // The unknown 0xA010 chunk holds a 0x0011 colour of 1, 2, 3. Since 10, 20, 30 is expected
    // below, a reader that took a colour value from any parent, and not just from the diffuse
    // colour, would be caught.
    material.children.insert(material.children.begin() + 1, chunk(0xA010, "", {chunk(0x0011, "\x01\x02\x03")}));
    // The extra chunk goes in front of the texture map's own sub-chunks, so the file name is no
    // longer the first of them and has to be found by its id.
    material.children.back().children.insert(material.children.back().children.begin(), chunk(0xA351, u16(0)));
    FileChunk object = meshObject("Tri", {chunk(0x4111, u16(3) + "abc"), vertexList(TRIANGLE), lists,
                                          chunk(0x4160, std::string(48, '\x7f')),
                                          texCoordList({{0.5f, 0.25f}, {1, 0}, {0, 1}})});
    // The camera follows the mesh chunk within the same object; it must neither disturb the mesh
    // already read nor add another object.
    object.children.push_back(chunk(0x4700, std::string(32, 'c')));  // a camera inside the same object
    // The tree is put together by hand because modelFile() takes only the entries of the editor
    // chunk and leaves no place for chunks beside it. The light's sub-chunk is given as bytes
    // after the name, which is where children would be written anyway.
    std::string bytes = chunk(0x4D4D, "",
                              {unknownWithChildren, versionChunk(3),
                               chunk(0x3D3D, "", {chunk(0x3D3E, u32(3)), chunk(0x0100, f32(1)), material,
                                                  chunk(0x4000, text("Light") + chunk(0x4600, f32(1) + f32(2) + f32(3)).bytes()),
                                                  object}),
                               unknownWithChildren})
                            .bytes();
    auto model = load(bytes);

    EXPECT_FALSE(sceneFailed);
    EXPECT_TRUE(scripted.boxes.empty());
    ASSERT_EQ(model->materials.size(), 1u);
    EXPECT_STREQ(model->materials[0].name, "Wood");
    EXPECT_STREQ(model->materials[0].textureFile, "wood.bmp");
    EXPECT_EQ(model->materials[0].color[0], 10);
    EXPECT_EQ(model->materials[0].color[1], 20);
    EXPECT_EQ(model->materials[0].color[2], 30);
    // The light has no mesh but still gets a record, so object numbers follow the object chunks in
    // the file and not only those with triangles.
    ASSERT_EQ(model->objects.size(), 2u);
    const MeshObject& light = model->objects[0];
    EXPECT_STREQ(light.name, "Light");
    EXPECT_EQ(light.vertexCount + light.faceCount + light.texCoordCount, 0u);
    // No group was read for the light, so its index stays at the starting value 0, although it has
    // nothing to draw. Only a group that fails to match gives -1.
    EXPECT_EQ(light.materialIndex, 0);
    EXPECT_FALSE(light.vertices || light.faces || light.normals || light.texCoords || light.shadowFaces);
    const MeshObject& tri = model->objects[1];
    EXPECT_STREQ(tri.name, "Tri");
    ASSERT_EQ(tri.vertexCount, 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tri.vertices[i].x, TRIANGLE[i].x);
        EXPECT_EQ(tri.vertices[i].y, TRIANGLE[i].y);
        EXPECT_EQ(tri.vertices[i].z, TRIANGLE[i].z);
    }
    ASSERT_EQ(tri.faceCount, 1u);
    EXPECT_EQ(tri.faces[0].index[0], 0);
    EXPECT_EQ(tri.faces[0].index[1], 1);
    EXPECT_EQ(tri.faces[0].index[2], 2);
    ASSERT_EQ(tri.texCoordCount, 3u);
    EXPECT_EQ(tri.texCoords[0].u, 0.5f);
    EXPECT_EQ(tri.texCoords[0].v, 0.25f);
    EXPECT_EQ(tri.materialIndex, 0);
    EXPECT_TRUE(tri.textured);
    EXPECT_NE(tri.shadowFaces, nullptr);
    EXPECT_NE(tri.normals, nullptr);
}

TEST_F(ReaderTest, WarnsOnceAboutVersionsAboveThreeAndLoadsAnyway)
{
    struct Case {
        std::string payload;
        bool warns;
    };
    // The warning depends on the first four payload bytes cut to 16 bits: 0x00010003 becomes 3 and
    // passes, while the two-byte payload 7 counts as 7 and warns. In the last case the first four
    // bytes give 2, and the 0xFFFF behind them is ignored.
    const Case cases[] = {
        {u32(3), false},
        {u32(4), true},
        {u32(0x00010003), false},         // only the low 16 bits count
        {u16(7), true},                    // a short payload is the low bytes
        {u32(2) + u32(0xFFFF), false},     // a long payload: its first four bytes
    };
    for (const Case& c : cases) {
        scripted.boxes.clear();
        sceneFailed = false;
        // The version chunk is built directly so that its payload can be shorter or longer than
        // four bytes. The object after it shows that reading goes on at the next chunk whatever
        // that length was.
        auto model = load(chunk(0x4D4D, "", {chunk(0x0002, c.payload),
                                             chunk(0x3D3D, "", {meshObject("Tri", {vertexList(TRIANGLE), faceList({{0, 1, 2}})})})})
                              .bytes());
        SCOPED_TRACE(c.warns);
        EXPECT_FALSE(sceneFailed);
        ASSERT_EQ(scripted.boxes.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(scripted.boxes[0].text, "This 3DS file is over version 3 so it may load incorrectly");
            EXPECT_EQ(scripted.boxes[0].caption, "Warning");
            EXPECT_EQ(scripted.boxes[0].owner, nullptr);
            // Only the button bits are compared, so the box may carry an icon flag or other style
            // bits without failing here.
            EXPECT_EQ(scripted.boxes[0].type & MB_BUTTON_MASK, MB_OK);
        }
        ASSERT_EQ(model->objects.size(), 1u);
        EXPECT_EQ(model->objects[0].faceCount, 1u);
    }
}

TEST_F(ReaderTest, FindsTheGroupMaterialByExactNameFirstMatchFirst)
{
    struct Case {
        std::vector<std::string> groups;  // in file order
        int materialIndex;
        bool textured;
    };
    // The materials are 0 Wood with a texture, 1 Metal without and 2 Wood without. A reader that
    // kept the last match would give 2 and untextured for Wood. For Wood then Metal, the index
    // moves on to 1 while the textured flag set by Wood stays.
    const Case cases[] = {
        {{}, 0, false},                    // no group keeps 0
        {{"Wood"}, 0, true},               // the first of two materials named Wood
        {{"Metal"}, 1, false},
        {{"WOOD"}, -1, false},             // names match case-sensitively
        {{"Wood "}, -1, false},
        {{""}, -1, false},
        {{"Wood", "Metal"}, 1, true},      // the last group's index; textured sticks
        {{"Metal", "Wood"}, 0, true},
        {{"Wood", "nothing"}, -1, true},
    };
    for (const Case& c : cases) {
        std::vector<FileChunk> groups;
        for (const std::string& name : c.groups)
            groups.push_back(faceGroup(name, {0}));
        auto model = load(modelFile({materialChunk("Wood", {1, 1, 1}, "wood.bmp"), materialChunk("Metal", {2, 2, 2}),
                                     materialChunk("Wood", {3, 3, 3}),
                                     meshObject("Tri", {vertexList(TRIANGLE), faceList({{0, 1, 2}}, groups)})}));
        SCOPED_TRACE(c.groups.empty() ? "(none)" : c.groups.back());
        ASSERT_EQ(model->objects.size(), 1u);
        EXPECT_EQ(model->objects[0].materialIndex, c.materialIndex);
        EXPECT_EQ(model->objects[0].textured, c.textured);
    }
    // The loop does not clear sceneFailed, so this one check after it covers all the cases.
    EXPECT_FALSE(sceneFailed);
}

TEST_F(ReaderTest, GroupsFindTheFirstMaterialOfTheirNameAmongThoseReadSoFar)
{
    // Materials and objects of one group each, in a shuffled order, with
    // names that share prefixes, repeat, differ only in case or in a byte
    // above 127, are empty, or run past the field; each object's material is
    // what a scan of the materials before it finds first.
    std::mt19937 random(20240611);
    // The bytes 0x80 and 0xFF are negative where char is signed, so a lookup that orders or hashes
    // names must treat them the same way on both sides.
    const std::string letters = "aAb\x80\xFF";
    auto someName = [&]() {
        // These names are 254 to 256 bytes long and the field keeps 254. The added z's fall past
        // the cut, so 253 n's, an a and two z's must match the same name without the z's.
        if (random() % 16 == 0)
            return std::string(253, 'n') + letters[random() % letters.size()] + std::string(random() % 3, 'z');
        std::string name;
        // A length of 0 to 4 over five letters makes repeats and shared prefixes common, and a
        // length of 0 gives the empty name, which may match an empty material name.
        for (unsigned length = random() % 5; length > 0; --length)
            name += letters[random() % letters.size()];
        return name;
    };
    std::vector<FileChunk> entries;
    std::vector<std::string> seen;  // material names so far, as the field keeps them
    std::vector<int> expected;
    for (int i = 0; i < 600; ++i) {
        std::string name = someName();
        std::string kept = name.substr(0, MESH_NAME_SIZE - 1);
        if (random() % 2) {
            entries.push_back(materialChunk(name, {1, 2, 3}, seen.size() % 3 ? "" : "t.bmp"));
            seen.push_back(kept);
            continue;
        }
        // While no material has been read, a group leaves the index at 0; after that, a name with
        // no match gives -1. The scan stops at the first match because the index is then no longer
        // negative.
        int index = seen.empty() ? 0 : -1;
        for (std::size_t m = 0; m < seen.size() && index < 0; ++m)
            if (seen[m] == kept)
                index = static_cast<int>(m);
        expected.push_back(index);
        entries.push_back(meshObject("o", {vertexList(TRIANGLE), faceList({{0, 1, 2}}, {faceGroup(name, {0})})}));
    }
    auto model = load(modelFile(entries));
    EXPECT_FALSE(sceneFailed);
    ASSERT_EQ(model->objects.size(), expected.size());
    int found = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(model->objects[i].materialIndex, expected[i]) << "object " << i;
        // Index 0 is left out of the count because an object whose group came before any material
        // has it too, without a match. Only an index above 0 proves that a name was found.
        found += expected[i] > 0;
    }
    EXPECT_GT(found, 100);  // the names do meet
}

TEST_F(ReaderTest, GroupsOutsideTheFaceListAndGroupsBeforeAnyMaterialCount)
{
    // A group directly in the mesh chunk is found too; a group read while the
    // model has no materials yet leaves the index unchanged.
    auto model = load(modelFile({meshObject("Early", {vertexList(TRIANGLE), faceList({{0, 1, 2}}), faceGroup("Wood", {0})}),
                                 materialChunk("Wood", {1, 1, 1}, "wood.bmp"),
                                 meshObject("Late", {vertexList(TRIANGLE), faceList({{0, 1, 2}}), faceGroup("Wood", {0})})}));
    ASSERT_EQ(model->objects.size(), 2u);
    // The 0 here is the untouched starting value, not a match. The Wood material that arrives
    // later has a texture, yet the object stays untextured, so groups are not looked up again once
    // the file is read.
    EXPECT_EQ(model->objects[0].materialIndex, 0);
    EXPECT_FALSE(model->objects[0].textured);
    EXPECT_EQ(model->objects[1].materialIndex, 0);
    EXPECT_TRUE(model->objects[1].textured);
}

TEST_F(ReaderTest, CutsLongNamesToTheFieldAndReadsOnAfterThem)
{
    const std::string longName(300, 'n');
    const std::string cut(254, 'n');
    FileChunk material = materialChunk(longName, {9, 8, 7}, std::string(280, 't'));
    // The object's name and its mesh share one chunk, so the reader has to pass all 400 name bytes
    // and the NUL before looking for sub-chunks. Stopping at the cut would read letters as a chunk
    // header.
    auto model = load(modelFile({material, meshObject(std::string(400, 'o'), {vertexList(TRIANGLE),
                                                                             faceList({{0, 1, 2}}, {faceGroup(longName, {0})})})}));
    EXPECT_FALSE(sceneFailed);
    ASSERT_EQ(model->materials.size(), 1u);
    EXPECT_EQ(model->materials[0].name, cut);
    EXPECT_EQ(model->materials[0].textureFile, std::string(254, 't'));
    EXPECT_EQ(model->materials[0].color[0], 9);  // the colour after the long name
    ASSERT_EQ(model->objects.size(), 1u);
    EXPECT_EQ(std::string(model->objects[0].name), std::string(254, 'o'));
    EXPECT_EQ(model->objects[0].faceCount, 1u);   // the mesh after the long name
    EXPECT_EQ(model->objects[0].materialIndex, 0);  // both names were cut alike
}

TEST_F(ReaderTest, ExtraBytesInAListChunkAreSkipped)
{
    FileChunk coords = texCoordList({{0, 0}, {1, 0}, {0, 1}});
    // Three pairs take 24 bytes after the count, and 13 more follow. Object B is found only if the
    // reader moves on by the chunk's length and not by the end of the last pair.
    coords.data += std::string(13, '\xEE');
    // This first list has a single vertex, so the face 0, 1, 2 is valid only against the three
    // vertices of the list that replaces it.
    FileChunk vertices = vertexList({{9, 9, 9}});
    auto model = load(modelFile({meshObject("A", {vertices, vertexList(TRIANGLE), faceList({{0, 1, 2}}), coords}),
                                 meshObject("B", {vertexList(TRIANGLE)})}));
    EXPECT_FALSE(sceneFailed);
    ASSERT_EQ(model->objects.size(), 2u);
    EXPECT_EQ(model->objects[0].texCoordCount, 3u);
    EXPECT_EQ(model->objects[0].vertexCount, 3u);  // a later list replaces the earlier one
    EXPECT_EQ(model->objects[0].vertices[0].x, 1.0f);
    EXPECT_STREQ(model->objects[1].name, "B");
}

TEST_F(ReaderTest, MissingFileAndMissingPrimaryChunkStopAtOnce)
{
    // The model is made directly because load() would first write the file that has to be absent.
    auto missing = std::make_unique<MeshModel>("data/none.3ds", 2, true, false);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "Unable to find the file: data/none.3ds!");
    EXPECT_EQ(scripted.boxes[0].caption, "Error");
    EXPECT_TRUE(sceneFailed);
    EXPECT_TRUE(missing->objects.empty());
    EXPECT_EQ(missing->file, nullptr);

    // The three inputs are an empty file, one byte that cannot hold a header, and a complete
    // header whose id 0x4D4C is one off the primary chunk's 0x4D4D.
    for (const std::string& bytes : {std::string(), std::string("M"), chunk(0x4D4C, "", {}).bytes()}) {
        scripted.boxes.clear();
        sceneFailed = false;
        auto model = load(bytes);
        ASSERT_EQ(scripted.boxes.size(), 1u);
        EXPECT_EQ(scripted.boxes[0].text, "Unable to load PRIMARY chuck from file: model.3ds!");
        EXPECT_EQ(scripted.boxes[0].caption, "Error");
        EXPECT_TRUE(sceneFailed);
        EXPECT_TRUE(model->objects.empty() && model->materials.empty());
        EXPECT_EQ(model->file, nullptr);
    }
}

// Files that break the chunk structure in one place each, after one good
// object; the reader says where and what, in words.
TEST_F(ReaderTest, DamagedFilesStopTheReadingWithOneMessage)
{
    const FileChunk good = meshObject("Good", {vertexList(TRIANGLE), faceList({{0, 1, 2}})});
    // The chunk is taken by value, so only the copy gets the false length. The chunks around it
    // still count the bytes really written, which is why 500 claimed bytes meet a parent with 44
    // left: 6 of header, 2 of count and 36 of vertices.
    auto withLength = [](FileChunk c, std::uint32_t length) {
        c.length = length;
        return c;
    };
    auto damagedObject = [](std::vector<FileChunk> lists) { return meshObject("Bad", std::move(lists)); };
    FileChunk shortCount = vertexList(TRIANGLE);
    // Only the two count bytes change and the list keeps its contents. Four vertices of 12 bytes
    // need 48 where 36 are present; the face and coordinate lists below are altered in the same
    // way.
    shortCount.data = u16(4) + shortCount.data.substr(2);
    FileChunk shortFaces = faceList({{0, 1, 2}});
    shortFaces.data = u16(2) + shortFaces.data.substr(2);
    FileChunk shortCoords = texCoordList({{0, 0}});
    shortCoords.data = u16(9) + shortCoords.data.substr(2);
    FileChunk unterminated = chunk(0x4000, "no NUL here");
    // The literal becomes a string only up to its NUL, so the colour chunk holds the single byte
    // 0x11. That is the 1 byte named in the expected message.
    FileChunk noColorHeader = chunk(0xAFFF, "", {chunk(0xA000, text("M")), chunk(0xA020, "\x11\x00")});
    FileChunk colorTooLong = chunk(0xAFFF, "", {chunk(0xA020, "", {withLength(chunk(0x0011, "abc"), 40)})});
    FileChunk trailingBytes = chunk(0x4100, "", {vertexList(TRIANGLE)});
    trailingBytes.data = "";
    trailingBytes.children.push_back(chunk(0x0000));
    // An optional holding 0 is a given length, unlike an empty one, so the header really says 0. A
    // reader that stepped forward by that length would stay on this chunk for good.
    trailingBytes.children.back().length = 0;  // a header claiming 0 bytes

    struct Case {
        const char* what;
        std::string bytes;
        std::uint16_t chunk;  // where the reader finds the damage
        std::string damage;   // and what it says of it
        // Good is object 0 and Bad is object 1, hence the default. Damage in a material, or in a
        // chunk outside any object, is reported as -1.
        long object = 1;      // the object it lies in; -1: none
    };
    std::vector<Case> cases = {
        {"a chunk longer than its parent", modelFile({good, damagedObject({withLength(vertexList(TRIANGLE), 500)})}),
         0x4110, "the vertex list claims 500 bytes; the mesh chunk around it has 44 left"},
        {"a chunk shorter than its header", modelFile({good, damagedObject({withLength(chunk(0x4150), 5)})}), 0x4150,
         "chunk 0x4150 claims 5 bytes, less than its own 6-byte header"},
        {"a zero-length chunk", chunk(0x4D4D, "", {chunk(0x3D3D, "", {good}), withLength(chunk(0x1234), 0)}).bytes(),
         0x1234, "chunk 0x1234 claims 0 bytes, less than its own 6-byte header", -1},
        {"vertices past the list", modelFile({good, damagedObject({shortCount})}), 0x4110,
         "the vertex list claims 4 vertices, 48 bytes; the chunk has 36"},
        {"faces past the list", modelFile({good, damagedObject({vertexList(TRIANGLE), shortFaces})}), 0x4120,
         "the face list claims 2 faces, 16 bytes; the chunk has 8"},
        {"coordinates past the list", modelFile({good, damagedObject({vertexList(TRIANGLE), shortCoords})}), 0x4140,
         "the texture coordinate list claims 9 coordinate pairs, 72 bytes; the chunk has 8"},
        {"a name without its NUL", modelFile({good, unterminated}), 0x4000,
         "the name in the object chunk runs to the chunk's end without its closing NUL"},
        {"a colour without room for its value", modelFile({good, noColorHeader}), 0xA020,
         "the diffuse colour ends in 1 byte, too few for a chunk header", -1},
        {"a colour value longer than the colour", modelFile({good, colorTooLong}), 0x0011,
         "chunk 0x0011 claims 40 bytes; the diffuse colour around it has 9 left", -1},
        {"a face naming a vertex past the list",
         modelFile({good, damagedObject({vertexList(TRIANGLE), faceList({{0, 1, 3}})})}), 0x4120,
         "face 0 names vertex 3 of 3"},
        {"faces without vertices", modelFile({good, damagedObject({faceList({{0, 0, 0}})})}), 0x4120,
         "face 0 names vertex 0 of 0"},
        {"a header claiming no bytes", modelFile({good, chunk(0x4000, text("Bad"), {trailingBytes})}), 0x0000,
         "chunk 0x0000 claims 0 bytes, less than its own 6-byte header"},
        {"two bytes left for a header",
         modelFile({good, damagedObject({vertexList(TRIANGLE), chunk(0x4150)})}) + "xx", 0x4D4D,
         "the main chunk ends in 2 bytes, too few for a chunk header", -1},
    };
    // The last case needs the primary to own the two bytes.
    std::string& last = cases.back().bytes;
    // Bytes 2 to 5 of the file are the primary chunk's length, after its two-byte id. This has to
    // come before the push_back below, which may move the vector's elements and leave `last`
    // referring to freed memory.
    last.replace(2, 4, u32(static_cast<std::uint32_t>(last.size())));
    // A file cut short: its main chunk claims more than the file holds. What
    // the file still holds is read, up to the first list that the cut leaves
    // incomplete: the good object, and the vertices of the one after it.
    std::string full = modelFile({good, damagedObject({vertexList(TRIANGLE), faceList({{0, 1, 2}})})});
    // The last face takes 8 bytes, so losing 5 leaves the face list incomplete. The damage is
    // still reported at the main chunk, whose claim is the first that does not fit, and therefore
    // lies in no object.
    cases.push_back({"a file that ends early", full.substr(0, full.size() - 5), 0x4D4D,
                     "the main chunk claims " + std::to_string(full.size()) + " bytes; the file has " +
                         std::to_string(full.size() - 5),
                     -1});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripted.boxes.clear();
        sceneFailed = false;
        ModelDamage damage;
        auto model = load(c.bytes, true, &damage);
        EXPECT_TRUE(sceneFailed);
        ASSERT_EQ(scripted.boxes.size(), 1u);
        EXPECT_EQ(scripted.boxes[0].text, DAMAGED);
        EXPECT_EQ(scripted.boxes[0].caption, "Error");
        EXPECT_EQ(model->file, nullptr);
        expectWellFormed(*model);
        EXPECT_TRUE(damage.found);
        EXPECT_EQ(damage.what, c.damage);
        EXPECT_EQ(damage.object, c.object);
        // The offset is that of the chunk's header.
        EXPECT_EQ(damage.chunk, c.chunk);
        // This must hold before the next check reads two bytes at the offset, so it ends the test
        // instead of letting it read past the string.
        ASSERT_LE(damage.offset + 2, c.bytes.size());
        // The id is stored low byte first. The casts keep bytes above 127, such as the 0xA0 of
        // 0xA020, from being extended with sign bits.
        EXPECT_EQ(static_cast<std::uint8_t>(c.bytes[damage.offset]) |
                      static_cast<std::uint8_t>(c.bytes[damage.offset + 1]) << 8,
                  c.chunk);
        ASSERT_GE(model->objects.size(), 1u);
        EXPECT_STREQ(model->objects[0].name, "Good");
        // Normals and shadow data are missing even from the undamaged object, so code using a
        // failed model must expect faces without them.
        EXPECT_EQ(model->objects[0].faceCount, 1u);
        // The reading stopped, so nothing was derived from it.
        EXPECT_EQ(model->objects[0].normals, nullptr);
        EXPECT_EQ(model->objects[0].shadowFaces, nullptr);
    }
    const auto cut = load(cases.back().bytes);
    ASSERT_EQ(cut->objects.size(), 2u);
    EXPECT_STREQ(cut->objects[1].name, "Bad");
    EXPECT_EQ(cut->objects[1].vertexCount, 3u);
    EXPECT_EQ(cut->objects[1].faceCount, 0u);
}

// `count` copies of `entry` in the editor chunk, written straight as bytes.
std::string manyEntries(const FileChunk& entry, std::size_t count)
{
    std::string entries;
    // The entry is turned into bytes once and then repeated, which avoids building a tree of
    // 150,000 chunks. The result serves as the editor chunk's own data, with the same layout as
    // sub-chunks.
    const std::string one = entry.bytes();
    for (std::size_t i = 0; i < count; ++i)
        entries += one;
    return chunk(0x4D4D, "", {versionChunk(3), chunk(0x3D3D, entries)}).bytes();
}

TEST_F(ReaderTest, ObjectsAndMaterialsPastTheirBoundMarkTheFileDamaged)
{
    // An empty object chunk is 7 bytes of file and a record of hundreds:
    // 150,000 of them, 1 MB, would take some 90 MB. The records up to the
    // bound of 65,535 are kept, and the memory stays within what they need.
    struct Case {
        const char* what;
        FileChunk entry;
        std::size_t count;
        bool damaged;
    };
    // Each kind is tried at exactly 65,535 records and above it, so a bound that is off by one
    // fails on one side. Objects and materials come in separate files, each reaching the bound
    // alone.
    const Case cases[] = {
        {"150,000 empty objects", chunk(0x4000, text("")), 150000, true},
        {"65,535 empty objects", chunk(0x4000, text("")), 65535, false},
        {"65,536 empty materials", chunk(0xAFFF), 65536, true},
        {"65,535 empty materials", chunk(0xAFFF), 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripted.boxes.clear();
        sceneFailed = false;
        scratch.write("model.3ds", manyEntries(c.entry, c.count));
        // The first reading is taken after the file is written, so the memory spent on making its
        // bytes is not charged to the reader.
        const long before = peakMegabytes();
        {
            MeshModel model("model.3ds", 2, true, false);
            EXPECT_EQ(sceneFailed, c.damaged);
            EXPECT_EQ(scripted.boxes.size(), c.damaged ? 1u : 0u);
            // EXPECT_EQ lets the test go on after a mismatch, so the list is checked again before
            // its first box is used.
            if (c.damaged && !scripted.boxes.empty()) {
                EXPECT_EQ(scripted.boxes[0].text, DAMAGED);
            }
            const std::size_t kept = std::min<std::size_t>(c.count, 65535);
            EXPECT_EQ(model.objects.size() + model.materials.size(), kept);
            EXPECT_EQ(model.file, nullptr);
        }
        const long grown = peakMegabytes() - before;
        EXPECT_LT(grown, 64) << "peak memory grew by " << grown << " MB";
    }
}

TEST_F(ReaderTest, RecordsRefusedTheirMemoryMarkTheFileDamaged)
{
    // Room for 16 records, then the growth to 32 is refused: the reading
    // stops there as at a damaged chunk, with what it had.
    struct Case {
        const char* what;
        FileChunk entry;
        std::size_t refused;
    };
    // The limit of 20 records lies between the two array sizes: 16 records fit under it and 32 do
    // not. A different growth pattern in the reader would change the count expected below.
    const Case cases[] = {
        {"objects", chunk(0x4000, text("")), 20 * sizeof(MeshObject)},
        {"materials", chunk(0xAFFF), 20 * sizeof(MeshMaterial)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripted.boxes.clear();
        sceneFailed = false;
        scratch.write("model.3ds", manyEntries(c.entry, 40));
        refusedAbove = c.refused;
        auto model = std::make_unique<MeshModel>("model.3ds", 2, true, false);
        // The limit is lifted before any check, because a failing ASSERT leaves the function at
        // once and would otherwise keep refusing memory in later tests.
        refusedAbove = SIZE_MAX;
        EXPECT_TRUE(sceneFailed);
        ASSERT_EQ(scripted.boxes.size(), 1u);
        EXPECT_EQ(scripted.boxes[0].text, DAMAGED);
        EXPECT_EQ(model->objects.size() + model->materials.size(), 16u);
    }
}

TEST_F(ReaderTest, ModelWithoutShadowsHasNormalsButNoShadowData)
{
    auto model = load(modelFile({meshObject("Tri", {vertexList(TRIANGLE), faceList({{0, 1, 2}})})}), false);
    ASSERT_EQ(model->objects.size(), 1u);
    EXPECT_NE(model->objects[0].normals, nullptr);
    EXPECT_EQ(model->objects[0].shadowFaces, nullptr);
    // Both steps must cope with objects that have no shadow data. They are called in the order a
    // shadow needs, facing first and then the outline, and must leave the silhouette empty.
    model->updateLightFacing({0, 0, 100});
    model->buildSilhouette();
    EXPECT_TRUE(model->objects[0].silhouette.empty());
}

}  // namespace
