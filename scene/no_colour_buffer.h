// While it lives, no colour buffer is drawn to: with none, the rasteriser
// leaves out the colour stage of every fragment, which a colour mask alone
// does not. For the passes that write only depth or stencil.
#pragma once

#include <GL/gl.h>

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
