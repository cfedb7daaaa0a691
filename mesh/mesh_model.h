// A model read from one 3DS file: its materials with one texture each, and
// its mesh objects (triangles with per-vertex positions, normals and texture
// coordinates). A shadow-casting model also carries, per face, the neighbour
// across each edge, the face's plane and whether it faces the light, and per
// object the current silhouette edges.
//
// Records are plain and copied by value. A copy of a MeshObject shares its
// arrays (they are released once, by the model's teardown) and duplicates its
// silhouette list. Construction never fails loudly: a failure shows a message
// box, sets sceneFailed and leaves a well-formed model whose counts describe
// what was read and whose missing arrays are null.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "camera/vector3.h"
#include "camera/box3.h"

class Texture;
struct ModelDamage;

// Modes of MeshModel::draw.
constexpr int DRAW_POSITIONS = 0;  // positions alone, for a pass that writes no colour
constexpr int DRAW_SHADED = 1;     // normals, material colours and textures; every other mode draws so too

constexpr int MESH_NAME_SIZE = 255;  // name fields hold 254 characters and the NUL

struct MeshMaterial {
    char name[MESH_NAME_SIZE];
    char textureFile[MESH_NAME_SIZE];  // relative to the model file's folder; empty: no texture
    std::uint8_t color[3];             // diffuse red, green, blue
};

// Corners 0, 1 and 2 in the file's winding.
struct MeshFace {
    std::uint16_t index[3];
};

struct TexCoord {
    float u;
    float v;
};

struct ShadowFace {
    std::int32_t neighbor[3];  // face across the edge from corner k to corner (k + 1) % 3; -1: none
    float plane[4];            // unit normal a, b, c and d = -(normal . corner 0); all 0 when degenerate
    bool facesLight;           // plane(light) > 0 for the last updateLightFacing, which alone writes it
};

// An edge of a lit face, in that face's winding.
struct SilhouetteEdge {
    std::uint16_t from;
    std::uint16_t to;
};

struct MeshObject {
    std::uint32_t vertexCount = 0;
    std::uint32_t faceCount = 0;
    std::uint32_t texCoordCount = 0;
    std::int32_t materialIndex = 0;  // material of the last face group; -1: unknown name; 0: no group
    bool textured = false;           // some group's material has a texture; never cleared
    char name[MESH_NAME_SIZE] = {};
    Vector3* vertices = nullptr;          // vertexCount positions, as stored in the file
    Vector3* normals = nullptr;           // vertexCount unit normals or (0, 0, 0)
    TexCoord* texCoords = nullptr;        // texCoordCount entries indexed by vertex, or null
    MeshFace* faces = nullptr;            // faceCount triangles
    ShadowFace* shadowFaces = nullptr;    // faceCount records in a shadow caster, else null
    std::vector<SilhouetteEdge> silhouette;
};

class MeshModel {
public:
    // Reads the model at `path`, builds normals (and, for a shadow caster,
    // planes and neighbours), then loads the material textures with
    // `filterMode`. Tools without a rendering context pass loadTextures false:
    // the objects are still marked textured, but no texture is made; they may
    // also ask with `damage` what made a damaged file damaged.
    MeshModel(const char* path, int filterMode, bool castsShadow, bool loadTextures = true,
              ModelDamage* damage = nullptr);
    virtual ~MeshModel();
    MeshModel(const MeshModel&) = delete;
    MeshModel& operator=(const MeshModel&) = delete;

    // Every object's triangles. DRAW_SHADED: with normals, in its material's
    // colour or with its texture. DRAW_POSITIONS: the triangles alone, in one
    // call, with no state set (texturing and lighting are the caller's). Both
    // leave GL's current colour, normal and texture coordinate as the shaded
    // drawing in immediate mode leaves them.
    void draw(int mode);
    // Every vertex normal as a yellow line of `length`; leaves texturing,
    // lighting and the colour (white) as they were.
    void drawNormals(float length);

    void updateLightFacing(const Vector3& light);
    void buildSilhouette();
    // The volume's geometry for `light` from the silhouette lists and the
    // light-facing flags as they stand, kept for drawShadowVolume. The scene
    // calls it after buildSilhouette; drawShadowVolume calls it itself when
    // the light it is given differs or updateLightFacing or buildSilhouette
    // ran since (lists changed by other hands go unnoticed).
    void buildShadowVolume(const Vector3& light);
    // Sides from the silhouette lists extruded to infinity away from `light`,
    // and with `drawCaps` the lit faces and the unlit faces at infinity, in
    // one call.
    void drawShadowVolume(const Vector3& light, bool drawCaps);

    // The volume in pieces (volume_pieces.cpp): a piece is a part of one
    // object that shares no vertex with the rest of it, and its sides and
    // caps can be drawn alone.
    struct VolumePiece {
        std::uint32_t object = 0;
        std::uint32_t firstFace = 0;  // into pieceFaces
        std::uint32_t faceCount = 0;
        bool closed = false;          // its object is closed and consistently wound
        Box3 bounds;                  // of its vertices
        // For the light the volume was built for: a box of the world that
        // holds every point of the scene's box whose count the piece's
        // volume can change, unless `anywhere` (an open piece, the light on
        // or inside its bounds, or no scene box set).
        Box3 reach;
        bool anywhere = true;
        std::size_t firstSide = 0;  // indices into `volume`
        std::size_t sideCount = 0;
        std::size_t firstCap = 0;
        std::size_t capCount = 0;
    };
    // The pieces of the volume for `light`, built for it first if need be;
    // none when the model casts no shadow.
    const std::vector<VolumePiece>& volumePieces(const Vector3& light);
    // While it lives, the volume last built is bound for drawing piece by
    // piece: a piece's sides, and with `caps` its caps too, in one call,
    // under whatever state the caller set.
    class PieceDrawer {
    public:
        explicit PieceDrawer(const MeshModel& model);
        ~PieceDrawer();
        PieceDrawer(const PieceDrawer&) = delete;
        PieceDrawer& operator=(const PieceDrawer&) = delete;
        void draw(std::size_t piece, bool caps) const;

    private:
        const MeshModel& model;
    };

    // The box of every object's vertices (empty without any).
    Box3 bounds() const;
    // Every surface the scene shows lies within `box` or within `lightReach`
    // of the light (its marker): where a volume can change a count.
    void setSceneBox(const Box3& box, float lightReach);
    // The edges between lit and unlit (or missing) faces, as smooth lines.
    void drawSilhouette();

    void buildAdjacency();
    void computeNormals();
    void loadMaterialTextures();

    Texture* textures = nullptr;  // one per material (array new), or null
    std::vector<MeshMaterial> materials;
    std::vector<MeshObject> objects;
    bool castsShadow = false;
    std::FILE* file = nullptr;  // open only while the constructor reads

private:
    void copyNeighbors();
    void prepareDrawing();
    // Builds the volume for `light` unless it is built for it already;
    // false when there is none to draw.
    bool volumeFor(const Vector3& light);
    void findVolumePieces();
    void writeVolumePieces(const Vector3& light, std::size_t room);
    bool drawsTextured(const MeshObject& object) const;
    const std::uint8_t* colorOf(const MeshObject& object) const;
    void leaveCurrentAttributes() const;

    // Triangles' corners as indices into `points`, 16 bits wide when every
    // index fits, else 32.
    struct IndexArray {
        std::uint16_t* narrow = nullptr;
        std::uint32_t* wide = nullptr;
        std::size_t count = 0;  // in use
        std::size_t capacity = 0;

        IndexArray() = default;
        IndexArray(const IndexArray&) = delete;
        IndexArray& operator=(const IndexArray&) = delete;
        ~IndexArray();
        bool allocate(std::size_t capacity, bool wideIndices);
        bool ready() const { return narrow || wide; }
        // GL_TRIANGLES from `first` on; the vertex array is the caller's.
        void draw(std::size_t first, std::size_t indices) const;
    };

    std::string path;  // as the caller gave it; texture names resolve against its folder
    int filterMode;
    // Compact copies of the shadow faces' facesLight and neighbor entries,
    // object after object, that buildSilhouette works from instead of the
    // 32-byte records. Per object: faceCount + 1 flag bytes (written with the
    // records by updateLightFacing; the last stays 0), and three 16-bit
    // neighbours per face (written with the records by buildAdjacency), where
    // a missing neighbour (-1) names that last, never lit, flag. Face counts
    // are 16-bit in the file, so faceCount itself fits.
    std::uint8_t* lightFacing = nullptr;
    std::uint16_t* neighbors = nullptr;

    // Made at load for drawing. `points` holds every object's vertices,
    // object after object, as x, y, z, 1 (`pointCount` of them); a caster
    // has as many again behind them, the same vertices at infinity,
    // x - Lx, y - Ly, z - Lz, 0, for the light `volumeLight`. `corners` holds
    // every face's corners into the first half, for the positions alone.
    float* points = nullptr;
    std::uint32_t pointCount = 0;
    IndexArray corners;
    // Per object: some face uses a vertex past its texture coordinates, so
    // it is drawn a vertex at a time, which gives those vertices the last
    // coordinate sent.
    std::vector<bool> shortTexCoords;
    // A caster's volume: per silhouette edge two triangles (the four-vertex
    // strip's), all objects' sides first and `volumeSides` indices long, then
    // one triangle per face (the near or far cap). Room for three edges of
    // every face is made at load.
    IndexArray volume;
    std::size_t volumeSides = 0;
    Vector3 volumeLight;
    bool volumeCurrent = false;  // built for volumeLight from the flags and lists as they stand

    // The volume's pieces: the sides in `volume` go piece after piece, and
    // so do the caps after them.
    static constexpr std::uint32_t NO_PIECE = 0xFFFFFFFFu;
    std::vector<VolumePiece> pieces;
    std::vector<std::uint32_t> pieceFaces;    // face indices of their objects, piece by piece
    std::vector<std::uint32_t> vertexPieces;  // per point of the first half: its piece, or NO_PIECE
    std::vector<std::uint32_t> litOffsets;    // per object: where its flags start in lightFacing
    std::vector<std::uint32_t> pointOffsets;  // per object: where its vertices start in `points`
    std::vector<bool> closedObjects;          // per object: closed and consistently wound (buildAdjacency)
    std::vector<std::size_t> sideRoom;        // per piece: the side indices it may take in this build
    Box3 sceneBox;                            // empty until the scene sets it: no scissor
    float sceneLightReach = 0.0f;
};
