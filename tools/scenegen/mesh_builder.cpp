/*
 * Builds indexed triangle meshes: turned bodies from a profile, bevelled boxes, and flat
 * rectangles cut along a grid. Profiles come from circleProfile or halfCircleProfile or from the
 * caller, may pass through bevelled, and end in lathe. Every builder adds its vertices through
 * Mesh::add and refers to them by index, with triangles wound counter-clockwise as seen from the
 * front. Positions and uvs run in parallel, one uv for each vertex. The rotations and translate
 * change positions alone, so a part keeps the texture coordinates it was built with when it is
 * moved and then appended to a larger mesh.
 */
#include "tools/scenegen/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;

Point sub(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point cross(Point a, Point b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double distance(ProfilePoint a, ProfilePoint b) { return std::hypot(a.r - b.r, a.y - b.y); }

// A triangle of distinct corners; the poles of a lathe make the others.
void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    if (a != b && b != c && a != c)
        mesh.triangles.push_back({a, b, c});
}

// A triangle of a convex part about `center`, turned to face away from it.
void addOutward(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, Point center)
{
    Point pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
    // The normal follows the winding a, b, c. If it points towards the centre, swapping b and c
    // turns the triangle round, so callers may pass the corners in either order.
    Point normal = cross(sub(pb, pa), sub(pc, pa));
    Point middle = {(pa.x + pb.x + pc.x) / 3 - center.x, (pa.y + pb.y + pc.y) / 3 - center.y,
                    (pa.z + pb.z + pc.z) / 3 - center.z};
    if (dot(normal, middle) >= 0)
        mesh.triangles.push_back({a, b, c});
    else
        mesh.triangles.push_back({a, c, b});
}

// Offsets from `start` to the multiples of `cell` between start and
// start + length, with 0 and length themselves.
std::vector<double> cuts(double start, double length, double cell)
{
    // Drops cuts closer than this to either end, which would make sliver triangles when rounding
    // puts start just beside a multiple.
    constexpr double EPSILON = 1e-6;
    std::vector<double> at{0.0};
    // Starts at the first multiple beyond start. With start 2.5, length 3 and cell 1 the multiples
    // 3, 4 and 5 give the offsets 0, 0.5, 1.5, 2.5, 3.
    for (double k = std::floor(start / cell) + 1; k * cell < start + length - EPSILON; ++k) {
        double t = k * cell - start;
        if (t > EPSILON)
            at.push_back(t);
    }
    at.push_back(length);
    return at;
}

// Shared by the three rotations: computes cosine and sine once and hands them to `apply` for each
// position.
template <typename Turn>
void turn(Mesh& mesh, double degrees, Turn apply)
{
    double c = std::cos(degrees * PI / 180), s = std::sin(degrees * PI / 180);
    for (Point& p : mesh.positions)
        apply(p, c, s);
}

}  // namespace

// Returns the new vertex's index, which triangles use; adding to both lists here keeps them the
// same length.
std::uint32_t Mesh::add(Point position, Uv uv)
{
    positions.push_back(position);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

// The other mesh's indices count from its own first vertex, so they are shifted by the number of
// vertices already here. That number must be taken before the insertion: after a box of 24
// vertices, index 0 becomes 24.
void Mesh::append(const Mesh& other)
{
    auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (const auto& t : other.triangles)
        triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
}

// Each profile point becomes a ring of vertices (a point on the axis a single
// vertex), and each pair of neighbouring rings a band of quads. Turning the
// profile's counter-clockwise direction about the axis this way round puts
// every triangle's front outside.
Mesh lathe(const std::vector<ProfilePoint>& profile, int segments, bool loop, double texScale)
{
    Mesh mesh;
    const std::size_t n = profile.size();
    std::vector<double> along(n, 0.0);
    // The length along the profile up to each point becomes the v coordinate, so the texture is
    // not stretched where points lie far apart.
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + distance(profile[i - 1], profile[i]);
    if (loop) {
        // Folded at half the perimeter, so that the last band meets the first.
        double perimeter = along[n - 1] + distance(profile[n - 1], profile[0]);
        // For a square profile of side 1 the lengths 0, 1, 2, 3 become 0, 1, 2, 1, and the closing
        // band runs from 1 back to 0 instead of from 3.
        for (double& s : along)
            s = std::min(s, perimeter - s);
    }

    std::vector<std::vector<std::uint32_t>> rings(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ProfilePoint& p = profile[i];
        double v = along[i] / texScale;
        if (!loop && (i == 0 || i == n - 1)) {
            // The ends of an open profile are put on the axis whatever their r. The ring repeats
            // one index for every segment, so the band loop needs no special case and addTriangle
            // drops the triangles that collapse.
            rings[i].assign(static_cast<std::size_t>(segments), mesh.add({0.0, p.y, 0.0}, {0.0, v}));
            continue;
        }
        for (int j = 0; j < segments; ++j) {
            double angle = 2 * PI * j / segments;
            // The angle counts up to half a turn and back down, so u meets itself at the start
            // without a seam: with 8 segments, j = 6 is 270 degrees and folds to 90.
            double folded = std::min(angle, 2 * PI - angle);
            rings[i].push_back(mesh.add({p.r * std::cos(angle), p.y, p.r * std::sin(angle)},
                                        {p.r * folded / texScale, v}));
        }
    }

    // A loop has one band more, from the last ring back to the first.
    const std::size_t bands = loop ? n : n - 1;
    for (std::size_t i = 0; i < bands; ++i) {
        const auto& lower = rings[i];
        const auto& upper = rings[(i + 1) % n];
        for (int j = 0; j < segments; ++j) {
            auto k = static_cast<std::size_t>(j), k1 = static_cast<std::size_t>((j + 1) % segments);
            // At a bottom pole both lower corners are the same vertex and this triangle is
            // dropped; at a top pole the second one is.
            addTriangle(mesh, lower[k], upper[k], lower[k1]);
            addTriangle(mesh, upper[k], upper[k1], lower[k1]);
        }
    }
    return mesh;
}

// Replaces each corner by two points, one on either edge, in the profile's own direction. The ends
// of an open profile stay, so they remain on the axis. Neighbouring points must differ, as their
// distance is a divisor.
std::vector<ProfilePoint> bevelled(const std::vector<ProfilePoint>& profile, double amount, bool loop)
{
    const std::size_t n = profile.size();
    std::vector<ProfilePoint> out;
    for (std::size_t i = 0; i < n; ++i) {
        const ProfilePoint& p = profile[i];
        if (!loop && (i == 0 || i == n - 1)) {
            out.push_back(p);
            continue;
        }
        const ProfilePoint& before = profile[(i + n - 1) % n];
        const ProfilePoint& after = profile[(i + 1) % n];
        double toBefore = distance(p, before), toAfter = distance(p, after);
        // Cosine of the angle between the two edges, -1 for a straight line. The limit below is
        // about 170 degrees, so bends of less than some 10 degrees are kept as they are.
        double cosine = ((before.r - p.r) * (after.r - p.r) + (before.y - p.y) * (after.y - p.y)) /
                        (toBefore * toAfter);
        if (cosine < -0.985) {  // nearly straight on: no corner to cut
            out.push_back(p);
            continue;
        }
        // At most a third of an edge goes at either end, so two cuts cannot cross: an edge of
        // length 3 with amount 2 loses 1 at each end and keeps 1.
        double a = std::min(amount, toBefore / 3), b = std::min(amount, toAfter / 3);
        out.push_back({p.r + (before.r - p.r) * a / toBefore, p.y + (before.y - p.y) * a / toBefore});
        out.push_back({p.r + (after.r - p.r) * b / toAfter, p.y + (after.y - p.y) * b / toAfter});
    }
    return out;
}

// Runs counter-clockwise from the outermost point and does not repeat it at the end, so it is a
// profile for lathe with loop set.
std::vector<ProfilePoint> circleProfile(double centerR, double centerY, double radius, int sides)
{
    std::vector<ProfilePoint> out;
    for (int i = 0; i < sides; ++i) {
        double angle = 2 * PI * i / sides;
        out.push_back({centerR + radius * std::cos(angle), centerY + radius * std::sin(angle)});
    }
    return out;
}

// Gives steps + 1 points from the bottom pole to the top one, for lathe without loop. The poles
// get an exact 0, since the computed cosine of a right angle is not quite 0.
std::vector<ProfilePoint> halfCircleProfile(double centerY, double radius, int steps)
{
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        double angle = -PI / 2 + PI * i / steps;
        out.push_back({i == 0 || i == steps ? 0.0 : radius * std::cos(angle), centerY + radius * std::sin(angle)});
    }
    return out;
}

// 24 vertices, four inset on each face; the faces, the twelve bevel strips
// between them and the eight corner triangles close the surface.
Mesh box(Point half, double bevel, double texScale)
{
    Mesh mesh;
    const double h[3] = {half.x, half.y, half.z};
    // Face `axis` (0 x, 1 y, 2 z) on side `sign` (0 low, 1 high), its corner
    // nearest to the box corner whose sides are `signs`.
    auto vertex = [](int axis, int sign, const int signs[3]) {
        // The index follows the order in which the loops below add vertices: by axis, then side,
        // then corner. The high y face with signs {1, 1, 0} gives (1 * 2 + 1) * 4 + 1 * 2 + 0 =
        // 14.
        int other1 = axis == 0 ? 1 : 0, other2 = axis == 2 ? 1 : 2;
        return static_cast<std::uint32_t>((axis * 2 + sign) * 4 + signs[other1] * 2 + signs[other2]);
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = 0; sign < 2; ++sign) {
            for (int corner = 0; corner < 4; ++corner) {
                int signs[3];
                int other1 = axis == 0 ? 1 : 0, other2 = axis == 2 ? 1 : 2;
                signs[axis] = sign;
                // The corner number's two bits are the sides on the other two axes: corner 2 is
                // high on the first and low on the second.
                signs[other1] = corner >> 1;
                signs[other2] = corner & 1;
                double c[3];
                for (int k = 0; k < 3; ++k) {
                    // A face lies at the full half size along its own axis and is inset by the
                    // bevel along the others; the gap this leaves is what strips and corner
                    // triangles fill.
                    double extent = k == axis ? h[k] : h[k] - bevel;
                    c[k] = signs[k] ? extent : -extent;
                }
                // Side faces keep the height as v; the top and bottom take x and z.
                Uv uv = axis == 0 ? Uv{c[2], c[1]} : axis == 1 ? Uv{c[0], c[2]} : Uv{c[0], c[1]};
                mesh.add({c[0], c[1], c[2]}, {uv.u / texScale, uv.v / texScale});
            }
        }
    }
    // The box is built about the origin, which is therefore the inside point that addOutward
    // needs.
    const Point center{};
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = 0; sign < 2; ++sign) {
            std::uint32_t first = static_cast<std::uint32_t>((axis * 2 + sign) * 4);
            // Corners 0 and 3 are opposite, so both triangles share that diagonal.
            addOutward(mesh, first, first + 1, first + 3, center);
            addOutward(mesh, first, first + 3, first + 2, center);
        }
    }
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            // The edge between a face of axis a and one of axis b runs along the remaining axis:
            // for a = 0 and b = 2 that is 1.
            int c = 3 - a - b;
            for (int sa = 0; sa < 2; ++sa) {
                for (int sb = 0; sb < 2; ++sb) {
                    int low[3], high[3];
                    low[a] = high[a] = sa;
                    low[b] = high[b] = sb;
                    low[c] = 0;
                    high[c] = 1;
                    // The strip joins the border of one face to the facing border of the other,
                    // each from its low to its high end along c.
                    std::uint32_t a0 = vertex(a, sa, low), a1 = vertex(a, sa, high);
                    std::uint32_t b0 = vertex(b, sb, low), b1 = vertex(b, sb, high);
                    addOutward(mesh, a0, a1, b1, center);
                    addOutward(mesh, a0, b1, b0, center);
                }
            }
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits pick the box corner: 5 is high x, low y, high z. Its triangle takes the
        // nearest vertex of each of the three faces that meet there.
        int signs[3] = {corner >> 2, (corner >> 1) & 1, corner & 1};
        addOutward(mesh, vertex(0, signs[0], signs), vertex(1, signs[1], signs), vertex(2, signs[2], signs), center);
    }
    return mesh;
}

// A positive angle turns y towards z. Both new coordinates are computed before either is stored,
// since each needs the two old values.
void rotateX(Mesh& mesh, double degrees)
{
    turn(mesh, degrees, [](Point& p, double c, double s) {
        double y = p.y * c - p.z * s, z = p.y * s + p.z * c;
        p.y = y;
        p.z = z;
    });
}

// A positive angle turns z towards x: 90 degrees takes (0, 0, 1) to (1, 0, 0).
void rotateY(Mesh& mesh, double degrees)
{
    turn(mesh, degrees, [](Point& p, double c, double s) {
        double z = p.z * c - p.x * s, x = p.z * s + p.x * c;
        p.z = z;
        p.x = x;
    });
}

// A positive angle turns x towards y.
void rotateZ(Mesh& mesh, double degrees)
{
    turn(mesh, degrees, [](Point& p, double c, double s) {
        double x = p.x * c - p.y * s, y = p.x * s + p.y * c;
        p.x = x;
        p.y = y;
    });
}

void translate(Mesh& mesh, Point by)
{
    for (Point& p : mesh.positions) {
        p.x += by.x;
        p.y += by.y;
        p.z += by.z;
    }
}

// du and dv must be perpendicular unit vectors; the front faces du x dv. The cuts lie at multiples
// of `cell` in the mesh's coordinates, not counted from the origin corner, so rectangles side by
// side in one plane with the same directions are cut on the same grid lines.
void addRectangle(Mesh& mesh, Point origin, Point du, Point dv, double lengthU, double lengthV, double cell,
                  double texScale)
{
    std::vector<double> us = cuts(dot(origin, du), lengthU, cell);
    std::vector<double> vs = cuts(dot(origin, dv), lengthV, cell);
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (double b : vs) {
        for (double a : us) {
            Point p{origin.x + a * du.x + b * dv.x, origin.y + a * du.y + b * dv.y, origin.z + a * du.z + b * dv.z};
            // Texture coordinates come from the position itself, so the pattern runs on across
            // neighbouring rectangles.
            mesh.add(p, {dot(p, du) / texScale, dot(p, dv) / texScale});
        }
    }
    auto row = static_cast<std::uint32_t>(us.size());
    // Written as j + 1 < size so that no unsigned subtraction is needed. Vertices lie row by row
    // along du, so the next one along dv is `row` further on.
    for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
        for (std::uint32_t i = 0; i + 1 < row; ++i) {
            std::uint32_t p00 = base + j * row + i, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            mesh.triangles.push_back({p00, p10, p11});
            mesh.triangles.push_back({p00, p11, p01});
        }
    }
}

// The bits of `faces` choose the sides: 1 low x, 2 high x, 4 low y, 8 high y, 16 low z, 32 high z.
// So 63 gives a closed box and 59 leaves out the bottom. Directions are chosen so that du x dv
// points out of the box.
void addFlatBox(Mesh& mesh, Point low, Point high, unsigned faces, double cell, double texScale)
{
    const Point x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, minusX{-1, 0, 0}, minusZ{0, 0, -1};
    const double sx = high.x - low.x, sy = high.y - low.y, sz = high.z - low.z;
    if (faces & 1)
        addRectangle(mesh, low, z, y, sz, sy, cell, texScale);
    // Running along minus z turns the front to high x, so the rectangle has to start at the high z
    // end.
    if (faces & 2)
        addRectangle(mesh, {high.x, low.y, high.z}, minusZ, y, sz, sy, cell, texScale);
    if (faces & 4)
        addRectangle(mesh, low, x, z, sx, sz, cell, texScale);
    if (faces & 8)
        addRectangle(mesh, {low.x, high.y, low.z}, z, x, sz, sx, cell, texScale);
    if (faces & 16)
        addRectangle(mesh, {high.x, low.y, low.z}, minusX, y, sx, sy, cell, texScale);
    if (faces & 32)
        addRectangle(mesh, {low.x, low.y, high.z}, x, y, sx, sy, cell, texScale);
}
