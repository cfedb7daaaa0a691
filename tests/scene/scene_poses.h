// The named poses of the shipped scene that the shadow tests draw: the frame
// equality test, the shadow oracle and the views of the stencil counts each
// take the poses marked for them from this one table.
//
// The shipped scene: the floor lies at y = -2, eight columns stand on a ring
// of radius 3.3 round the fountain (the first at (3.049, 1.263) in x and z)
// up to the top of their abacus at y = 0.4, under the pergola's ring beam
// (radii 3.0 to 3.6, up to y = 0.68), its radial beams (tops at 0.68) and
// two layers of slats 0.09 thick, 0.6 apart, the lower running along x, the
// upper along z (tops at 0.77 and 0.86); the centre's ball, of radius 0.3,
// is centred 0.64 over the fountain's axis; the light circles at height 3
// with a radius of 5.02.
#pragma once

#include <ostream>
#include <vector>

#include "tests/scene/ray_caster.h"

class Scene;

enum class PoseStart { Start, Reset, Placed };

// Which tests draw a pose.
constexpr unsigned FOR_EQUALITY = 1;  // the frame against the reference drawing
constexpr unsigned FOR_ORACLE = 2;    // the frame against the ray cast
constexpr unsigned FOR_VIEWS = 4;     // the count, overdraw and method views

// Casters shown, as a bit per caster: fontana, stlpy, stred, vrch, anuloid, kocka.
constexpr unsigned FOUR = 0b001111;  // the start: all but anuloid and kocka
constexpr unsigned SIX = 0b111111;

struct ScenePose {
    const char* name;
    PoseStart view;
    Point3 eye;     // Placed only
    Point3 target;  // Placed only
    Point3 light;
    unsigned casters;
    const char* keys;   // held while it is drawn (the equality test)
    bool eyeInShadow;   // the eye stands inside a volume
    unsigned uses;
    bool turning = false;  // the light turns in the program's frame
    // The light a hair from a caster, whose shadow takes nearly all that is
    // shown: few of the oracle's pixels are lit.
    bool fewLit = false;
};

void PrintTo(const ScenePose& pose, std::ostream* out);

// The whole table.
const std::vector<ScenePose>& scenePoses();
// The poses marked for `use`, in the table's order.
std::vector<ScenePose> posesFor(unsigned use);
// The pose of that name (the test fails without one).
const ScenePose& scenePose(const char* name);

// Shows the casters of `casters` and hides the others.
void showCasters(Scene& scene, unsigned casters);
