/*
 * Sets OpenGL state in the current context and reads single pixels back as three ints.
 */
#include "tests/mesh/plain_view.h"

#include <GL/gl.h>

void plainView(int size)
{
    glViewport(0, 0, size, size);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Points with z from -2 to 2 stay unclipped, on both sides of the origin.
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

Rgb rgbAt(const GlTestWindow& gl, int x, int y)
{
    auto p = gl.pixel(x, y);
    return {p[0], p[1], p[2]};
}
