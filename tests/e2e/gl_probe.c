/* Preloaded into the program by the end-to-end tests. At the program's first
 * frame (the first glClear that clears the stencil; the splash page clears
 * only colour and depth) it asks OpenGL what the context has (stencil and depth bits, the
 * viewport) and writes the answers to the file named by PENUMBRIX_GL_PROBE,
 * so that a test can check the context the program really got. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

void glClear(GLbitfield mask)
{
    static void (*real)(GLbitfield) = 0;
    static int reported = 0;
    if (!real)
        real = (void (*)(GLbitfield))dlsym(RTLD_NEXT, "glClear");
    const char* path = getenv("PENUMBRIX_GL_PROBE");
    if (!reported && path && (mask & GL_STENCIL_BUFFER_BIT)) {
        reported = 1;
        GLint stencil = 0, depth = 0, viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_STENCIL_BITS, &stencil);
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        glGetIntegerv(GL_VIEWPORT, viewport);
        FILE* out = fopen(path, "w");
        if (out) {
            fprintf(out, "stencil %d depth %d viewport %d %d\n", stencil, depth, viewport[2], viewport[3]);
            fclose(out);
        }
    }
    real(mask);
}
