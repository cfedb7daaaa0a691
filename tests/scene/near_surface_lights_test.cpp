// Lights a hair from the casters' surfaces, chosen at random from a fixed
// seed: the frame against the reference drawing (frame_comparison.h), pixel
// for pixel, with every volume counted whole by z-fail in the reference.
//
// Each light is a point on a random face of a random caster (all six
// shown), moved along the face's normal: just outside it, touching it, or
// just inside the caster. A light there shadows most of what lies beyond the
// caster, up to the scene's walls and floor, or everything outside it, so
// the boxes of the pixels each piece of a volume can change are tested
// where they must hold most. Each light is seen from eyes round the
// courtyard. A pose may have a few slivers (frame_comparison.h), each within
// a pixel of an edge in the reference: of a shadow, or of a caster's outline
// (see MOST_SLIVERS).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <string>
#include <vector>

#include "mesh/mesh_model.h"
#include "tests/scene/frame_comparison.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int LIGHTS = 24;  // the sanitizers' build is many times slower
constexpr int EYES = 2;
#else
constexpr int LIGHTS = 200;
constexpr int EYES = 3;
#endif
// A pose may have this many slivers at most, of its 480,000 pixels. Where the
// frame counts a closed piece by z-pass, it draws no caps, and the whole
// volume's near cap then no longer decides a pixel by the rounding of its
// depth against the surface in front of it: at the casters' outlines and
// creases, where a face the light sees lies hidden just behind a face that
// the eye sees. So the frame's count there may differ from the reference's
// by one, more often the right way than not (by the ray cast's count, which
// such edges leave uncertain). With the light a hair from a caster its
// shadow covers most of the picture: two thirds of the poses have 3 such
// pixels or fewer, and the most in one pose is 12.
constexpr int MOST_SLIVERS = 16;
constexpr std::uint64_t SEED = 0x5eed2027u;

// splitmix64: the same numbers from the same seed on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double between(double low, double high) { return low + (high - low) * uniform(); }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t state;
};

enum class Side { Outside, Touching, Inside };

struct NearLight {
    Point3 light;
    Side side;
    std::string where;  // caster, object and face
};

Point3 point(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

// A light by a random face of a random caster.
NearLight nearLight(Random& random, const MeshModel* const (&casters)[6], const char* const (&names)[6])
{
    for (;;) {
        const std::size_t c = random.below(6);
        const MeshModel& model = *casters[c];
        const std::size_t o = random.below(model.objects.size());
        const MeshObject& object = model.objects[o];
        if (object.faceCount == 0)
            continue;
        const std::uint32_t f = static_cast<std::uint32_t>(random.below(object.faceCount));
        const std::uint16_t* corner = object.faces[f].index;
        const Point3 a = point(object.vertices[corner[0]]), b = point(object.vertices[corner[1]]),
                     d = point(object.vertices[corner[2]]);
        const Point3 normal = cross(b - a, d - a);
        const double area = length(normal);
        if (!(area > 1e-8))
            continue;
        double u = random.uniform(), v = random.uniform();
        if (u + v > 1.0) {
            u = 1.0 - u;
            v = 1.0 - v;
        }
        const Point3 on = a + u * (b - a) + v * (d - a);
        const Side side = static_cast<Side>(random.below(3));
        const double offset = side == Side::Outside  ? random.between(0.001, 0.05)
                              : side == Side::Inside ? -random.between(0.001, 0.01)
                                                     : 0.0;
        const char* sides[] = {"outside", "touching", "inside"};
        return {on + (offset / area) * normal, side,
                std::string(sides[static_cast<int>(side)]) + " " + names[c] + " " + object.name + " face " +
                    std::to_string(f)};
    }
}

class NearSurfaceLights : public FrameEquality {};

}  // namespace

TEST_F(NearSurfaceLights, EveryPoseDrawsTheReferenceWithAFewSliversAtShadowEdges)
{
    buildScene();
    if (HasFatalFailure())
        return;
    const MeshModel* const casters[6] = {scene->fontana, scene->stlpy, scene->stred,
                                         scene->vrch,    scene->anuloid, scene->kocka};
    const char* const names[6] = {"fontana", "stlpy", "stred", "vrch", "anuloid", "kocka"};
    const SliverRule rule{[](const SliverAt& at, const FrameBytes& reference) {
                              return nearAReferenceEdge(reference, at.x, at.y);
                          },
                          MOST_SLIVERS};
    Random random(SEED);
    int poses = 0, slivers = 0, failed = 0;
    for (int l = 0; l < LIGHTS; ++l) {
        const NearLight near = nearLight(random, casters, names);
        const double turn = random.between(0.0, 2.0 * M_PI / EYES);
        for (int e = 0; e < EYES; ++e) {
            const double angle = turn + 2.0 * M_PI * e / EYES;
            const std::string name = "light " + std::to_string(l) + " " + near.where + ", eye " + std::to_string(e);
            ScenePose pose{name.c_str(),
                           PoseStart::Placed,
                           {9.0 * std::cos(angle), random.between(0.5, 5.0), 9.0 * std::sin(angle)},
                           {0.5 * near.light.x, -1.5, 0.5 * near.light.z},
                           near.light,
                           SIX,
                           "",
                           false,
                           0};
            SCOPED_TRACE(name);
            place(pose);
            int found = 0;
            const std::string wrong = compareFrames(pose, 1, true, rule, &found);
            EXPECT_EQ(wrong, "") << std::setprecision(17) << "the light at " << near.light.x << " " << near.light.y << " " << near.light.z
                                 << ", the eye at " << pose.eye.x << " " << pose.eye.y << " " << pose.eye.z;
            ++poses;
            slivers += found;
            failed += !wrong.empty();
        }
    }
    std::printf("%d poses, %d slivers, %d poses different\n", poses, slivers, failed);
}
