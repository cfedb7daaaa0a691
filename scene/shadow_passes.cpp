// Shadows counted in the stencil buffer.
//
// A depth-only pass lays down the nearest surface of every pixel. The shadow
// volumes of the shown casters (each silhouette edge extruded away from the
// light to points at infinity, w = 0) then go into the stencil buffer only,
// front faces and back faces in two culled passes with opposite counting,
// from the cleared value 128. The lit pass draws colour only where the count
// is back at 128. A pixel inside a volume gets no colour at all and keeps
// the clear colour: there is no ambient pass, so shadows are black.
//
// z-fail, the default, counts the volume faces behind the visible surface
// (back face +1, front face -1 where the depth test fails). It stays right
// when the eye stands inside a volume, because nothing between the eye and
// the surface is counted, but it needs closed volumes: the casters emit caps,
// their lit faces as the near cap and their unlit faces pushed to infinity as
// the far cap. A far clipping plane would cut the far cap and the extruded
// sides away and open the volume, so for z-fail the far plane goes to
// infinity: the perspective's limit for a growing far distance, -1 in place
// of -(f + n) / (f - n) and -2n in place of -2fn / (f - n). Points at w = 0
// then land on the far end of the depth range instead of beyond it, and the
// depth of ordinary points changes only by about n / f.
//
// z-pass, while Z is held, counts the faces in front of the surface (front
// +1, back -1 where the depth test passes) and needs no caps, but it goes
// wrong wherever the near plane cuts into a volume; it is there to compare.
//
// The time of the frame goes to the rasteriser and to sending geometry. The
// passes that write no colour therefore draw positions alone, untextured and
// unlit, with no colour buffer bound; the models go out an object (the depth
// pass: a model) per call and each volume in one call, from arrays made at
// load. A flush after the depth pass and after each caster's volume lets the
// rasteriser work on what has been sent while the rest is sent. None of it
// changes a pixel, a depth or a stencil value.
#include "scene/shadow_passes.h"

#include <GL/gl.h>

#include "camera/camera.h"
#include "mesh/mesh_model.h"
#include "scene/clip_space.h"
#include "scene/count_views.h"
#include "scene/scene.h"
#include "state/extensions.h"
#include "state/key_state.h"

namespace {

constexpr float NORMAL_LENGTH = 0.1f;
constexpr int KEY_VOLUMES = 'M';
constexpr int KEY_SILHOUETTES = 'O';
constexpr int KEY_SILHOUETTES_THROUGH = 'I';
constexpr int KEY_NORMALS = 'N';

// While it lives, no colour buffer is drawn to: with none, the rasteriser
// leaves out the colour stage of every fragment, which a colour mask alone
// does not.
class NoColourBuffer {
public:
    NoColourBuffer()
    {
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        glDrawBuffer(GL_NONE);
    }
    ~NoColourBuffer() { glDrawBuffer(static_cast<GLenum>(drawBuffer)); }
    NoColourBuffer(const NoColourBuffer&) = delete;
    NoColourBuffer& operator=(const NoColourBuffer&) = delete;

private:
    GLint drawBuffer = GL_BACK;
};

}  // namespace

void depthPass(Scene& scene, const ShownCasters& casters, const Vector3& light)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // Positions alone, untextured and unlit: nothing else reaches the depth.
    const NoColourBuffer noColour;
    scene.okolie->draw(DRAW_POSITIONS);
    for (MeshModel* caster : casters)
        caster->draw(DRAW_POSITIONS);
    scene.drawLightMarker(light, LIGHT_MARKER_SIZE, 1.0f, 1.0f, 1.0f);
    // The rasteriser lays down the depth while the volumes are sent.
    glFlush();
}

namespace {

// Every shown caster's volume, each piece by the method the view counts it
// by: the pieces counted by z-pass after `zPassOperations()`, the others
// after `zFailOperations()`.
template <typename ZPassOperations, typename ZFailOperations>
void countVolumes(const ShownCasters& casters, const Vector3& light, const VolumeView& view,
                  ZPassOperations zPassOperations, ZFailOperations zFailOperations)
{
    for (MeshModel* caster : casters) {
        zPassOperations();
        caster->drawCountedVolume(light, view, MeshModel::CountMethod::ZPass);
        if (!view.zPassOnly) {
            zFailOperations();
            caster->drawCountedVolume(light, view, MeshModel::CountMethod::ZFail);
        }
        // The rasteriser starts on this volume while the next is sent.
        glFlush();
    }
}

// One face orientation: `zPassOp` where the depth test passes for the pieces
// counted by z-pass, `zFailOp` where it fails for the others.
void countFaces(const ShownCasters& casters, const Vector3& light, const VolumeView& view, GLenum zPassOp,
                GLenum zFailOp)
{
    countVolumes(
        casters, light, view, [&] { glStencilOp(GL_KEEP, GL_KEEP, zPassOp); },
        [&] { glStencilOp(GL_KEEP, zFailOp, GL_KEEP); });
}

// Both face orientations at once, each with its own stencil operations:
// every piece is sent once instead of once per orientation.
void countBothFaces(const ShownCasters& casters, const Vector3& light, const VolumeView& view)
{
    const auto activeFace = glExtensions.glActiveStencilFaceEXT;
    auto operations = [&](GLenum fail, GLenum depthFail, GLenum depthPass, GLenum backDepthFail,
                          GLenum backDepthPass) {
        activeFace(GL_BACK);
        glStencilOp(fail, backDepthFail, backDepthPass);
        activeFace(GL_FRONT);
        glStencilOp(fail, depthFail, depthPass);
    };
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST_TWO_SIDE_EXT);
    activeFace(GL_BACK);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    activeFace(GL_FRONT);
    countVolumes(
        casters, light, view, [&] { operations(GL_KEEP, GL_KEEP, GL_INCR, GL_KEEP, GL_DECR); },
        [&] { operations(GL_KEEP, GL_DECR, GL_KEEP, GL_INCR, GL_KEEP); });
    // The front face's state is the one GL uses with the test one-sided.
    glDisable(GL_STENCIL_TEST_TWO_SIDE_EXT);
    glEnable(GL_CULL_FACE);
}

}  // namespace

void countShadowVolumes(const ShownCasters& casters, const Vector3& light, bool zPass)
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
    const VolumeView view = VolumeView::current(zPass);
    if (glExtensions.stencilTwoSide)
        countBothFaces(casters, light, view);
    else {
        // Front faces, then back faces.
        countFaces(casters, light, view, GL_INCR, GL_DECR);
        glCullFace(GL_FRONT);
        countFaces(casters, light, view, GL_DECR, GL_INCR);
    }

    // Pixels that show no surface lie in no shadow: back to the cleared
    // count, whatever the faces at infinity or behind the eye gave them.
    glCullFace(GL_BACK);
    setNoSurfaceStencil(STENCIL_LIT);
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

void drawCountedVolumes(const ShownCasters& casters, const Vector3& light, bool zPass)
{
    const VolumeView view = VolumeView::current(zPass);
    for (MeshModel* caster : casters) {
        caster->drawCountedVolume(light, view, MeshModel::CountMethod::ZPass);
        caster->drawCountedVolume(light, view, MeshModel::CountMethod::ZFail);
    }
}

void volumePass(Scene& scene, const ShownCasters& casters, const Vector3& light, bool zPass)
{
    countShadowVolumes(casters, light, zPass);

    glCullFace(GL_BACK);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_EQUAL);
    glColor3f(1.0f, 1.0f, 1.0f);
    // The marker casts no shadow: with GL_EQUAL it covers exactly the pixels
    // where it won the depth pass.
    scene.drawLightMarker(light, LIGHT_MARKER_SIZE, 1.0f, 1.0f, 1.0f);
}

void litPass(Scene& scene, const ShownCasters& casters)
{
    // Depth function GL_EQUAL, left by the volume pass: only the surfaces
    // that won the depth pass take colour.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, STENCIL_LIT, 0xFF);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // An untextured object's colour is its material's ambient and diffuse
    // colour; a textured one sends white, which is the fixed material.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    for (MeshModel* caster : casters)
        caster->draw(DRAW_SHADED);
    scene.okolie->draw(DRAW_SHADED);

    glDisable(GL_LIGHTING);
    // White while the material still follows the colour: the marker and the
    // next frame find the fixed white material again.
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_LEQUAL);
}

ShownCasters shownCasters(const Scene& scene)
{
    ShownCasters shown;
    const struct {
        bool shown;
        MeshModel* model;
    } casters[CASTER_COUNT] = {
        {scene.showFontana, scene.fontana}, {scene.showStlpy, scene.stlpy},     {scene.showStred, scene.stred},
        {scene.showVrch, scene.vrch},       {scene.showAnuloid, scene.anuloid}, {scene.showKocka, scene.kocka},
    };
    for (const auto& caster : casters) {
        if (caster.shown)
            shown.models[shown.count++] = caster.model;
    }
    return shown;
}

void infiniteProjection()
{
    GLfloat m[16];
    glMatrixMode(GL_PROJECTION);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    m[10] = -1.0f;   // third row, third column
    m[11] = -1.0f;   // fourth row, third column
    m[14] = -0.2f;   // third row, fourth column: -2 times the near plane
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
}

void loadFrameProjectionAndView(Scene& scene, bool zPass)
{
    scene.frameProjection();
    if (!zPass)
        infiniteProjection();
    scene.camera->loadView();
}

void drawShadowedScene(Scene& scene, const Vector3& light, bool zPass)
{
    const ShownCasters casters = shownCasters(scene);
    depthPass(scene, casters, light);
    volumePass(scene, casters, light, zPass);
    litPass(scene, casters);
}

void drawDebugViews(Scene& scene, const Vector3& light)
{
    const ShownCasters casters = shownCasters(scene);
    drawCountViews(scene, casters, light);
    if (KeyState[KEY_VOLUMES]) {
        // Back faces stay culled: only the volume faces turned toward the viewer show.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        for (MeshModel* caster : casters)
            caster->drawShadowVolume(light, false);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    if (KeyState[KEY_SILHOUETTES] || KeyState[KEY_SILHOUETTES_THROUGH]) {
        glColor3f(1.0f, 1.0f, 1.0f);
        if (KeyState[KEY_SILHOUETTES_THROUGH])
            glDisable(GL_DEPTH_TEST);
        for (MeshModel* caster : casters)
            caster->drawSilhouette();
        glEnable(GL_DEPTH_TEST);
    }
    if (KeyState[KEY_NORMALS]) {
        glColor3f(1.0f, 1.0f, 1.0f);
        for (MeshModel* caster : casters)
            caster->drawNormals(NORMAL_LENGTH);
    }
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
