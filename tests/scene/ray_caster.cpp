#include "tests/scene/ray_caster.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr std::uint32_t LEAF_SIZE = 4;
// Barycentric slack: edges and corners count as hits.
constexpr double EDGE_SLACK = 1e-9;
// The segment's own ends are not hits: a point on a surface does not shadow itself.
constexpr double END_SLACK = 1e-9;

double component(const Point3& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

Point3 lower(const Point3& a, const Point3& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Point3 upper(const Point3& a, const Point3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

}  // namespace

double length(const Point3& a)
{
    return std::sqrt(dot(a, a));
}

void RayCaster::addTriangle(const Point3& a, const Point3& b, const Point3& c)
{
    triangles.push_back({a, b - a, c - a});
}

void RayCaster::build()
{
    nodes.clear();
    if (triangles.empty())
        return;
    std::vector<Point3> centroids(triangles.size());
    std::vector<Box> bounds(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const Triangle& t = triangles[i];
        const Point3 b = t.a + t.edge1;
        const Point3 c = t.a + t.edge2;
        bounds[i] = {lower(lower(t.a, b), c), upper(upper(t.a, b), c)};
        centroids[i] = (1.0 / 3.0) * (t.a + b + c);
    }
    nodes.reserve(2 * triangles.size() / LEAF_SIZE + 1);
    buildNode(0, static_cast<std::uint32_t>(triangles.size()), centroids, bounds);
}

std::uint32_t RayCaster::buildNode(std::uint32_t first, std::uint32_t count, std::vector<Point3>& centroids,
                                   std::vector<Box>& bounds)
{
    const std::uint32_t index = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back({});
    Box box = bounds[first];
    Point3 centreLow = centroids[first];
    Point3 centreHigh = centroids[first];
    for (std::uint32_t i = first; i < first + count; ++i) {
        box = {lower(box.low, bounds[i].low), upper(box.high, bounds[i].high)};
        centreLow = lower(centreLow, centroids[i]);
        centreHigh = upper(centreHigh, centroids[i]);
    }
    nodes[index].box = box;

    const Point3 extent = centreHigh - centreLow;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    if (count <= LEAF_SIZE || component(extent, axis) <= 0.0) {
        nodes[index].first = first;
        nodes[index].count = count;
        return index;
    }

    // Median split: sort this range's triangles (with their centroids and
    // bounds) by the centroid along the axis, through an index permutation.
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), first);
    const std::uint32_t half = count / 2;
    std::nth_element(order.begin(), order.begin() + half, order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return component(centroids[a], axis) < component(centroids[b], axis);
    });
    std::vector<Triangle> movedTriangles(count);
    std::vector<Point3> movedCentroids(count);
    std::vector<Box> movedBounds(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        movedTriangles[i] = triangles[order[i]];
        movedCentroids[i] = centroids[order[i]];
        movedBounds[i] = bounds[order[i]];
    }
    std::copy(movedTriangles.begin(), movedTriangles.end(), triangles.begin() + first);
    std::copy(movedCentroids.begin(), movedCentroids.end(), centroids.begin() + first);
    std::copy(movedBounds.begin(), movedBounds.end(), bounds.begin() + first);

    buildNode(first, half, centroids, bounds);
    const std::uint32_t second = buildNode(first + half, count - half, centroids, bounds);
    nodes[index].first = second;
    nodes[index].count = 0;
    return index;
}

bool RayCaster::hits(const Triangle& triangle, const Point3& origin, const Point3& direction) const
{
    // Moeller and Trumbore, with the segment's parameter in (0, 1).
    const Point3 p = cross(direction, triangle.edge2);
    const double determinant = dot(triangle.edge1, p);
    if (determinant == 0.0 || !std::isfinite(determinant))
        return false;  // parallel to the plane, or a degenerate triangle
    const double inverse = 1.0 / determinant;
    const Point3 s = origin - triangle.a;
    const double u = dot(s, p) * inverse;
    if (u < -EDGE_SLACK || u > 1.0 + EDGE_SLACK)
        return false;
    const Point3 q = cross(s, triangle.edge1);
    const double v = dot(direction, q) * inverse;
    if (v < -EDGE_SLACK || u + v > 1.0 + EDGE_SLACK)
        return false;
    const double t = dot(triangle.edge2, q) * inverse;
    return t > END_SLACK && t < 1.0 - END_SLACK;
}

bool RayCaster::blocked(const Point3& from, const Point3& to) const
{
    if (nodes.empty())
        return false;
    const Point3 direction = to - from;
    auto inverseOf = [](double d) { return d == 0.0 ? 0.0 : 1.0 / d; };  // zero: handled per slab
    const Point3 inverse{inverseOf(direction.x), inverseOf(direction.y), inverseOf(direction.z)};

    auto meetsBox = [&](const Box& box) {
        double enter = 0.0;
        double leave = 1.0;
        for (int axis = 0; axis < 3; ++axis) {
            const double o = component(from, axis);
            if (component(direction, axis) == 0.0) {
                // Parallel to this slab: inside it all along, or never.
                if (o < component(box.low, axis) || o > component(box.high, axis))
                    return false;
                continue;
            }
            const double inv = component(inverse, axis);
            double t0 = (component(box.low, axis) - o) * inv;
            double t1 = (component(box.high, axis) - o) * inv;
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave)
                return false;
        }
        return true;
    };

    std::uint32_t stack[128];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = nodes[stack[--depth]];
        if (!meetsBox(node.box))
            continue;
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
                if (hits(triangles[i], from, direction))
                    return true;
            continue;
        }
        const std::uint32_t self = static_cast<std::uint32_t>(&node - nodes.data());
        stack[depth++] = node.first;
        stack[depth++] = self + 1;
    }
    return false;
}
