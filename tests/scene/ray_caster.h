// A CPU ray caster that answers two questions about the segment between two
// points: does any triangle of a set cross it, and how many times does it
// leave a solid (cross a triangle whose outside, by its counter-clockwise
// winding, faces along the segment)? From those, ShadowCounter tells how many
// shadow volumes of closed solids hold a point. It is the shadow tests' oracle,
// written apart from the program's shadow code: it knows nothing of light
// facing, silhouettes or stencil counts, only of triangles.
//
// The triangles sit in a bounding-volume hierarchy (splits chosen by the
// surface area heuristic over binned centroids, a few triangles per leaf), so
// a query costs a few dozen box and triangle tests even for the whole scene,
// which keeps a hundred thousand queries per frame affordable in the
// unoptimised sanitizer build too; the box test is written out flat for it.
// Everything is in double precision; the triangle test counts hits on edges
// and corners, so a segment through an edge shared by two triangles cannot
// slip between them.
#pragma once

#include <cstdint>
#include <vector>

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Point3 operator+(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 operator-(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 operator*(double s, const Point3& a) { return {s * a.x, s * a.y, s * a.z}; }
inline double dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 cross(const Point3& a, const Point3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(const Point3& a);

class RayCaster {
public:
    // Counter-clockwise seen from outside the solid it bounds.
    void addTriangle(const Point3& a, const Point3& b, const Point3& c);
    // Builds the hierarchy; call once after the last addTriangle.
    void build();

    // True when a triangle meets the segment strictly between `from` and
    // `to` (a hit at either end point does not count).
    bool blocked(const Point3& from, const Point3& to) const;
    // How many triangles the segment crosses from their inside to their
    // outside. For closed solids and `to` outside them, the number of times
    // the way from `from` to `to` passes through a solid, which is the number
    // of nested shadow volumes that hold `from` for a light at `to`.
    int exits(const Point3& from, const Point3& to) const;
    // How many closed solids hold `point`: the exits less the entries on the
    // way from it to far outside every triangle, the most common answer of
    // three ways, so that a way through an edge, counted by both of its
    // triangles, is outvoted.
    int solidsHolding(const Point3& point) const;

    std::size_t triangleCount() const { return triangles.size(); }

private:
    struct Triangle {
        Point3 a;
        Point3 edge1;  // b - a
        Point3 edge2;  // c - a
    };
    struct Box {
        double low[3];
        double high[3];
    };
    struct Node {
        Box box;
        std::uint32_t first = 0;  // leaf: first triangle; inner: the second child (the first follows the node)
        std::uint32_t count = 0;  // triangles in a leaf; 0 for an inner node
    };

    std::uint32_t buildNode(std::uint32_t first, std::uint32_t count, std::vector<Point3>& centroids,
                            std::vector<Box>& bounds);
    bool hits(const Triangle& triangle, const Point3& origin, const Point3& direction) const;
    // Calls `found` with each triangle met until it returns true; true then.
    template <typename Found>
    bool search(const Point3& from, const Point3& to, Found found) const;

    std::vector<Triangle> triangles;
    std::vector<Node> nodes;
};

// How many nested shadow volumes of closed, counter-clockwise solids hold a
// point for one light: the count that the stencil passes give it.
//
// The volume of a solid for a light at L is bounded by the solid's faces
// turned to the light, the sides from its silhouette and its other faces at
// infinity. Taken together with the solid's own surface reversed, those
// bound the space swept by each face turned away from L as it is pushed away
// from L; so a point P lies in as many volumes as solids hold it, plus the
// faces turned away from L that the segment from L to P crosses, each a way
// out of a solid. Counted from P's side: the exits on the way from P to L,
// plus the solids that hold the points of that way just before L. With L
// outside every solid that is just the exits, whatever P; a light inside a
// solid adds one for every point outside it (all of them are in its
// shadow); a light on a solid's surface (within a hair, where the rounding
// of the program's own arithmetic decides which faces it lights) adds one
// where the way comes to it from inside the solid, and the way's crossings
// are counted up to a nudge before the light. A face through L itself sweeps no space and adds
// nothing, as its volume's sides and far cap, flat in a plane through L,
// cover no point.
class ShadowCounter {
public:
    ShadowCounter(const RayCaster& casters, const Point3& light);
    int count(const Point3& point) const;
    // Whether any volume holds `point`: count(point) > 0, which with the
    // light outside every solid is whether anything lies between.
    bool shadowed(const Point3& point) const;
    // The light lies within a hair of a surface.
    bool lightOnASurface() const { return onSurface; }
    const Point3& lightPosition() const { return light; }
    // A solid holds the light, off its surface: every point outside it is in its shadow.
    bool lightInsideASolid() const { return !onSurface && lightHeldBy > 0; }

private:
    const RayCaster& casters;
    Point3 light;
    bool onSurface = false;
    int lightHeldBy = 0;  // off a surface: the solids that hold the light
};
