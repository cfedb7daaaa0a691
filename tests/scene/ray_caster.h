// A CPU ray caster that answers two questions about the segment between two
// points: does any triangle of a set cross it, and how many times does it
// leave a solid (cross a triangle whose outside, by its counter-clockwise
// winding, faces along the segment)? It is the shadow tests' oracle,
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
