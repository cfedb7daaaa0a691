// A caster's volume in pieces, each counted only where it can count.
//
// A piece is a part of one object whose faces share no vertex with the rest
// of it: a column's shaft, one slat of the pergola. When every edge of a
// piece lies between two of its faces, run in opposite directions (the piece
// is closed and consistently wound), its volume is closed by itself: the lit
// faces, the sides (each silhouette edge's quad out to infinity) and the
// unlit faces at infinity bound it whatever faces the light lights, and the
// count it adds at a pixel is its winding number about the point the pixel
// shows. The scene says which box every shown point lies in. So a piece's
// volume need only be drawn under a scissor box round the pixels where that
// number can be other than 0 inside the scene's box; the fragments cut away
// would have added up to nothing. The triangles are the same, so every
// fragment that is drawn is the fragment the whole volume gives, and the
// pixels the box keeps get the same count.
//
// Where the number can be other than 0. Let B be the box of the piece's
// vertices and L the light, outside B. Every part of the volume's surface
// lies in the shadow of B, the points L + t (q - L) for q in B and t >= 1:
// the lit faces lie in B, the sides run from edges in B away from L, and the
// far cap lies at infinity in directions that meet B. A point outside that
// shadow sees none of the surface on its way away from the light, so its
// winding number is 0: the region R where it is not lies in the shadow of B.
// The box of R within the scene's box S is the box of its boundary, which is
// made of the surface within S and of the faces of S within R. The box of a
// face of S within R is the box of its own boundary there: the surface where
// it crosses that face, and the edges of S within R, whose ends are corners
// of S or again points of the surface. So the box of R within S is the box of
//   - the surface within S: the lit faces, held by B, and each side clipped
//     to S's six faces, which gives every point where a side crosses a face
//     or an edge of S;
//   - the corners of S that lie in R, of which it takes every corner in the
//     shadow of B (the segment from the corner to L meets B).
// That is the piece's `reach`, found when the volume is built; each frame
// only takes its corners to the window. With L on B or inside it, or within
// a rounding's reach of it (WORLD_SLACK), the shadow of B is all of space and
// the piece counts over the whole window: a light inside a closed caster puts
// everything outside it in its shadow. B and the corner tests are widened by
// the same slack, so a light a hair away still gets a box that holds.
//
// A closed piece also need not be counted by z-fail. z-pass counts the
// faces in front of the shown surface, z-fail those behind it; for a closed
// volume the two sums are equal, fragment for fragment, wherever the ray
// from the near plane to the surface starts outside the volume, and the
// caps are never in front of a shown surface (the near cap lies on the
// caster's own lit faces, the far cap at the far end of the depth range).
// So a piece whose shadow cannot reach the near plane's rectangle may be
// counted by z-pass without caps, under the same projection and with the
// same sides: the same count from fewer triangles. Which pieces are, and each
// one's pixels, the scene decides once a frame for the view it draws.
// Pieces that are not closed (a model with holes) are drawn whole, by z-fail,
// as the volume always was.
#include <GL/gl.h>

#include <algorithm>
#include <numeric>
#include <type_traits>

#include "mesh/mesh_model.h"

namespace {

// Disjoint sets of an object's vertices (union by size, path halving).
class VertexSets {
public:
    explicit VertexSets(std::uint32_t count) : parent(count), size(count, 1) { std::iota(parent.begin(), parent.end(), 0u); }

    std::uint32_t find(std::uint32_t v)
    {
        while (parent[v] != v) {
            parent[v] = parent[parent[v]];
            v = parent[v];
        }
        return v;
    }

    // Every vertex straight under its root, for root() to read.
    void flatten()
    {
        for (std::uint32_t v = 0; v < parent.size(); ++v)
            parent[v] = find(v);
    }
    std::uint32_t root(std::uint32_t v) const { return parent[v]; }

    void join(std::uint32_t a, std::uint32_t b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return;
        if (size[a] < size[b])
            std::swap(a, b);
        parent[b] = a;
        size[a] += size[b];
    }

private:
    std::vector<std::uint32_t> parent;
    std::vector<std::uint32_t> size;
};

// A homogeneous point: w = 1 for a position, 0 for a direction.
struct Point4 {
    float x, y, z, w;
};

// Adds to `reach` the part of the quad from the edge (to, from) out to
// infinity away from the light that lies in `box`: the quad clipped to the
// box's six faces (Sutherland and Hodgman), a face that leaves every corner
// inside costing one test per corner.
void clipSideWithin(Box3& reach, const Vector3& to, const Vector3& from, const Vector3& light, const Box3& box)
{
    Point4 first[10] = {{to.x, to.y, to.z, 1.0f},
                        {to.x - light.x, to.y - light.y, to.z - light.z, 0.0f},
                        {from.x - light.x, from.y - light.y, from.z - light.z, 0.0f},
                        {from.x, from.y, from.z, 1.0f}};
    Point4 second[10];
    Point4* in = first;
    Point4* out = second;
    int count = 4;
    const float low[3] = {box.low.x, box.low.y, box.low.z};
    const float high[3] = {box.high.x, box.high.y, box.high.z};
    float side[10];
    for (int plane = 0; plane < 6 && count > 0; ++plane) {
        const int axis = plane >> 1;
        // Inside where side <= 0: c - high w for the upper face, low w - c for the lower.
        bool cut = false;
        for (int i = 0; i < count; ++i) {
            const float c = axis == 0 ? in[i].x : axis == 1 ? in[i].y : in[i].z;
            side[i] = plane & 1 ? low[axis] * in[i].w - c : c - high[axis] * in[i].w;
            cut = cut || side[i] > 0.0f;
        }
        if (!cut)
            continue;
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const int j = i + 1 == count ? 0 : i + 1;
            if (side[i] <= 0.0f)
                out[n++] = in[i];
            if ((side[i] <= 0.0f) != (side[j] <= 0.0f)) {
                const Point4& a = in[i];
                const Point4& b = in[j];
                const float t = side[i] / (side[i] - side[j]);
                out[n++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w)};
            }
        }
        count = n;
        std::swap(in, out);
    }
    for (int i = 0; i < count; ++i)
        if (in[i].w > 0.0f)
            reach.add(Vector3{in[i].x / in[i].w, in[i].y / in[i].w, in[i].z / in[i].w});
}

// Where the ray from `p` away from the light leaves the box, and through
// which face (axis times two, plus one for the upper side); -1 when it
// does not leave it (p outside, or no direction).
int leaveBox(const Vector3& p, const Vector3& light, const Box3& box, Vector3& exit)
{
    const float at[3] = {p.x, p.y, p.z};
    const float d[3] = {p.x - light.x, p.y - light.y, p.z - light.z};
    const float low[3] = {box.low.x, box.low.y, box.low.z};
    const float high[3] = {box.high.x, box.high.y, box.high.z};
    float t = 1e30f;
    int face = -1;
    for (int a = 0; a < 3; ++a) {
        if (at[a] < low[a] || at[a] > high[a])
            return -1;
        if (d[a] > 0.0f) {
            const float s = (high[a] - at[a]) / d[a];
            if (s < t) {
                t = s;
                face = 2 * a + 1;
            }
        } else if (d[a] < 0.0f) {
            const float s = (low[a] - at[a]) / d[a];
            if (s < t) {
                t = s;
                face = 2 * a;
            }
        }
    }
    exit = {at[0] + t * d[0], at[1] + t * d[1], at[2] + t * d[2]};
    return face;
}

// Adds to `reach` the part of the quad from the edge (to, from) out to
// infinity away from the light that lies in `box`, beyond the edge itself
// (which is the piece's, and in `reach` already). Where both rays leave
// through the same face, that part is the quad between the edge and the two
// points where they leave; otherwise it turns round an edge of the box and
// is clipped out.
void addSideWithin(Box3& reach, const Vector3& to, const Vector3& from, const Vector3& light, const Box3& box)
{
    Vector3 toExit, fromExit;
    const int toFace = leaveBox(to, light, box, toExit);
    const int fromFace = leaveBox(from, light, box, fromExit);
    if (toFace < 0 || toFace != fromFace) {
        clipSideWithin(reach, to, from, light, box);
        return;
    }
    reach.add(toExit);
    reach.add(fromExit);
}

// Room round a piece's box for the rounding of the light and the vertices.
constexpr double WORLD_SLACK = 1e-3;

// Whether the segment from `a` to `b` meets `box` widened by WORLD_SLACK
// (slabs, in double precision).
bool segmentMeets(const Vector3& a, const Vector3& b, const Box3& box)
{
    const double from[3] = {a.x, a.y, a.z};
    const double step[3] = {static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y,
                            static_cast<double>(b.z) - a.z};
    const double low[3] = {box.low.x - WORLD_SLACK, box.low.y - WORLD_SLACK, box.low.z - WORLD_SLACK};
    const double high[3] = {box.high.x + WORLD_SLACK, box.high.y + WORLD_SLACK, box.high.z + WORLD_SLACK};
    double enter = 0.0, leave = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        if (step[axis] == 0.0) {
            if (from[axis] < low[axis] || from[axis] > high[axis])
                return false;
            continue;
        }
        double t0 = (low[axis] - from[axis]) / step[axis];
        double t1 = (high[axis] - from[axis]) / step[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

}  // namespace

void MeshModel::setSceneBox(const Box3& box, float lightReach)
{
    sceneBox = box;
    sceneLightReach = lightReach;
    volumeCurrent = false;
}

void MeshModel::findVolumePieces()
{
    pieces.clear();
    pieceFaces.clear();
    vertexPieces.assign(pointCount, NO_PIECE);
    litOffsets.assign(objects.size(), 0);
    pointOffsets.assign(objects.size(), 0);
    // An object the adjacency has not looked at counts as open.
    closedObjects.resize(objects.size(), false);
    std::uint32_t base = 0;
    std::uint32_t flags = 0;
    for (std::uint32_t o = 0; o < objects.size(); ++o) {
        const MeshObject& object = objects[o];
        litOffsets[o] = flags;
        pointOffsets[o] = base;
        if (object.shadowFaces)
            flags += object.faceCount + 1;
        if (!object.vertices)
            continue;
        const std::uint32_t objectBase = base;
        base += object.vertexCount;
        if (!object.faces || !object.shadowFaces || object.faceCount == 0)
            continue;

        // Vertices joined by faces. An object that is not closed stays
        // whole: its faces all go to the piece of the first one.
        const bool closed = closedObjects[o];
        std::vector<std::uint32_t> faceKey(object.faceCount, 0);
        if (closed) {
            VertexSets sets(object.vertexCount);
            for (std::uint32_t f = 0; f < object.faceCount; ++f) {
                const std::uint16_t* corner = object.faces[f].index;
                sets.join(corner[0], corner[1]);
                sets.join(corner[0], corner[2]);
            }
            sets.flatten();
            for (std::uint32_t f = 0; f < object.faceCount; ++f)
                faceKey[f] = sets.root(object.faces[f].index[0]);
        }

        // A piece per key, in the order of their first faces.
        std::vector<std::uint32_t> pieceOfKey(object.vertexCount, NO_PIECE);
        const std::uint32_t firstPiece = static_cast<std::uint32_t>(pieces.size());
        std::vector<std::uint32_t> facesOf;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            std::uint32_t& p = pieceOfKey[faceKey[f]];
            if (p == NO_PIECE) {
                p = static_cast<std::uint32_t>(pieces.size());
                VolumePiece piece;
                piece.object = o;
                piece.closed = closed;
                pieces.push_back(piece);
                facesOf.push_back(0);
            }
            ++facesOf[p - firstPiece];
        }
        // Faces piece by piece, each piece's in face order.
        std::uint32_t next = static_cast<std::uint32_t>(pieceFaces.size());
        for (std::uint32_t p = firstPiece; p < pieces.size(); ++p) {
            pieces[p].firstFace = next;
            next += facesOf[p - firstPiece];
        }
        pieceFaces.resize(next);
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const std::uint32_t p = pieceOfKey[faceKey[f]];
            VolumePiece& piece = pieces[p];
            pieceFaces[piece.firstFace + piece.faceCount++] = f;
            for (int k = 0; k < 3; ++k)
                vertexPieces[objectBase + object.faces[f].index[k]] = p;
        }
        for (std::uint32_t v = 0; v < object.vertexCount; ++v) {
            const std::uint32_t p = vertexPieces[objectBase + v];
            if (p != NO_PIECE)
                pieces[p].bounds.add(object.vertices[v]);
        }
    }
}

void MeshModel::writeVolumePieces(const Vector3& light, std::size_t room)
{
    // The piece of a silhouette edge, or none for an edge that names a
    // vertex the object does not have (a list changed by other hands).
    auto pieceOf = [&](std::uint32_t o, const SilhouetteEdge& edge) {
        if (edge.from >= objects[o].vertexCount || edge.to >= objects[o].vertexCount)
            return NO_PIECE;
        return vertexPieces[pointOffsets[o] + edge.from];
    };

    // Each piece's share of the sides, within the room there is.
    sideRoom.assign(pieces.size(), 0);
    for (std::uint32_t o = 0; o < objects.size(); ++o) {
        if (!objects[o].vertices)
            continue;
        for (const SilhouetteEdge& edge : objects[o].silhouette) {
            const std::uint32_t p = pieceOf(o, edge);
            if (p != NO_PIECE)
                sideRoom[p] += 6;
        }
    }
    std::size_t at = 0;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        sideRoom[p] = std::min<std::size_t>(sideRoom[p], room - at);
        pieces[p].firstSide = at;
        pieces[p].sideCount = 0;
        at += sideRoom[p];
    }
    volumeSides = at;

    // Everything shown lies in the scene's box or near the light.
    Box3 box = sceneBox;
    if (!box.empty()) {
        const float r = sceneLightReach;
        box.add(Vector3{light.x - r, light.y - r, light.z - r});
        box.add(Vector3{light.x + r, light.y + r, light.z + r});
    }
    // A piece is bounded unless it is open or the light is on or in its box.
    for (VolumePiece& piece : pieces) {
        piece.anywhere = box.empty() || !piece.closed || segmentMeets(light, light, piece.bounds);
        piece.reach = piece.anywhere ? Box3{} : piece.bounds;
    }

    auto write = [&](auto* out) {
        using Index = std::remove_pointer_t<decltype(out)>;
        for (std::uint32_t o = 0; o < objects.size(); ++o) {
            const MeshObject& object = objects[o];
            if (!object.vertices)
                continue;
            for (const SilhouetteEdge& edge : object.silhouette) {
                const std::uint32_t p = pieceOf(o, edge);
                if (p == NO_PIECE || pieces[p].sideCount == sideRoom[p])
                    continue;
                VolumePiece& piece = pieces[p];
                Index* side = out + piece.firstSide + piece.sideCount;
                const Index to = static_cast<Index>(pointOffsets[o] + edge.to);
                const Index from = static_cast<Index>(pointOffsets[o] + edge.from);
                const Index toFar = static_cast<Index>(to + pointCount);
                const Index fromFar = static_cast<Index>(from + pointCount);
                side[0] = toFar;
                side[1] = to;
                side[2] = fromFar;
                side[3] = fromFar;
                side[4] = to;
                side[5] = from;
                piece.sideCount += 6;
                if (!piece.anywhere)
                    addSideWithin(piece.reach, object.vertices[edge.to], object.vertices[edge.from], light, box);
            }
        }
        // The corners of the scene's box in the shadow of the piece's box.
        for (VolumePiece& piece : pieces) {
            if (piece.anywhere)
                continue;
            for (int k = 0; k < 8; ++k)
                if (segmentMeets(box.corner(k), light, piece.bounds))
                    piece.reach.add(box.corner(k));
        }
        // The caps, piece after piece: lit faces where they are, the others at infinity.
        std::size_t cap = volumeSides;
        for (VolumePiece& piece : pieces) {
            const MeshObject& object = objects[piece.object];
            const std::uint32_t base = pointOffsets[piece.object];
            const std::uint8_t* lit = lightFacing + litOffsets[piece.object];
            piece.firstCap = cap;
            for (std::uint32_t i = 0; i < piece.faceCount; ++i) {
                const std::uint32_t f = pieceFaces[piece.firstFace + i];
                const std::uint32_t offset = lit[f] ? base : base + pointCount;
                const std::uint16_t* corner = object.faces[f].index;
                out[cap++] = static_cast<Index>(offset + corner[0]);
                out[cap++] = static_cast<Index>(offset + corner[1]);
                out[cap++] = static_cast<Index>(offset + corner[2]);
            }
            piece.capCount = cap - piece.firstCap;
        }
        volume.count = cap;
    };
    if (volume.wide)
        write(volume.wide);
    else
        write(volume.narrow);
}

const std::vector<MeshModel::VolumePiece>& MeshModel::volumePieces(const Vector3& light)
{
    static const std::vector<VolumePiece> none;
    return volumeFor(light) ? pieces : none;
}

MeshModel::PieceDrawer::PieceDrawer(const MeshModel& model) : model(model)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, model.points);
}

MeshModel::PieceDrawer::~PieceDrawer()
{
    glDisableClientState(GL_VERTEX_ARRAY);
}

void MeshModel::PieceDrawer::draw(std::size_t piece, bool caps) const
{
    const VolumePiece& p = model.pieces[piece];
    model.volume.draw(p.firstSide, p.sideCount);
    if (caps)
        model.volume.draw(p.firstCap, p.capCount);
}
