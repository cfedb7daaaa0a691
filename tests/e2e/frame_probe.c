/* Preloaded into the program by the end-to-end tests and the soak. It wraps
 * the buffer swap: before each one it takes every pending OpenGL error, then
 * counts the frame, and keeps one line in the file named by
 * PENUMBRIX_FRAME_PROBE:
 *
 *     frames F errors E first-error-frame N first-error-code C heap-in-use-kib H
 *
 * rewritten in place after every swap (fixed width, so a reader never sees a
 * stale tail). A test waits on the frame count to know that the program has
 * drawn frames since it sent a key, instead of guessing a time; the soak
 * reads the error count and H, the memory the C library's allocator has
 * handed out and not had back (in every arena, mmapped blocks included),
 * which unlike resident memory does not count freed memory that the
 * allocator keeps for reuse. The swap that shows the splash page counts too. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

static unsigned long frames;
static unsigned long errors;
static unsigned long firstErrorFrame;
static unsigned firstErrorCode;
static int probeFile = -2;

static void report(void)
{
    if (probeFile == -2) {
        const char* path = getenv("PENUMBRIX_FRAME_PROBE");
        probeFile = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    }
    if (probeFile < 0)
        return;
    const struct mallinfo2 heap = mallinfo2();
    char line[160];
    int length = snprintf(line, sizeof line,
                          "frames %12lu errors %12lu first-error-frame %12lu first-error-code 0x%04x heap-in-use-kib %12zu\n",
                          frames, errors, firstErrorFrame, firstErrorCode, (heap.uordblks + heap.hblkhd) / 1024);
    if (length > 0 && pwrite(probeFile, line, (size_t)length, 0) < 0)
        probeFile = -1;
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static void (*real)(SDL_Window*) = 0;
    if (!real)
        real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    /* A context that has lost its error state reports at most a few codes;
     * the bound keeps a broken driver from holding the swap forever. */
    for (int i = 0; i < 64; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        if (errors == 0) {
            firstErrorFrame = frames + 1;
            firstErrorCode = error;
        }
        ++errors;
    }
    real(window);
    ++frames;
    report();
}
