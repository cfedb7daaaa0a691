// The count, overdraw and method views: what the volume passes left in the
// stencil buffer, shown by reading that buffer with the stencil test itself.
//
// Every colour that tells a count comes from a window-sized quad drawn under
// a stencil test, so the views show the buffer, not a second computation of
// it. Quads
// are drawn with both matrices at identity (the quad is the clip square) and
// the depth test off, so they cover the window at any size.
//
// Count view (K). After the lit pass the stencil holds 128 plus each pixel's
// count. A pixel at 128 is lit and stays as the lit pass drew it. Every
// other pixel kept the clear colour; there the scene's surfaces are drawn
// again, unlit, under the stencil test NOTEQUAL 128 and the depth test
// EQUAL, so the surface shows, and its count's colour is blended over it by
// one quad per value: EQUAL 129 and EQUAL 130, and for the open ends LEQUAL
// 131 (131 <= stencil: +3 and more) and GREATER 128 (128 > stencil: below 0,
// which only z-pass reaches, where the near plane cuts into a volume). Each
// pixel passes exactly one of the four tests, so each is blended once.
//
// Overdraw view (Shift+K). The counts are of no use here: a pass of its own
// clears the stencil to 0 and draws the shown casters' volumes once more as
// the volume passes draw them, with culling and the depth test off and every
// fragment incrementing, so each pixel ends at the number of volume
// fragments that the front-face and the back-face pass gave it together,
// whatever their depth test said. The heat scale paints its levels in
// rising order with LEQUAL (level <= stencil), opaque, so that each pixel
// ends in the colour of the highest level it reaches. The mean and the
// maximum are read back from the stencil buffer for the legend.
//
// Method view (X). Both methods are counted again into the one stencil
// buffer, the frame's method first, so the view does not depend on what an
// earlier view left there: clear to 128 and count the frame's method under
// the frame's projection and depth. Its verdict goes into bit 7: ZERO where
// the stencil is not 128 (shadowed), then the low seven bits REPLACEd by 64
// everywhere, so a pixel the frame's method shadows holds 64 and a lit one
// 192. The depth pass is drawn again under the other method's projection
// (z-pass: the finite far plane; z-fail: the infinite one), since a frame of
// that method would have that depth, and the other method counts on top;
// the counting saturates only at 0 and 255, so a pixel ends at 64 or 192
// plus its count while at most 63 front faces lie behind it (z-fail counts
// them down first) or before it (z-pass counts them up first) and the count
// stays within 63 either way, which the scene's views keep to by far. The
// frame's depth is then drawn again, for the views that follow. Then EQUAL
// 64 marks the pixels that only the frame's method shadows; GREATER 192
// with mask 0x80 (bit 7 clear: shadowed by the frame's method) REPLACEs
// those by 192, and NOTEQUAL 192 marks what is left, the pixels that only
// the other method shadows.
#include "scene/count_views.h"

#include <GL/gl.h>

#include <vector>

#include "font/bitmap_font.h"
#include "mesh/mesh_model.h"
#include "platform/virtual_keys.h"
#include "scene/clip_space.h"
#include "scene/depth_pass.h"
#include "scene/frame_projection.h"
#include "scene/scene.h"
#include "scene/shown_casters.h"
#include "scene/volume_counting.h"
#include "scene/volume_plan.h"
#include "state/key_state.h"
#include "state/settings.h"

namespace {

constexpr GLint SHADOWED_MARK = 64;   // the frame's method shadows the pixel; the other counts from here
constexpr GLint LIT_MARK = 192;       // the frame's method lights the pixel
constexpr GLuint VERDICT_BIT = 0x80;
constexpr GLuint COUNT_BITS = 0x7F;

void windowQuad()
{
    drawClipSquare(0.0f);
}

// The state every quad of the views is drawn in: nothing but the stencil
// test between the quad and the colour buffer.
void quadState()
{
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glStencilMask(0xFF);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void setColour(const ViewColour& colour, float alpha = 1.0f)
{
    glColor4f(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, alpha);
}

// One quad in `colour` over the pixels that pass the stencil test.
void paintWhere(GLenum function, GLint reference, GLuint mask, const ViewColour& colour, float alpha = 1.0f)
{
    glStencilFunc(function, reference, mask);
    setColour(colour, alpha);
    windowQuad();
}

// A legend in the text space, over the picture as it now is.
template <typename Legend>
void drawLegend(Scene& scene, Legend legend)
{
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    scene.font->beginText();
    legend(*scene.font);
    scene.font->endText();
}

void countView(Scene& scene, const ShownCasters& casters)
{
    glStencilMask(0xFF);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, STENCIL_LIT, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    drawUnlitSurfaces(scene, casters);

    quadState();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    paintWhere(GL_GREATER, STENCIL_LIT, 0xFF, COUNT_BELOW_ZERO, COUNT_OVERLAY_ALPHA);
    paintWhere(GL_EQUAL, STENCIL_LIT + 1, 0xFF, COUNT_ONE, COUNT_OVERLAY_ALPHA);
    paintWhere(GL_EQUAL, STENCIL_LIT + 2, 0xFF, COUNT_TWO, COUNT_OVERLAY_ALPHA);
    paintWhere(GL_LEQUAL, STENCIL_LIT + 3, 0xFF, COUNT_THREE_OR_MORE, COUNT_OVERLAY_ALPHA);

    drawLegend(scene, [](BitmapFont& font) { drawCountLegend(font, settings.english, LEGEND_ROW); });
}

void overdrawView(Scene& scene, const VolumePlan& plan)
{
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    countVolumeFragments(plan);

    double sum = 0.0;
    int maximum = 0;
    const int width = scene.viewWidth;
    const int height = scene.viewHeight;
    if (width > 0 && height > 0) {
        std::vector<GLubyte> counts(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, counts.data());
        glPopClientAttrib();
        for (GLubyte count : counts) {
            sum += count;
            if (count > maximum)
                maximum = count;
        }
        sum /= static_cast<double>(counts.size());
    }

    quadState();
    for (const HeatLevel& level : HEAT_SCALE)
        paintWhere(GL_LEQUAL, level.from, 0xFF, level.colour);

    drawLegend(scene, [&](BitmapFont& font) { drawOverdrawLegend(font, settings.english, LEGEND_ROW, sum, maximum); });
}

void methodView(Scene& scene, const ShownCasters& casters, const VolumePlan& plan, bool zPass, int legendRow)
{
    // The frame's method, counted again from 128 as the volume pass counted it.
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(STENCIL_LIT);
    glClear(GL_STENCIL_BUFFER_BIT);
    countShadowVolumes(plan);
    setNoSurfaceStencil(STENCIL_LIT);

    // Its verdict into bit 7, the low bits to 64 for the other method.
    quadState();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_NOTEQUAL, STENCIL_LIT, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    windowQuad();
    glStencilFunc(GL_ALWAYS, SHADOWED_MARK, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(COUNT_BITS);
    windowQuad();
    glStencilMask(0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_STENCIL_TEST);

    // The other method on its own depth and projection, then the frame's depth again.
    for (bool method : {!zPass, zPass}) {
        loadFrameProjectionAndView(scene, method);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        depthPass(scene, casters, plan.light);
        if (method != zPass) {
            countShadowVolumes(planVolumes(casters, plan.light, VolumeView::current(method)));
            // No surface, no shadow by either method: lit, as the frame's count left it.
            setNoSurfaceStencil(LIT_MARK);
        }
        glDisable(GL_STENCIL_TEST);
    }

    const ViewColour& frameOnly = zPass ? SHADOW_BY_Z_PASS_ONLY : SHADOW_BY_Z_FAIL_ONLY;
    const ViewColour& otherOnly = zPass ? SHADOW_BY_Z_FAIL_ONLY : SHADOW_BY_Z_PASS_ONLY;
    quadState();
    paintWhere(GL_EQUAL, SHADOWED_MARK, 0xFF, frameOnly);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_GREATER, LIT_MARK, VERDICT_BIT);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    windowQuad();
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    paintWhere(GL_NOTEQUAL, LIT_MARK, 0xFF, otherOnly);

    drawLegend(scene, [&](BitmapFont& font) { drawMethodLegend(font, settings.english, legendRow); });
}

}  // namespace

// Viridis, sampled evenly: dark to bright, and apart for the colour-blind.
const HeatLevel HEAT_SCALE[HEAT_LEVELS] = {
    {1, {68, 1, 84}},      {2, {72, 37, 118}},    {3, {64, 68, 135}},    {4, {52, 96, 141}},
    {6, {41, 120, 142}},   {8, {32, 144, 140}},   {12, {34, 167, 132}},  {16, {68, 190, 112}},
    {24, {121, 209, 81}},  {32, {189, 222, 38}},  {48, {230, 228, 25}},  {64, {253, 231, 37}},
};

ViewColour countColour(int count)
{
    if (count < 0)
        return COUNT_BELOW_ZERO;
    if (count == 0)
        return ViewColour{0, 0, 0};
    if (count == 1)
        return COUNT_ONE;
    if (count == 2)
        return COUNT_TWO;
    return COUNT_THREE_OR_MORE;
}

void drawUnlitSurfaces(Scene& scene, const ShownCasters& casters)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_EQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (MeshModel* caster : casters)
        caster->draw(DRAW_SHADED);
    scene.okolie->draw(DRAW_SHADED);
    glDisable(GL_TEXTURE_2D);
}

void countVolumeFragments(const VolumePlan& plan)
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilMask(0xFF);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_INCR, GL_INCR, GL_INCR);
    drawPlannedVolumes(plan);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void drawCountViews(Scene& scene, const ShownCasters& casters, const VolumePlan& plan, bool zPass)
{
    const bool counts = KeyState[KEY_COUNT_VIEW] != 0;
    const bool methods = KeyState[KEY_METHOD_VIEW] != 0;
    if (!counts && !methods)
        return;
    const bool overdraw = counts && KeyState[VK_SHIFT] != 0;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (counts && !overdraw)
        countView(scene, casters);
    if (overdraw)
        overdrawView(scene, plan);
    if (methods)
        methodView(scene, casters, plan, zPass, counts ? LEGEND_ROW - 1 : LEGEND_ROW);
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
}
