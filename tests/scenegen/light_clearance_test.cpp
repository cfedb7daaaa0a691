// The light circles the vertical axis at height 3; no shadow caster may come
// within 0.3 units of that circle (a light inside or on a caster would turn
// its shadow volume inside out), and the casters stand below it so that
// their shadows fall on the floor. The circle is sampled densely and every
// sample is held against every triangle of every caster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "state/scene_failed.h"
#include "tests/scenegen/scene_models.h"
#include "tests/support/scripted_platform.h"

namespace {

constexpr double CLEARANCE = 0.3;
constexpr int SAMPLES = 8192;  // about 0.004 apart: the distance found is at most that much too large

struct P {
    double x, y, z;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P operator*(double s, P a) { return {s * a.x, s * a.y, s * a.z}; }
double dotP(P a, P b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P fromVector(const Vector3& v) { return {v.x, v.y, v.z}; }

// The point of triangle abc nearest to p, by the triangle's Voronoi regions.
P closestOnTriangle(P p, P a, P b, P c)
{
    P ab = b - a, ac = c - a, ap = p - a;
    double d1 = dotP(ab, ap), d2 = dotP(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    P bp = p - b;
    double d3 = dotP(ab, bp), d4 = dotP(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + (d1 / (d1 - d3)) * ab;
    P cp = p - c;
    double d5 = dotP(ab, cp), d6 = dotP(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + (d2 / (d2 - d6)) * ac;
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
    double denominator = 1 / (va + vb + vc);
    return a + (vb * denominator) * ab + (vc * denominator) * ac;
}

double distanceToCircle(P p, double radius)
{
    return std::hypot(std::hypot(p.x, p.z) - radius, p.y - LIGHT_HEIGHT);
}

class LightClearanceTest : public ::testing::TestWithParam<SceneModelFile> {};

TEST_P(LightClearanceTest, CasterStaysBelowAndClearOfTheLightsCircle)
{
    ScriptedPlatform scripted;
    scripted.install();
    sceneFailed = false;
    auto model = readSceneModel(GetParam());
    ASSERT_FALSE(sceneFailed);

    const double radius = lightCircleRadius();
    std::vector<P> circle;
    for (int i = 0; i < SAMPLES; ++i) {
        double angle = 2 * std::numbers::pi * i / SAMPLES;
        circle.push_back({radius * std::cos(angle), LIGHT_HEIGHT, radius * std::sin(angle)});
    }

    double nearest = INFINITY;
    for (const MeshObject& object : model->objects) {
        for (std::uint32_t v = 0; v < object.vertexCount; ++v)
            ASSERT_LT(object.vertices[v].y, LIGHT_HEIGHT) << object.name << " reaches above the light";
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const std::uint16_t* corner = object.faces[f].index;
            P a = fromVector(object.vertices[corner[0]]), b = fromVector(object.vertices[corner[1]]),
              c = fromVector(object.vertices[corner[2]]);
            // A triangle lies within the sphere about its centroid that
            // reaches its farthest corner: where that sphere is far from the
            // circle, so is the triangle, and the samples may skip it.
            P middle = (1.0 / 3) * (a + b + c);
            double reach = std::sqrt(std::max({dotP(a - middle, a - middle), dotP(b - middle, b - middle),
                                               dotP(c - middle, c - middle)}));
            double bound = distanceToCircle(middle, radius) - reach;
            if (bound > 2 * CLEARANCE) {
                nearest = std::min(nearest, bound);
                continue;
            }
            for (const P& s : circle) {
                P q = closestOnTriangle(s, a, b, c) - s;
                nearest = std::min(nearest, std::sqrt(dotP(q, q)));
            }
        }
    }
    RecordProperty("nearest", std::to_string(nearest));
    EXPECT_GT(nearest, CLEARANCE);
}

INSTANTIATE_TEST_SUITE_P(Data, LightClearanceTest, ::testing::ValuesIn(shadowCasterFiles()),
                         [](const auto& info) { return fileLabel(info.param); });

}  // namespace
