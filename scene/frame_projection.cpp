#include "scene/frame_projection.h"

#include <GL/gl.h>

#include "camera/camera.h"
#include "scene/scene.h"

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
