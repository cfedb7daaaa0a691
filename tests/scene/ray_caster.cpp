#include "tests/scene/ray_caster.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t LEAF_SIZE = 4;
constexpr int BINS = 12;
constexpr double BOX_COST = 0.25;  // a box test against a triangle test, for the heuristic
// Barycentric slack: edges and corners count as hits.
constexpr double EDGE_SLACK = 1e-9;
// The segment's own ends are not hits: a point on a surface does not shadow itself.
constexpr double END_SLACK = 1e-9;

double component(const Point3& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

struct Bounds {
    double low[3] = {1e300, 1e300, 1e300};
    double high[3] = {-1e300, -1e300, -1e300};

    void add(const double* lo, const double* hi)
    {
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], lo[a]);
            high[a] = std::max(high[a], hi[a]);
        }
    }
    void add(const Point3& p)
    {
        const double q[3] = {p.x, p.y, p.z};
        add(q, q);
    }
    // Half the surface area, which serves as well as the whole because it scales the cost of a
    // leaf and of a split alike. An empty box gives 0; its extents of -2e300 would otherwise
    // multiply to infinity.
    double area() const
    {
        if (low[0] > high[0])
            return 0.0;
        const double x = high[0] - low[0], y = high[1] - low[1], z = high[2] - low[2];
        return x * y + y * z + z * x;
    }
};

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
        const Point3 corners[3] = {t.a, t.a + t.edge1, t.a + t.edge2};
        Bounds b;
        for (const Point3& c : corners)
            b.add(c);
        std::copy(b.low, b.low + 3, bounds[i].low);
        std::copy(b.high, b.high + 3, bounds[i].high);
        centroids[i] = (1.0 / 3.0) * (corners[0] + corners[1] + corners[2]);
    }
    nodes.reserve(2 * triangles.size() / LEAF_SIZE + 1);
    buildNode(0, static_cast<std::uint32_t>(triangles.size()), centroids, bounds);
}

// Appends the node for triangles [first, first + count) and its whole subtree, and returns the
// node's index. The node is pushed before its children, so the first child sits at index + 1 and
// needs no stored link. Nodes are reached by index because push_back may move the vector.
std::uint32_t RayCaster::buildNode(std::uint32_t first, std::uint32_t count, std::vector<Point3>& centroids,
                                   std::vector<Box>& bounds)
{
    const std::uint32_t index = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back({});
    Bounds box, centres;
    for (std::uint32_t i = first; i < first + count; ++i) {
        box.add(bounds[i].low, bounds[i].high);
        centres.add(centroids[i]);
    }
    std::copy(box.low, box.low + 3, nodes[index].box.low);
    std::copy(box.high, box.high + 3, nodes[index].box.high);
    auto makeLeaf = [&] {
        nodes[index].first = first;
        nodes[index].count = count;
        return index;
    };
    if (count <= LEAF_SIZE)
        return makeLeaf();

    // The cheapest split by the surface area heuristic, over BINS bins of the
    // centroids along each axis.
    int bestAxis = -1;
    int bestBin = 0;
    double bestCost = box.area() * count;  // the cost of a leaf, in the same units
    for (int axis = 0; axis < 3; ++axis) {
        const double low = centres.low[axis], extent = centres.high[axis] - low;
        if (!(extent > 0.0))
            continue;
        Bounds binBounds[BINS];
        std::uint32_t binCount[BINS] = {};
        for (std::uint32_t i = first; i < first + count; ++i) {
            // With low 0 and extent 6, a centroid at 3 falls in bin 6; one at 6 computes to 12 and
            // is clamped to bin 11.
            const int bin = std::min(BINS - 1, static_cast<int>(BINS * (component(centroids[i], axis) - low) / extent));
            binBounds[bin].add(bounds[i].low, bounds[i].high);
            ++binCount[bin];
        }
        double rightArea[BINS] = {};
        std::uint32_t rightCount[BINS] = {};
        Bounds right;
        std::uint32_t n = 0;
        // Sweeping from the right first stores, for each b, the area and count of bins b to 11, so
        // the left sweep can price a split without going over the triangles again.
        for (int b = BINS - 1; b > 0; --b) {
            right.add(binBounds[b].low, binBounds[b].high);
            n += binCount[b];
            rightArea[b] = right.area();
            rightCount[b] = n;
        }
        Bounds left;
        n = 0;
        for (int b = 0; b + 1 < BINS; ++b) {
            left.add(binBounds[b].low, binBounds[b].high);
            n += binCount[b];
            // A split with an empty side is passed over, which gives both children fewer triangles
            // than the parent and so ends the recursion.
            if (n == 0 || rightCount[b + 1] == 0)
                continue;
            // With a box area of 10 and 8 triangles a leaf costs 80; two halves of 4 triangles
            // with areas 4 and 5 cost 2.5 + 16 + 20 = 38.5, so the split wins.
            const double cost = BOX_COST * box.area() + left.area() * n + rightArea[b + 1] * rightCount[b + 1];
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestBin = b;
            }
        }
    }
    if (bestAxis < 0)
        return makeLeaf();

    // Partition the range (triangles, centroids and bounds together).
    const double low = centres.low[bestAxis], extent = centres.high[bestAxis] - low;
    // Has to match the binning above exactly: a centroid rounded into another bin here could leave
    // a side empty.
    auto onLeft = [&](std::uint32_t i) {
        return std::min(BINS - 1, static_cast<int>(BINS * (component(centroids[i], bestAxis) - low) / extent)) <=
               bestBin;
    };
    // Triangles in [first, split) belong to the left child; the three arrays are swapped in step
    // because they share one index.
    std::uint32_t split = first;
    for (std::uint32_t i = first; i < first + count; ++i)
        if (onLeft(i)) {
            std::swap(triangles[i], triangles[split]);
            std::swap(centroids[i], centroids[split]);
            std::swap(bounds[i], bounds[split]);
            ++split;
        }

    buildNode(first, split - first, centroids, bounds);
    const std::uint32_t second = buildNode(split, first + count - split, centroids, bounds);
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
    // direction is not normalised, so t is a fraction of the segment: from y = -1 to y = 1 the
    // plane y = 0 is met at t = 0.5.
    const double t = dot(triangle.edge2, q) * inverse;
    return t > END_SLACK && t < 1.0 - END_SLACK;
}

template <typename Found>
bool RayCaster::search(const Point3& from, const Point3& to, Found found) const
{
    if (nodes.empty())
        return false;
    const Point3 direction = to - from;
    const double origin[3] = {from.x, from.y, from.z};
    const double step[3] = {direction.x, direction.y, direction.z};
    double inverse[3];
    for (int a = 0; a < 3; ++a)
        inverse[a] = step[a] == 0.0 ? 0.0 : 1.0 / step[a];

    // An inner node takes one entry off and puts two on, so the stack grows by at most one entry
    // per level of the tree.
    std::uint32_t stack[128];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const std::uint32_t at = stack[--depth];
        const Node& node = nodes[at];
        // Slab test of the segment's parameter range [0, 1] against the box;
        // a segment parallel to a slab is inside it all along or never.
        double enter = 0.0, leave = 1.0;
        bool meets = true;
        for (int a = 0; a < 3 && meets; ++a) {
            if (step[a] == 0.0) {
                meets = origin[a] >= node.box.low[a] && origin[a] <= node.box.high[a];
                continue;
            }
            double t0 = (node.box.low[a] - origin[a]) * inverse[a];
            double t1 = (node.box.high[a] - origin[a]) * inverse[a];
            if (t0 > t1) {
                const double t = t0;
                t0 = t1;
                t1 = t;
            }
            // Narrows the range common to the slabs so far; once enter passes leave, the segment
            // misses the box.
            enter = t0 > enter ? t0 : enter;
            leave = t1 < leave ? t1 : leave;
            meets = enter <= leave;
        }
        if (!meets)
            continue;
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
                if (hits(triangles[i], from, direction) && found(triangles[i]))
                    return true;
            continue;
        }
        // Pushed first so that the first child, at + 1, is taken next.
        stack[depth++] = node.first;
        stack[depth++] = at + 1;
    }
    return false;
}

bool RayCaster::blocked(const Point3& from, const Point3& to) const
{
    return search(from, to, [](const Triangle&) { return true; });
}

int RayCaster::solidsHolding(const Point3& point) const
{
    // Far outside the scene, in directions along no axis or diagonal.
    const Point3 ways[3] = {{0.5377, 0.7143, 0.4470}, {-0.6621, 0.2417, -0.7094}, {0.3119, -0.8846, 0.3469}};
    int answers[3];
    for (int i = 0; i < 3; ++i) {
        const Point3 far = point + 1e4 * ways[i];
        int sum = 0;
        search(point, far, [&](const Triangle& t) {
            sum += dot(cross(t.edge1, t.edge2), far - point) > 0.0 ? 1 : -1;
            return false;
        });
        answers[i] = sum;
    }
    return answers[1] == answers[2] ? answers[1] : answers[0];
}

int RayCaster::exits(const Point3& from, const Point3& to) const
{
    const Point3 direction = to - from;
    int count = 0;
    // A positive product means the segment runs with the outward normal and so leaves the solid.
    // Returning false keeps search() going through all the triangles it meets.
    search(from, to, [&](const Triangle& t) {
        count += dot(cross(t.edge1, t.edge2), direction) > 0.0;
        return false;
    });
    return count;
}

namespace {

// Within this distance of a surface the light counts as on it; the solids
// that hold it are then looked for this much farther along each way to it.
constexpr double ON_SURFACE = 1e-6;
constexpr double NUDGE = 1e-5;

}  // namespace

ShadowCounter::ShadowCounter(const RayCaster& casters, const Point3& light) : casters(casters), light(light)
{
    // A surface through a hair round the light crosses one of the three
    // short segments along the axes through it.
    const Point3 axes[3] = {{ON_SURFACE, 0, 0}, {0, ON_SURFACE, 0}, {0, 0, ON_SURFACE}};
    for (const Point3& axis : axes)
        onSurface = onSurface || casters.blocked(light - axis, light + axis);
    if (!onSurface)
        lightHeldBy = casters.solidsHolding(light);
}

int ShadowCounter::count(const Point3& point) const
{
    if (!onSurface)
        return casters.exits(point, light) + lightHeldBy;
    // The way stops a nudge short of the light, before the surface it lies
    // on, and the solids that hold that point are those of the way's end.
    const Point3 way = point - light;
    const double size = length(way);
    if (!(size > NUDGE))
        return 0;
    const Point3 end = light + (NUDGE / size) * way;
    return casters.exits(point, end) + casters.solidsHolding(end);
}

bool ShadowCounter::shadowed(const Point3& point) const
{
    if (!onSurface && lightHeldBy == 0)
        return casters.blocked(point, light);
    return count(point) > 0;
}
