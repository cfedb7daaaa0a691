#include "tests/scene/scene_poses.h"

#include <gtest/gtest.h>

#include <cstring>

#include "scene/scene.h"

namespace {

constexpr unsigned ALL = FOR_EQUALITY | FOR_ORACLE | FOR_VIEWS;
constexpr unsigned BOTH = FOR_EQUALITY | FOR_ORACLE;
constexpr unsigned TORUS_AND_CUBE = 0b110000;
constexpr unsigned NO_PERGOLA = 0b000111;

}  // namespace

void PrintTo(const ScenePose& pose, std::ostream* out)
{
    *out << pose.name;
}

const std::vector<ScenePose>& scenePoses()
{
    static const std::vector<ScenePose> poses = {
        {"StartView", PoseStart::Start, {}, {}, {-1.1, 3, -4.9}, FOUR, "", false, ALL},
        {"ResetView", PoseStart::Reset, {}, {}, {1.5, 3, -4.79}, FOUR, "", false, ALL},
        // Behind the column at (-1.26, y, -3.05) seen from the start light, a
        // little above its middle, looking along its shadow across the courtyard.
        {"EyeInAColumnsShadow", PoseStart::Placed, {-1.304, -0.5, -2.586}, {-1.0, -1.6, 3.0}, {-1.1, 3, -4.9}, FOUR, "",
         true, ALL},
        // The light low between the columns and the fountain's basin, under the
        // pergola; the eye near the wall, seeing the columns' shadows fan out.
        {"LightBetweenColumnsAndFountain", PoseStart::Placed, {9.5, 1.2, 2.0}, {0, -1.5, -0.5}, {2.7, -0.5, 0}, FOUR, "",
         false, ALL},
        {"AllSixCasters", PoseStart::Start, {}, {}, {4.1, 3, -2.9}, SIX, "", false, ALL},
        {"AllSixCastersZPass", PoseStart::Start, {}, {}, {4.0, 3, -3.0}, SIX, "Z", false, FOR_EQUALITY},
        {"EyeInAColumnsShadowZPass", PoseStart::Placed, {-1.304, -0.5, -2.586}, {-1.0, -1.6, 3.0}, {-1.1, 3, -4.9}, SIX,
         "Z", true, FOR_EQUALITY},
        // The tori and the cube alone, seen from beside them, the light above.
        {"TorusAndCubeOnly", PoseStart::Placed, {9.0, 1.5, 8.5}, {5.0, -1.2, 3.5}, {3.0, 3.0, 1.0}, TORUS_AND_CUBE, "",
         false, FOR_EQUALITY},
        {"NoCaster", PoseStart::Start, {}, {}, {-1.1, 3, -4.9}, 0, "", false, FOR_EQUALITY},
        {"VolumesHeld", PoseStart::Start, {}, {}, {-1.0, 3, -4.8}, SIX, "M", false, FOR_EQUALITY},
        {"SilhouettesHeld", PoseStart::Start, {}, {}, {-0.9, 3, -4.7}, SIX, "O", false, FOR_EQUALITY},
        {"SilhouettesThroughHeld", PoseStart::Reset, {}, {}, {-0.8, 3, -4.6}, SIX, "I", false, FOR_EQUALITY},
        {"NormalsHeld", PoseStart::Placed, {4.0, 0.5, 4.0}, {0.0, -1.0, 0.0}, {-0.7, 3, -4.5}, SIX, "N", false,
         FOR_EQUALITY},
        {"EveryViewHeldZPass", PoseStart::Start, {}, {}, {-0.6, 3, -4.4}, SIX, "ZMOIN", false, FOR_EQUALITY},
        {"VolumesFromInside", PoseStart::Placed, {-1.304, -0.5, -2.586}, {-1.0, -1.6, 3.0}, {-1.1, 3, -4.9}, SIX, "M",
         true, FOR_EQUALITY},
        // The light low among the casters, the eye above them.
        {"LightAmongTheCasters", PoseStart::Placed, {0.5, 6.0, 9.0}, {0.0, -1.5, 0.0}, {1.2, -1.0, 1.3}, SIX, "", false,
         FOR_EQUALITY},
        {"LightTurning", PoseStart::Start, {}, {}, {-1.1, 3, -4.9}, SIX, "", false, FOR_EQUALITY, true},
        {"LightTurningOn", PoseStart::Start, {}, {}, {-1.1, 3, -4.9}, SIX, "", false, FOR_EQUALITY, true},
        // Shown again after the light moved while they were hidden.
        {"FourAgain", PoseStart::Start, {}, {}, {3.0, 3.0, 4.0}, FOUR, "", false, FOR_EQUALITY},
        {"LightAtTheEye", PoseStart::Placed, {5.0, 1.0, 5.0}, {0.0, -1.0, 0.0}, {}, SIX, "U", false, FOR_EQUALITY},
        // A column's shaft 0.13 in front of the eye, which stands between it and
        // the light: the near plane cuts the shaft's round sides.
        {"ColumnAtTheNearPlane", PoseStart::Placed, {-1.263, -1.0, -3.468}, {-1.263, -1.0, 0.0}, {-1.1, 3, -4.9}, SIX,
         "", true, BOTH},
        {"ColumnAtTheNearPlaneZPass", PoseStart::Placed, {-1.263, -1.0, -3.468}, {-1.263, -1.0, 0.0}, {-1.1, 3, -4.9},
         SIX, "Z", true, FOR_EQUALITY},
        // High over the courtyard, looking out over the wall and past the end of
        // the ground, the light low among the casters: their shadows run out
        // past the walls, and the pergola's rises round the eye.
        {"AboveTheWallsLookingOut", PoseStart::Placed, {3, 6, 2}, {20, -2, 3}, {0.6, -1.3, 1.9}, SIX, "", true, BOTH},
        // The light low beside the columns: their shadows run flat over the
        // courtyard and on past the walls, seen from the far side.
        {"ShadowsPastTheWalls", PoseStart::Placed, {-18, 3, -6}, {10, -1.5, 2}, {4.5, -1.2, 0.5}, SIX, "", false, BOTH},
        {"ShadowsPastTheWallsZPass", PoseStart::Placed, {-18, 3, -6}, {10, -1.5, 2}, {4.5, -1.2, 0.5}, SIX, "Z", false,
         FOR_EQUALITY},

        // The light a hair from a caster: its shadow spreads over most of what
        // lies beyond it, to the scene's far walls and floor. 0.02 above the
        // outer edge of the first column's abacus, beside the ring beam on it,
        // seen from the courtyard's far side and from beside the column.
        {"LightJustAboveACapital", PoseStart::Placed, {-6, 1, -6}, {0, -1.5, 0}, {3.363, 0.42, 1.393}, FOUR, "", true,
         FOR_EQUALITY},
        {"LightJustAboveACapitalFromBeside", PoseStart::Placed, {0, 1.2, 9}, {3.363, -1.5, 1.393}, {3.363, 0.42, 1.393},
         FOUR, "", false, BOTH},
        // The pergola hidden: 0.01 and 0.1 over the middle of the abacus.
        {"LightOnACapitalsTop", PoseStart::Placed, {9.5, 1.2, 2.0}, {0, -1.5, -0.5}, {3.049, 0.41, 1.263}, NO_PERGOLA, "",
         false, BOTH, false, true},
        {"LightOverACapitalFromAbove", PoseStart::Placed, {0.5, 6, 9}, {0, -1.5, 0}, {3.049, 0.5, 1.263}, NO_PERGOLA, "",
         false, BOTH},
        // 0.05 and 0.01 from the first column's shaft, on its side toward the
        // fountain, and inside it.
        {"LightBesideAShaft", PoseStart::Placed, {-6, 1, -6}, {0, -1.5, 0}, {2.818, -0.85, 1.167}, FOUR, "", false, BOTH},
        {"LightJustBesideAShaft", PoseStart::Placed, {0.5, 6, 9}, {0, -1.5, 0}, {2.855, -0.85, 1.183}, FOUR, "", true,
         BOTH},
        {"LightInsideAShaft", PoseStart::Placed, {9.5, 1.2, 2.0}, {0, -1.5, -0.5}, {3.0488, -0.85, 1.2629}, FOUR, "", true,
         BOTH, false, true},
        // 0.03 from the centre's ball, between it and its rings.
        {"LightBesideTheBall", PoseStart::Placed, {0.5, 6, 9}, {0, -1.5, 0}, {0.235, 0.64, 0.235}, FOUR, "", false, BOTH},
        // 0.02 over the top of the first radial beam, between the slats.
        {"LightJustOverTheBeams", PoseStart::Placed, {-6, 4, 8}, {2, -2, 0}, {2.587, 0.70, 1.072}, FOUR, "", true, BOTH,
         false, true},
        // Between two slats of the upper layer, 0.035 from one of them.
        {"LightBetweenTwoSlats", PoseStart::Placed, {-9, 6, 0}, {1.88, -1.5, 2.9}, {1.88, 0.815, 2.9}, FOUR, "", true,
         BOTH},
        // The eye inside the fountain's volume, below the bowl, looking away from
        // a light low on the axis: the pose of the method view's picture.
        {"EyeInTheFountainsShadow", PoseStart::Placed, {0, -1, -3.5}, {0, -1.2, -10}, {0, 0, 10}, FOUR, "", true,
         FOR_VIEWS},
    };
    return poses;
}

std::vector<ScenePose> posesFor(unsigned use)
{
    std::vector<ScenePose> poses;
    for (const ScenePose& pose : scenePoses())
        if (pose.uses & use)
            poses.push_back(pose);
    return poses;
}

const ScenePose& scenePose(const char* name)
{
    for (const ScenePose& pose : scenePoses())
        if (std::strcmp(pose.name, name) == 0)
            return pose;
    ADD_FAILURE() << "no pose named " << name;
    return scenePoses().front();
}

void showCasters(Scene& scene, unsigned casters)
{
    bool* flags[] = {&scene.showFontana, &scene.showStlpy,   &scene.showStred,
                     &scene.showVrch,    &scene.showAnuloid, &scene.showKocka};
    for (int i = 0; i < 6; ++i)
        *flags[i] = (casters >> i) & 1u;
}
