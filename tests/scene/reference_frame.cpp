/*
 * Draws one complete shadowed frame in immediate-mode OpenGL from the scene's meshes and light.
 * After a state reset and a clear it lays down depth, counts shadow volumes in the stencil buffer,
 * shades the surfaces whose count ends at the starting value, then adds debug lines and text. The
 * passes hand results on through GL state and buffers, not arguments, so their order is fixed:
 * shading needs the depth, the stencil counts and the GL_EQUAL test that the volume pass leaves.
 * Silhouettes and light-facing flags are read as they stand, so they must already belong to the
 * current light.
 */
#include "tests/scene/reference_frame.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "camera/camera.h"
#include "font/bitmap_font.h"
#include "image/texture.h"
#include "mesh/mesh_model.h"
#include "scene/frame_state.h"
#include "scene/scene.h"
#include "scene/scene_text.h"
#include "state/extensions.h"
#include "state/key_state.h"
#include "state/settings.h"

namespace {

// The stencil value of a pixel in no shadow volume, and the value the buffer is cleared to; the
// two must agree. Starting halfway up an 8-bit stencil leaves room both ways: GL_DECR clamps at 0,
// so a count starting there would lose the decrements that the depth-fail method makes first.
constexpr GLint STENCIL_LIT = 128;
constexpr float MARKER_SIZE = 0.5f;
constexpr float NORMAL_LENGTH = 0.1f;

// The shown casters in their fixed order.
struct Casters {
    // Borrowed pointers, filled from the front; the size must cover the table in shown(), which
    // has six rows. Slots from count on stay null and lie outside begin() to end().
    MeshModel* models[6] = {};
    int count = 0;
    MeshModel* const* begin() const { return models; }
    MeshModel* const* end() const { return models + count; }
};

// Filters by the show flags but keeps the table's order. A model whose flag is set must exist,
// since the passes dereference the pointer without a test.
Casters shown(const Scene& scene)
{
    Casters casters;
    const struct {
        bool shown;
        MeshModel* model;
    } all[] = {
        {scene.showFontana, scene.fontana}, {scene.showStlpy, scene.stlpy},     {scene.showStred, scene.stred},
        {scene.showVrch, scene.vrch},       {scene.showAnuloid, scene.anuloid}, {scene.showKocka, scene.kocka},
    };
    for (const auto& caster : all)
        if (caster.shown)
            casters.models[casters.count++] = caster.model;
    return casters;
}

// Serves both the depth pass and the lit pass. The lit pass tests with GL_EQUAL, so both must send
// the same vertices under the same matrices; a change that moves vertices in one pass alone would
// make surfaces drop out.
void draw(const MeshModel& model)
{
    for (const MeshObject& object : model.objects) {
        const std::int32_t material = object.materialIndex;
        // An index that is negative or past the material list counts as no material; the object is
        // then drawn untextured and white.
        const bool knownMaterial = material >= 0 && static_cast<std::size_t>(material) < model.materials.size();
        const bool textured = object.textured && knownMaterial && model.textures;
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            glColor3ub(255, 255, 255);
            glBindTexture(GL_TEXTURE_2D, model.textures[material].glName);
        } else {
            glDisable(GL_TEXTURE_2D);
            glColor3ub(255, 255, 255);
        }
        // Null for a textured object, so the white set above lets the texture through unchanged
        // when it modulates the colour.
        const std::uint8_t* color = !textured && knownMaterial ? model.materials[material].color : nullptr;
        const Vector3* vertices = object.vertices;
        const Vector3* normals = object.normals;
        const TexCoord* texCoords = textured ? object.texCoords : nullptr;

        glBegin(GL_TRIANGLES);
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            for (int k = 0; k < 3; ++k) {
                std::uint16_t e = object.faces[f].index[k];
                if (normals)
                    glNormal3f(normals[e].x, normals[e].y, normals[e].z);
                // A corner past the end of the texture coordinates sends none and so reuses the
                // current one, from the corner before it; color is null in that case.
                if (texCoords && e < object.texCoordCount)
                    glTexCoord2f(texCoords[e].u, texCoords[e].v);
                else if (color)
                    glColor3ub(color[0], color[1], color[2]);
                glVertex3f(vertices[e].x, vertices[e].y, vertices[e].z);
            }
        }
        glEnd();
    }
}

// Draws a line from each vertex along its normal; a unit normal gives a line `length` long.
// Objects without normals add nothing.
void drawNormals(const MeshModel& model, float length)
{
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_TEXTURE_2D);
    glColor3ub(255, 255, 0);
    glDisable(GL_LIGHTING);
    for (const MeshObject& object : model.objects) {
        glBegin(GL_LINES);
        if (object.normals) {
            for (std::uint32_t v = 0; v < object.vertexCount; ++v) {
                const Vector3& p = object.vertices[v];
                const Vector3& n = object.normals[v];
                glVertex3f(p.x, p.y, p.z);
                glVertex3f(p.x + length * n.x, p.y + length * n.y, p.z + length * n.z);
            }
        }
        glEnd();
    }
    // The current colour is not among the attributes pushed above, so the pop would leave it
    // yellow.
    glColor3ub(255, 255, 255);
    glPopAttrib();
}

// With w = 0 the vertex is a direction, the one from the light through v, and the view's
// translation does not move it. For a light at (0, 10, 0) and v = (1, 2, 0) it is (1, -8, 0, 0).
void vertexAtInfinity(const Vector3& v, const Vector3& light)
{
    glVertex4f(v.x - light.x, v.y - light.y, v.z - light.z, 0.0f);
}

void vertex(const Vector3& v)
{
    glVertex3f(v.x, v.y, v.z);
}

// Sends the sides, one strip per silhouette edge stretched to infinity, and on request the caps
// that close the volume. The winding matters: volumePass tells entering from leaving by face
// culling alone, so swapping `to` and `from` would turn a side round and reverse its count.
void drawShadowVolume(const MeshModel& model, const Vector3& light, bool drawCaps)
{
    if (!model.castsShadow)
        return;
    for (const MeshObject& object : model.objects) {
        const Vector3* vertices = object.vertices;
        for (const SilhouetteEdge& edge : object.silhouette) {
            const Vector3& to = vertices[edge.to];
            const Vector3& from = vertices[edge.from];
            glBegin(GL_TRIANGLE_STRIP);
            vertexAtInfinity(to, light);
            vertex(to);
            vertexAtInfinity(from, light);
            vertex(from);
            glEnd();
        }
        // An object without shadowFaces still gets its sides, but no caps.
        if (!drawCaps || !object.shadowFaces)
            continue;
        glBegin(GL_TRIANGLES);
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            const std::uint16_t* corner = object.faces[f].index;
            // Faces turned to the light form the near cap where they stand; the others, pushed to
            // infinity, form the far cap. Both keep their own winding, which already faces out of
            // the volume.
            if (object.shadowFaces[f].facesLight) {
                for (int k = 0; k < 3; ++k)
                    vertex(vertices[corner[k]]);
            } else {
                for (int k = 0; k < 3; ++k)
                    vertexAtInfinity(vertices[corner[k]], light);
            }
        }
        glEnd();
    }
}

// Finds the outline afresh from the face flags instead of using the stored silhouette that
// drawShadowVolume uses.
void drawSilhouette(const MeshModel& model)
{
    if (!model.castsShadow)
        return;
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    // Line smoothing works by scaling the alpha by coverage, so it shows only with blending on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_LINES);
    for (const MeshObject& object : model.objects) {
        const ShadowFace* shadow = object.shadowFaces;
        if (!shadow)
            continue;
        for (std::uint32_t f = 0; f < object.faceCount; ++f) {
            if (!shadow[f].facesLight)
                continue;
            const std::uint16_t* corner = object.faces[f].index;
            for (int k = 0; k < 3; ++k) {
                std::int32_t n = shadow[f].neighbor[k];
                // A negative neighbour means an open edge, which counts as outline. Since only lit
                // faces are walked, an edge between a lit and an unlit face is drawn once, from
                // its lit side.
                if (n >= 0 && shadow[n].facesLight)
                    continue;
                const Vector3& to = object.vertices[corner[k]];
                // Edge k runs from corner k to the next one, with corner 2 wrapping round to
                // corner 0.
                const Vector3& from = object.vertices[corner[k == 2 ? 0 : k + 1]];
                glVertex3f(from.x, from.y, from.z);
                glVertex3f(to.x, to.y, to.z);
            }
        }
    }
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
}

// Draws a cone along the current +z axis, its base 0.05 and its tip 0.5 sizes from the origin: for
// size 0.5, from 0.025 to 0.25. The second translation undoes the first, so the caller's next
// rotation still turns about the marker's centre.
void cone(GLUquadric* quadric, float size)
{
    glTranslatef(0.0f, 0.0f, 0.05f * size);
    gluCylinder(quadric, 0.1 * size, 0.0, 0.45 * size, 20, 1);
    glTranslatef(0.0f, 0.0f, -0.05f * size);
}

// Draws six cones pointing out along the axes. It borrows light 0 for its own shading; the
// attribute push and pop give the scene's light and light model back, without which the lit pass
// would shade from the wrong light.
void drawLightMarker(const Vector3& position, float size, float red, float green, float blue)
{
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glEnable(GL_LIGHT0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    GLUquadric* quadric = gluNewQuadric();
    const GLfloat ambient[] = {0.2f * red, 0.2f * green, 0.2f * blue, 0.0f};
    const GLfloat diffuse[] = {0.8f * red, 0.8f * green, 0.8f * blue, 0.0f};
    const GLfloat fromViewer[] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glPushMatrix();
    // GL transforms a light position by the modelview matrix in force at the call, so the identity
    // fixes this light to the viewer, shining along the view direction.
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, fromViewer);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    // gluNewQuadric returns null when memory runs out; the marker is then missing, but matrices
    // and attributes are still restored.
    if (quadric) {
        cone(quadric, size);
        // The quarter turns about y aim the cones at +z, +x, -z and -x in turn; -270 degrees
        // undoes them, and the turns about x then give +y and -y.
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        cone(quadric, size);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        cone(quadric, size);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        cone(quadric, size);
        glRotatef(-270.0f, 0.0f, 1.0f, 0.0f);
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        cone(quadric, size);
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        cone(quadric, size);
    }
    glPopMatrix();
    if (quadric)
        gluDeleteQuadric(quadric);
    glPopAttrib();
}

// Moves the far plane of the current projection to infinity, keeping its x and y scales. At
// distance d the normalised depth becomes 1 - 0.2 / d: -1 at the near distance 0.1, 0.98 at 10. A
// point with w = 0 ahead of the eye lands on exactly 1 and is not clipped, as the far caps need.
void infiniteProjection()
{
    GLfloat m[16];
    glMatrixMode(GL_PROJECTION);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    m[10] = -1.0f;
    m[11] = -1.0f;
    m[14] = -0.2f;
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
}

// Fills the depth buffer with the nearest surfaces, light marker included, and writes no colour.
// The later passes compare against these depths.
void depthPass(Scene& scene, const Casters& casters, const Vector3& light)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    draw(*scene.okolie);
    for (MeshModel* caster : casters)
        draw(*caster);
    drawLightMarker(light, MARKER_SIZE, 1.0f, 1.0f, 1.0f);
}

// Leaves 128 plus the number of volumes holding the visible surface. Depth-pass counts faces in
// front of it: front +1, back -1. Depth-fail counts faces behind it: front -1, back +1. A volume
// wholly behind the surface thus goes 128, 127, 128, while one holding it has just its back face
// behind and ends at 129.
void volumePass(const Casters& casters, const Vector3& light, bool zPass)
{
    // A lit face's own near cap has the same depth as the face, so it fails GL_LESS and counts -1
    // in depth-fail, cancelling the +1 from the far side of its volume.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilMask(0xFF);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    // Depth-fail needs closed volumes, because a missing cap would leave a face behind the surface
    // uncounted.
    const bool caps = !zPass;
    if (zPass)
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    else
        glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
    for (MeshModel* caster : casters)
        drawShadowVolume(*caster, light, caps);
    glCullFace(GL_FRONT);
    if (zPass)
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    else
        glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
    for (MeshModel* caster : casters)
        drawShadowVolume(*caster, light, caps);
    glCullFace(GL_BACK);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Left set for litPass, which has no depth function of its own. It also limits the marker
    // below to the pixels it won in the depth pass, and with the stencil test off no shadow
    // darkens it.
    glDepthFunc(GL_EQUAL);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawLightMarker(light, MARKER_SIZE, 1.0f, 1.0f, 1.0f);
}

// Shades the pixels where the stencil is back at 128. No ambient pass precedes it, so shadowed
// surfaces keep the black of the clear.
void litPass(Scene& scene, const Casters& casters, bool colourMaterial)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, STENCIL_LIT, 0xFF);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    if (colourMaterial) {
        // The tracked face and parameters are chosen before the enable, since enabling copies the
        // current colour into whatever is tracked at that moment.
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    }
    for (MeshModel* caster : casters)
        draw(*caster);
    draw(*scene.okolie);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    if (colourMaterial)
        glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    // Ends the GL_EQUAL test, under which lines and text drawn later would hardly show.
    glDepthFunc(GL_LEQUAL);
}

void debugViews(const Casters& casters, const Vector3& light)
{
    if (KeyState['M']) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        for (MeshModel* caster : casters)
            drawShadowVolume(*caster, light, false);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    if (KeyState['O'] || KeyState['I']) {
        glColor3f(1.0f, 1.0f, 1.0f);
        if (KeyState['I'])
            glDisable(GL_DEPTH_TEST);
        for (MeshModel* caster : casters)
            drawSilhouette(*caster);
        glEnable(GL_DEPTH_TEST);
    }
    if (KeyState['N']) {
        glColor3f(1.0f, 1.0f, 1.0f);
        for (MeshModel* caster : casters)
            drawNormals(*caster, NORMAL_LENGTH);
    }
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Every piece of GL state the drawing below relies on, as a scene that has
// just been made leaves it (GL's initial values and the scene's fixed
// state): the reference is drawn right after the program's frame, in the
// same context, and must not take over what that frame left behind.
void resetState(const Scene& scene)
{
    // Where fragments go and what they may write.
    glDrawBuffer(GL_BACK);
    // glClear obeys the write masks, so they must be open before the frame is cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // A window of zero height gets a viewport one pixel high.
    glViewport(0, 0, scene.viewWidth, scene.viewHeight == 0 ? 1 : scene.viewHeight);
    glDepthRange(0.0, 1.0);
    glRenderMode(GL_RENDER);

    const GLenum off[] = {
        GL_CULL_FACE,      GL_STENCIL_TEST,   GL_LIGHTING,      GL_COLOR_MATERIAL, GL_BLEND,
        GL_LINE_SMOOTH,    GL_POINT_SMOOTH,   GL_POLYGON_SMOOTH, GL_ALPHA_TEST,     GL_SCISSOR_TEST,
        GL_FOG,            GL_NORMALIZE,      GL_RESCALE_NORMAL, GL_COLOR_LOGIC_OP, GL_POLYGON_OFFSET_FILL,
        GL_POLYGON_OFFSET_LINE, GL_POLYGON_STIPPLE, GL_LINE_STIPPLE, GL_TEXTURE_1D, GL_TEXTURE_3D,
        GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q,
        GL_CLIP_PLANE0,    GL_CLIP_PLANE1,    GL_CLIP_PLANE2,   GL_CLIP_PLANE3,    GL_CLIP_PLANE4,
        GL_CLIP_PLANE5,    GL_LIGHT1,         GL_LIGHT2,        GL_LIGHT3,         GL_LIGHT4,
        GL_LIGHT5,         GL_LIGHT6,         GL_LIGHT7,
    };
    for (GLenum capability : off)
        glDisable(capability);
    for (GLenum capability : {GL_DEPTH_TEST, GL_TEXTURE_2D, GL_LIGHT0, GL_DITHER})
        glEnable(capability);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_INDEX_ARRAY,
                         GL_EDGE_FLAG_ARRAY})
        glDisableClientState(array);

    // Rasterising and the per-fragment tests.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glLineWidth(1.0f);
    glPointSize(1.0f);
    glDepthFunc(GL_LEQUAL);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glBlendFunc(GL_ONE, GL_ZERO);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(128);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);

    // The texture matrix; the frame loads the projection and the modelview.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    // The current attributes.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord4f(0.0f, 0.0f, 0.0f, 1.0f);

    // Material, lights and the light model.
    const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat specular[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat fromViewer[] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat down[] = {0.0f, 0.0f, -1.0f};
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // Colour tracking is already off here; while it is on, the current colour would override the
    // ambient and diffuse values it tracks.
    glMaterialfv(GL_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_BACK, GL_SPECULAR, black);
    glMaterialf(GL_BACK, GL_SHININESS, 0.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    // Where separate specular is available, highlights are added after texturing, so a dark
    // texture does not dim them.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                  glExtensions.separateSpecular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    // The identity makes the position and spot direction below eye-space values;
    // drawReferenceFrame later replaces the position with the real one.
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, fromViewer);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, down);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0.0f);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);

    // Texturing: the first unit, nothing bound, the texture modulating the colour.
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace

void drawReferenceFrame(Scene& scene, bool colourMaterial)
{
    resetState(scene);
    glClearStencil(128);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scene.camera->loadView();
    // Sent while the camera's view is loaded, so GL turns the world position into eye space; w = 1
    // makes it a point light.
    const GLfloat position[] = {lightPosition.x, lightPosition.y, lightPosition.z, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);

    const bool zPass = KeyState['Z'] != 0;
    scene.frameProjection();
    // The far caps lie at infinity and a finite far plane would clip them: for near 0.1 and far
    // 100 their depth would be 100.1 / 99.9, just above 1. The matrix is read back and edited, so
    // this must follow frameProjection.
    if (!zPass)
        infiniteProjection();
    scene.camera->loadView();

    const Casters casters = shown(scene);
    const Vector3 light = lightPosition;
    depthPass(scene, casters, light);
    volumePass(casters, light, zPass);
    litPass(scene, casters, colourMaterial);
    debugViews(casters, light);

    glEnable(GL_TEXTURE_2D);
    scene.font->beginText();
    drawStatusLine(*scene.font, scene.rateText, q3Mouse, cameraMode);
    if (KeyState['H'])
        drawHelpPanel(*scene.font, settings.english);
    scene.font->endText();
}
