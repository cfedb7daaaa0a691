// Closed surfaces for the shadow casters, and open, finely divided faces for
// the surroundings.
//
// A shadow caster's silhouette is found from edges shared by two faces with
// the same two vertex indices, so every closed builder here keeps one vertex
// per position: no texture seams. Texture coordinates therefore come from
// projections that are continuous all round: a box's faces each have their
// own corners (the box is bevelled, and the thin bevel faces take up the
// jump between two faces' projections), and a solid of revolution is mapped
// with the angle folded at the half turn (the texture is mirrored there
// instead of wrapping).
//
// The program lights each vertex with the mean of the normals of the faces
// around it, weighted by their area. A sharp corner whose vertex is shared
// would shade round, so the builders cut corners with narrow bevels: the
// large faces then outweigh the small ones at every vertex.
//
// Triangles run counter-clockwise seen from outside. Coordinates are doubles
// here and become floats when the model is written.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct Point {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct Uv {
    double u = 0.0;
    double v = 0.0;
};

struct Mesh {
    std::vector<Point> positions;
    std::vector<Uv> uvs;  // one per position
    std::vector<std::array<std::uint32_t, 3>> triangles;

    std::uint32_t add(Point position, Uv uv);
    // Another mesh's vertices and triangles after this one's (a separate
    // closed part of the same object).
    void append(const Mesh& other);
};

// A point of a profile in a vertical half-plane: distance r from the axis
// and height y.
struct ProfilePoint {
    double r = 0.0;
    double y = 0.0;
};

// The solid swept by turning `profile` about the vertical axis, in
// `segments` steps (an even number). An open profile runs from a point on
// the axis, counter-clockwise in the (r, y) half-plane (outward along the
// bottom, up the outside, inward over the top), to another point on the
// axis; a loop profile (`loop`) runs counter-clockwise round a region clear
// of the axis and makes a ring. A texture repeat is `texScale` units long.
Mesh lathe(const std::vector<ProfilePoint>& profile, int segments, bool loop, double texScale);

// `profile` with each corner (not the ends of an open profile) replaced by
// two points `amount` along its two sides, or less on short sides.
std::vector<ProfilePoint> bevelled(const std::vector<ProfilePoint>& profile, double amount, bool loop);

// Profiles: a circle of `sides` points (a loop), and a half circle from the
// bottom of the axis to its top.
std::vector<ProfilePoint> circleProfile(double centerR, double centerY, double radius, int sides);
std::vector<ProfilePoint> halfCircleProfile(double centerY, double radius, int steps);

// A box centred at the origin with half sizes `half`, its edges bevelled by
// `bevel` (above 0). Each face is mapped flat along its own axes.
Mesh box(Point half, double bevel, double texScale);

// Moves a mesh; texture coordinates stay with the vertices.
void rotateX(Mesh& mesh, double degrees);
void rotateY(Mesh& mesh, double degrees);
void rotateZ(Mesh& mesh, double degrees);
void translate(Mesh& mesh, Point by);

// A flat rectangle of the surroundings from `origin` along the unit axes
// `du` and `dv` (the front is the side of du x dv), of sizes `lengthU` and
// `lengthV`, cut into cells at the multiples of `cell` along each axis (so
// that neighbouring rectangles meet at the same points). The texture is
// projected along the axes: a repeat is `texScale` units.
void addRectangle(Mesh& mesh, Point origin, Point du, Point dv, double lengthU, double lengthV, double cell,
                  double texScale);

// The faces of the box from `low` to `high` that `faces` names (bits: 1 -x,
// 2 +x, 4 -y, 8 +y, 16 -z, 32 +z), each an outward rectangle of its own.
void addFlatBox(Mesh& mesh, Point low, Point high, unsigned faces, double cell, double texScale);
constexpr unsigned ALL_BUT_BOTTOM = 1 | 2 | 8 | 16 | 32;
