// The stencil counting of the shadow volumes.
//
// z-fail, the default, counts the volume faces behind the visible surface
// (back face +1, front face -1 where the depth test fails). It stays right
// when the eye stands inside a volume, because nothing between the eye and
// the surface is counted, but it needs closed volumes: the lit faces as the
// near cap and the unlit faces pushed to infinity as the far cap, under a
// projection without a far plane (frame_projection.h), which would cut them
// away. z-pass counts the faces in front of the surface (front +1, back -1
// where the depth test passes) and needs no caps, but it goes wrong wherever
// the near plane cuts into a volume. The frame counts by z-pass while Z is
// held, and the plan (volume_plan.h) also gives it the closed pieces whose
// shadow cannot reach the near plane, where both methods count alike.
//
// Each face orientation goes to the stencil with its own operations: both
// at once with GL_EXT_stencil_two_side, every piece sent once; without it,
// in two passes, front faces and back faces culled in turn. The triangles
// of one pass may go in any order: each adds or takes one, saturating alike
// at 0 and 255, which no count of the scene comes near. A flush after each
// caster's volume lets the rasteriser work on it while the next is sent.
#include "scene/volume_counting.h"

#include "mesh/mesh_model.h"
#include "scene/clip_space.h"
#include "scene/no_colour_buffer.h"
#include "scene/volume_plan.h"
#include "state/extensions.h"

namespace {

// Every planned piece under its scissor box: each caster's z-pass pieces
// after `zPassOperations()`, then its z-fail pieces after
// `zFailOperations()`.
template <typename ZPassOperations, typename ZFailOperations>
void walk(const VolumePlan& plan, ZPassOperations zPassOperations, ZFailOperations zFailOperations)
{
    glEnable(GL_SCISSOR_TEST);
    for (const PlannedCaster& caster : plan) {
        const MeshModel::PieceDrawer drawer(*caster.model);
        const PlannedPiece* planned = plan.pieces.data() + caster.first;
        auto draw = [&](std::size_t count, bool caps) {
            for (std::size_t i = 0; i < count; ++i, ++planned) {
                const PixelBox& box = planned->box;
                glScissor(box.x, box.y, box.width, box.height);
                drawer.draw(planned->piece, caps);
            }
        };
        if (caster.zPassCount) {
            zPassOperations();
            draw(caster.zPassCount, false);
        }
        if (caster.zFailCount) {
            zFailOperations();
            draw(caster.zFailCount, true);
        }
        // The rasteriser starts on this volume while the next is sent.
        glFlush();
    }
    if (plan.scissored)
        glScissor(plan.drawn.x, plan.drawn.y, plan.drawn.width, plan.drawn.height);
    else
        glDisable(GL_SCISSOR_TEST);
}

// One face orientation: `zPassOp` where the depth test passes for the pieces
// counted by z-pass, `zFailOp` where it fails for the others.
void countFaces(const VolumePlan& plan, GLenum zPassOp, GLenum zFailOp)
{
    walk(
        plan, [&] { glStencilOp(GL_KEEP, GL_KEEP, zPassOp); }, [&] { glStencilOp(GL_KEEP, zFailOp, GL_KEEP); });
}

// Both face orientations at once, each with its own stencil operations.
void countBothFaces(const VolumePlan& plan)
{
    const auto activeFace = glExtensions.glActiveStencilFaceEXT;
    auto operations = [&](GLenum depthFail, GLenum depthPass, GLenum backDepthFail, GLenum backDepthPass) {
        activeFace(GL_BACK);
        glStencilOp(GL_KEEP, backDepthFail, backDepthPass);
        activeFace(GL_FRONT);
        glStencilOp(GL_KEEP, depthFail, depthPass);
    };
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST_TWO_SIDE_EXT);
    activeFace(GL_BACK);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    activeFace(GL_FRONT);
    walk(
        plan, [&] { operations(GL_KEEP, GL_INCR, GL_KEEP, GL_DECR); },
        [&] { operations(GL_DECR, GL_KEEP, GL_INCR, GL_KEEP); });
    // The front face's state is the one GL uses with the test one-sided.
    glDisable(GL_STENCIL_TEST_TWO_SIDE_EXT);
    glEnable(GL_CULL_FACE);
}

}  // namespace

void countShadowVolumes(const VolumePlan& plan)
{
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilMask(0xFF);
    glEnable(GL_STENCIL_TEST);
    // Nothing is shaded that would only be thrown away.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    const NoColourBuffer noColour;

    glDepthFunc(GL_LESS);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    if (glExtensions.stencilTwoSide)
        countBothFaces(plan);
    else {
        // Front faces, then back faces.
        countFaces(plan, GL_INCR, GL_DECR);
        glCullFace(GL_FRONT);
        countFaces(plan, GL_DECR, GL_INCR);
        glCullFace(GL_BACK);
    }
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void drawPlannedVolumes(const VolumePlan& plan)
{
    walk(plan, [] {}, [] {});
}

void setNoSurfaceStencil(GLint value)
{
    glDepthFunc(GL_EQUAL);
    glStencilFunc(GL_ALWAYS, value, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // Over the whole window at the far end of the depth range.
    drawClipSquare(1.0f);
    glDepthFunc(GL_LESS);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}
