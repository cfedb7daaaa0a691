// Drawing straight in clip coordinates: a quad from (-1, -1) to (1, 1)
// covers the viewport at any size.
#pragma once

#include <GL/gl.h>

// Both matrices at identity while it lives; the modelview is current after.
class ClipSpace {
public:
    ClipSpace()
    {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
    }
    ~ClipSpace()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    ClipSpace(const ClipSpace&) = delete;
    ClipSpace& operator=(const ClipSpace&) = delete;
};

// The clip square at depth `z` (-1 the near end of the depth range, 1 the
// far end): a quad over the whole viewport.
inline void drawClipSquare(float z)
{
    const ClipSpace clip;
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, z);
    glVertex3f(1.0f, -1.0f, z);
    glVertex3f(1.0f, 1.0f, z);
    glVertex3f(-1.0f, 1.0f, z);
    glEnd();
}
