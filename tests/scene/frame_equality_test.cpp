// The program's frame against the reference drawing (frame_comparison.h) at
// every pose of the table marked for it. The poses run in order in one
// scene, the light and the shown casters changing from one to the next, so
// a caster whose volume is kept from an earlier light, or one left out,
// shows. Each pose draws the program's frame twice and compares the second,
// so that state the frame leaves behind for its next frame shows too.
//
// A pose may differ from the reference only at the slivers listed for it
// below, each with its place and both counts; every other difference fails.
// The ray cast's count at each is printed beside it: most lie on a shadow's
// edge, where the ray cast agrees with the frame; the others on a caster's
// own surface where it meets another piece's, where the point the pixel
// shows is too close to both for the ray cast to say.
#include <gtest/gtest.h>

#include <cstring>

#include "state/extensions.h"
#include "tests/scene/frame_comparison.h"

namespace {

constexpr unsigned TEXTURED = 0b101011;  // stred and anuloid have untextured objects

// The slivers of the listed poses, as {x, y, frame's count, reference's
// count}, in the drawing of every caster the pose shows, in the drawing of
// its textured casters alone, or in both.
enum class Drawing { All, Textured, Both };

struct ListedSliver {
    const char* pose;
    Drawing drawing;
    SliverAt at;
};

const ListedSliver LISTED_SLIVERS[] = {
    {"ResetView", Drawing::All, {172, 178, 130, 129, 0}},
    {"ResetView", Drawing::Textured, {172, 178, 128, 127, 0}},
    {"LightBetweenColumnsAndFountain", Drawing::Both, {267, 372, 128, 127, 0}},
    {"AllSixCasters", Drawing::All, {561, 107, 128, 127, 0}},
    {"VolumesHeld", Drawing::All, {561, 107, 129, 128, 0}},
    {"SilhouettesHeld", Drawing::All, {561, 107, 129, 128, 0}},
    {"SilhouettesThroughHeld", Drawing::All, {782, 303, 129, 128, 0}},
    {"NormalsHeld", Drawing::Both, {320, 286, 130, 129, 0}},
    {"NormalsHeld", Drawing::Both, {479, 286, 131, 130, 0}},
    {"LightTurning", Drawing::All, {561, 107, 129, 128, 0}},
    {"LightTurningOn", Drawing::All, {561, 107, 129, 128, 0}},
    {"ShadowsPastTheWalls", Drawing::Both, {464, 323, 128, 127, 0}},
    // With the light a hair from a caster: on the pergola, where the slats
    // lie on one another and on the beams and faces of two pieces meet in
    // one plane (two seen from one eye in two poses), and at the foot of a
    // capital.
    {"LightJustAboveACapital", Drawing::Both, {252, 463, 135, 134, 0}},
    {"LightJustAboveACapital", Drawing::Both, {45, 494, 133, 132, 0}},
    {"LightBesideAShaft", Drawing::Both, {252, 463, 130, 129, 0}},
    {"LightBesideAShaft", Drawing::Both, {45, 494, 131, 130, 0}},
    {"LightBesideTheBall", Drawing::Both, {225, 355, 128, 127, 0}},
    {"LightJustOverTheBeams", Drawing::Both, {377, 368, 129, 128, 0}},
    {"LightJustAboveACapitalFromBeside", Drawing::Both, {28, 478, 131, 130, 0}},
    {"LightBetweenTwoSlats", Drawing::Both, {322, 306, 129, 128, 0}},
};

SliverRule listedFor(const char* pose, bool textured)
{
    const Drawing drawing = textured ? Drawing::Textured : Drawing::All;
    return {[pose, drawing](const SliverAt& at, const FrameBytes&) {
                for (const ListedSliver& listed : LISTED_SLIVERS)
                    if (std::strcmp(listed.pose, pose) == 0 &&
                        (listed.drawing == drawing || listed.drawing == Drawing::Both) && listed.at.x == at.x &&
                        listed.at.y == at.y && listed.at.frame == at.frame && listed.at.reference == at.reference)
                        return true;
                return false;
            },
            static_cast<int>(sizeof LISTED_SLIVERS / sizeof LISTED_SLIVERS[0])};
}

class ListedPoses : public FrameEquality {
protected:
    void compareEveryPose(bool texturedOnly)
    {
        for (ScenePose pose : posesFor(FOR_EQUALITY)) {
            SCOPED_TRACE(pose.name);
            if (texturedOnly)
                pose.casters &= TEXTURED;
            place(pose);
            const std::string wrong = compareFrames(pose, 2, !texturedOnly, listedFor(pose.name, texturedOnly));
            EXPECT_EQ(wrong, "");
            std::printf("%-32s %s\n", pose.name, wrong.empty() ? "equal" : "DIFFERENT");
        }
    }
};

}  // namespace

TEST_F(ListedPoses, EveryPoseDrawsTheReferencesColourDepthAndStencil)
{
    buildScene();
    if (!HasFatalFailure())
        compareEveryPose(false);
}

// Textured objects send white, the colour of the fixed material, so with
// only textured casters shown (the fountain, the columns, the pergola and the
// cube, and the textured surroundings) the colour material changes no pixel:
// the frame equals the reference drawn as the lit pass first drew, without it.
TEST_F(ListedPoses, TexturedCastersDrawAsBeforeTheColourMaterial)
{
    buildScene();
    if (!HasFatalFailure())
        compareEveryPose(true);
}

// Without GL_EXT_stencil_two_side the volumes go out once per face
// orientation, in two culled passes, and must count the same.
TEST_F(ListedPoses, TwoCulledPassesCountAsBothFacesAtOnce)
{
    buildScene();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(glExtensions.stencilTwoSide) << "Mesa offers GL_EXT_stencil_two_side";
    glExtensions.stencilTwoSide = 0;
    compareEveryPose(false);
    glExtensions.stencilTwoSide = 1;
}
