/* Preloaded into the sanitizer builds' tests. The OpenGL driver is opened and
 * closed again by the libraries when the display closes; LeakSanitizer then
 * sees the driver's own leftovers without a module name and cannot tell them
 * from ours. Keeping those libraries loaded lets the suppressions name them. */
#define _GNU_SOURCE
#include <dlfcn.h>

__attribute__((constructor)) static void keepGraphicsLoaded(void)
{
    static const char* const libraries[] = {
        "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0",
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
    };
    for (unsigned i = 0; i < sizeof libraries / sizeof libraries[0]; ++i)
        dlopen(libraries[i], RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
