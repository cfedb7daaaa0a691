// The oracle checked on its own: the ray caster against shadows worked out by
// hand, and the frame matrices against GLU and the camera's own view.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "camera/camera.h"
#include "tests/mesh/model_file.h"
#include "tests/scene/frame_matrices.h"
#include "tests/scene/ray_caster.h"
#include "tests/support/gl_test_window.h"

namespace {

Point3 point(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

void addMesh(RayCaster& caster, const std::vector<Vector3>& vertices, const std::vector<Triangle>& faces)
{
    for (const Triangle& f : faces)
        caster.addTriangle(point(vertices[f[0]]), point(vertices[f[1]]), point(vertices[f[2]]));
}

// The shadow of a convex caster on the floor y = 0 is the convex hull of its
// corners projected from the light; `inside` > 0 inside the hull, < 0
// outside, and its size is the distance to the hull's boundary.
struct FloorShadow {
    std::vector<std::array<double, 2>> hull;  // counter-clockwise in (x, z)

    FloorShadow(const std::vector<Vector3>& corners, const Point3& light)
    {
        std::vector<std::array<double, 2>> points;
        for (const Vector3& c : corners) {
            const double t = light.y / (light.y - c.y);
            points.push_back({light.x + t * (c.x - light.x), light.z + t * (c.z - light.z)});
        }
        std::sort(points.begin(), points.end());
        auto turn = [](const std::array<double, 2>& o, const std::array<double, 2>& a, const std::array<double, 2>& b) {
            return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
        };
        // Andrew's monotone chain.
        std::vector<std::array<double, 2>> chain(2 * points.size());
        std::size_t k = 0;
        for (const auto& p : points) {
            while (k >= 2 && turn(chain[k - 2], chain[k - 1], p) <= 0)
                --k;
            chain[k++] = p;
        }
        for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
            while (k >= lower && turn(chain[k - 2], chain[k - 1], points[i]) <= 0)
                --k;
            chain[k++] = points[i];
        }
        chain.resize(k - 1);
        hull = chain;
    }

    double inside(double x, double z) const
    {
        double nearest = 1e30;
        for (std::size_t i = 0; i < hull.size(); ++i) {
            const auto& a = hull[i];
            const auto& b = hull[(i + 1) % hull.size()];
            const double ex = b[0] - a[0], ez = b[1] - a[1];
            const double side = (ex * (z - a[1]) - ez * (x - a[0])) / std::hypot(ex, ez);
            nearest = std::min(nearest, side);
        }
        return nearest;
    }
};

}  // namespace

// A cube of side 2 over the floor, lit from several sides: at 2500 floor
// points the ray cast must give the hand-made shadow exactly, except within
// a hair of its outline.
TEST(RayCaster, CubeOverAFloorShadowsTheHullOfItsProjectedCorners)
{
    const std::vector<Vector3> corners = cubeVertices({0.5f, 2, -0.25f}, 1);
    RayCaster caster;
    addMesh(caster, corners, cubeFaces());
    caster.build();
    ASSERT_EQ(caster.triangleCount(), 12u);

    const Point3 lights[] = {{-6, 10, 0}, {0.5, 7, -0.25}, {4, 4.5, 5}, {0.2, 3.5, 3}};
    for (const Point3& light : lights) {
        SCOPED_TRACE(testing::Message() << "light " << light.x << " " << light.y << " " << light.z);
        const FloorShadow shadow(corners, light);
        int shadowed = 0, checked = 0;
        for (int i = 0; i < 50; ++i)
            for (int j = 0; j < 50; ++j) {
                const double x = -10 + 20.0 * (i + 0.37) / 50, z = -10 + 20.0 * (j + 0.61) / 50;
                const double inside = shadow.inside(x, z);
                if (std::fabs(inside) < 1e-6)
                    continue;
                ++checked;
                shadowed += inside > 0;
                ASSERT_EQ(caster.blocked({x, 0, z}, light), inside > 0) << "floor point " << x << " " << z;
            }
        EXPECT_GT(shadowed, 20);
        EXPECT_GT(checked - shadowed, 20);
    }
}

TEST(RayCaster, CountsOnlyHitsStrictlyBetweenTheEnds)
{
    RayCaster caster;
    caster.addTriangle({-1, 0, -1}, {1, 0, -1}, {1, 0, 1});
    caster.addTriangle({-1, 0, -1}, {1, 0, 1}, {-1, 0, 1});
    caster.build();
    EXPECT_TRUE(caster.blocked({0.3, -1, 0.2}, {0.3, 1, 0.2}));
    EXPECT_TRUE(caster.blocked({0.3, 1, 0.2}, {0.3, -1, 0.2})) << "either side of the triangle";
    EXPECT_FALSE(caster.blocked({0.3, 0.5, 0.2}, {0.3, 2, 0.2})) << "the plane lies behind the start";
    EXPECT_FALSE(caster.blocked({0.3, -2, 0.2}, {0.3, -0.5, 0.2})) << "a hit beyond the light";
    EXPECT_FALSE(caster.blocked({0.3, 0, 0.2}, {0.3, 2, 0.2})) << "a point on the surface";
    EXPECT_FALSE(caster.blocked({1.5, -1, 0}, {1.5, 1, 0})) << "past the edge";
    EXPECT_TRUE(caster.blocked({0, -1, 0}, {0, 1, 0})) << "through the shared diagonal";
    EXPECT_TRUE(caster.blocked({1, -1, 1}, {1, 1, 1})) << "through a corner";
    EXPECT_FALSE(caster.blocked({-3, 0.5, 0}, {3, 0.5, 0})) << "parallel to the plane";
}

// The count of nested volumes: passages through solids on the way to the
// light, whatever the number of faces crossed on the way.
TEST(RayCaster, CountsThePassagesThroughSolids)
{
    RayCaster caster;
    addMesh(caster, cubeVertices({0, 0, 0}, 1), cubeFaces());
    addMesh(caster, cubeVertices({0, 3, 0}, 1), cubeFaces());
    std::vector<Vector3> vertices;
    std::vector<Triangle> faces;
    torus({10, 0, 0}, 2, 0.5f, 48, 16, vertices, faces);
    addMesh(caster, vertices, faces);
    caster.build();
    EXPECT_EQ(caster.exits({0.2, -3, 0.1}, {0.2, 1.5, 0.1}), 1) << "one cube";
    EXPECT_EQ(caster.exits({0.2, -3, 0.1}, {0.2, 6, 0.1}), 2) << "both cubes";
    EXPECT_EQ(caster.exits({0.2, 6, 0.1}, {0.2, -3, 0.1}), 2) << "both cubes, the other way";
    EXPECT_EQ(caster.exits({0.2, 0.5, 0.1}, {0.2, 6, 0.1}), 2) << "from inside the first cube";
    EXPECT_EQ(caster.exits({5, 0.11, 0.137}, {15, 0.07, 0.151}), 2) << "across the torus through both sides of the ring";
    EXPECT_EQ(caster.exits({10, -3, 0}, {10, 3, 0}), 0) << "through the hole";
    EXPECT_EQ(caster.exits({0.2, -3, 5}, {0.2, 6, 5}), 0) << "past everything";
}

// The hierarchy must not lose triangles: a torus of many faces, queried both
// through the hierarchy and one triangle at a time.
TEST(RayCaster, HierarchyFindsWhatABruteForceSearchFinds)
{
    std::vector<Vector3> vertices;
    std::vector<Triangle> faces;
    torus({0, 2, 0}, 2, 0.5f, 48, 16, vertices, faces);
    RayCaster whole;
    addMesh(whole, vertices, faces);
    whole.build();
    std::vector<RayCaster> single(faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        addMesh(single[f], vertices, {faces[f]});
        single[f].build();
    }
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Point3 from{-4 + 8.0 * ((i * 37) % 400) / 400, 0, -4 + 8.0 * ((i * 91) % 400) / 400};
        const Point3 to{0.3 * std::sin(i), 6, 0.3 * std::cos(i)};
        bool any = false;
        for (const RayCaster& one : single)
            any = any || one.blocked(from, to);
        hits += any;
        ASSERT_EQ(whole.blocked(from, to), any) << "ray " << i;
    }
    EXPECT_GT(hits, 50);
    EXPECT_LT(hits, 350);
}

TEST(FrameMatrices, UnprojectionUndoesTheProjectionForBothFarPlanes)
{
    const CameraPose pose{{1, 2, 8}, {-0.6, -0.0, -0.8}, {0, 1, 0}, {0.8, 0, -0.6}};
    const Point3 points[] = {{0, 0, 0}, {3, -1, -2}, {-20, 4, -60}, {0.5, 2, 7}};
    for (bool infinite : {false, true}) {
        const Matrix4d projection = frameProjection(800, 600, 100, infinite);
        const Matrix4d view = viewMatrix(pose);
        const Matrix4d both = projection * view;
        const Unprojection back(projection, view, 800, 600);
        ASSERT_TRUE(back.valid());
        for (const Point3& p : points) {
            double clip[4] = {};
            const double in[4] = {p.x, p.y, p.z, 1};
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 4; ++k)
                    clip[i] += both.m[4 * k + i] * in[k];
            const double x = (clip[0] / clip[3] + 1) * 400, y = (clip[1] / clip[3] + 1) * 300;
            const double depth = (clip[2] / clip[3] + 1) / 2;
            const Point3 q = back.world(x, y, depth);
            EXPECT_LT(length(q - p), 1e-6 * (1 + length(p - pose.position)));
        }
    }
    // The infinite far plane: depth 1 is reached only at infinity, and the
    // finite one keeps gluPerspective's terms.
    const Matrix4d infinite = frameProjection(800, 600, 100, true);
    EXPECT_EQ(infinite.m[10], -1.0);
    EXPECT_EQ(infinite.m[11], -1.0);
    EXPECT_NEAR(infinite.m[14], -0.2, 1e-12);
    const Matrix4d finite = frameProjection(800, 600, 100, false);
    EXPECT_NEAR(finite.m[10], -100.1 / 99.9, 1e-12);
    EXPECT_NEAR(finite.m[14], -20.0 / 99.9, 1e-12);
}

// The matrices worked out here are the ones OpenGL gets: gluPerspective's,
// and the view that the camera loads for the same eye and axes.
TEST(FrameMatrices, MatchGluPerspectiveAndTheCamerasView)
{
    GlTestWindow gl(64, 64);
    ASSERT_GL_READY(gl);
    GLdouble m[16];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 800.0 / 600.0, 0.1, 100.0);
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    const Matrix4d projection = frameProjection(800, 600, 100, false);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection.m[i], m[i], 1e-6 * (1 + std::fabs(m[i]))) << "element " << i;

    Camera camera;
    camera.releaseMouse();
    camera.position = {3.5f, -1.25f, 7};
    camera.forward = {-0.6f, -0.48f, -0.64f};
    camera.up = {-0.32f, 0.876f, -0.36f};
    camera.right = {0.8f, 0, -0.6f};
    glMatrixMode(GL_MODELVIEW);
    camera.loadView();
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const Matrix4d view = viewMatrix(poseOf(camera));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view.m[i], m[i], 1e-5) << "element " << i;
}
