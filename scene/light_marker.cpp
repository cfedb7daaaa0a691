// The light's marker: six cones pointing out along the axes from the light
// position, lit from the viewer's direction so that it reads as a solid
// shape from anywhere. It draws no shadow volume, so it never darkens
// anything, and it leaves the scene's lighting as it found it.
#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/scene.h"

namespace {

constexpr GLint CONE_SLICES = 20;
constexpr GLint CONE_STACKS = 1;

// One cone along the current +z axis: its base 0.05 s out, its tip 0.5 s.
void cone(GLUquadric* quadric, float size)
{
    glTranslatef(0.0f, 0.0f, 0.05f * size);
    gluCylinder(quadric, 0.1 * size, 0.0, 0.45 * size, CONE_SLICES, CONE_STACKS);
    glTranslatef(0.0f, 0.0f, -0.05f * size);
}

}  // namespace

void Scene::drawLightMarker(const Vector3& position, float size, float red, float green, float blue)
{
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glEnable(GL_LIGHT0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);

    // Filled, smooth outward normals, no texture coordinates: GLU's defaults.
    GLUquadric* quadric = gluNewQuadric();

    const GLfloat ambient[] = {0.2f * red, 0.2f * green, 0.2f * blue, 0.0f};
    const GLfloat diffuse[] = {0.8f * red, 0.8f * green, 0.8f * blue, 0.0f};
    const GLfloat fromViewer[] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, fromViewer);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    if (quadric) {
        cone(quadric, size);                // +z
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        cone(quadric, size);                // +x
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        cone(quadric, size);                // -z
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        cone(quadric, size);                // -x
        glRotatef(-270.0f, 0.0f, 1.0f, 0.0f);
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        cone(quadric, size);                // +y
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        cone(quadric, size);                // -y
    }
    glPopMatrix();

    if (quadric)
        gluDeleteQuadric(quadric);
    // Also gives the scene back its light position, ambient and diffuse.
    glPopAttrib();
}
