/*
 * Creates a WebGL context with fixed settings and, when a stencil buffer was asked for, measures
 * what the browser really gave before handing the context out. A context that falls short is
 * destroyed here, so the caller gets either a usable handle, which it then owns, or 0.
 */
#include "platform/web_gl_context.h"

#include <emscripten/html5.h>
#include <GLES2/gl2.h>

#include <cstdio>

namespace {

constexpr int STENCIL_BITS_NEEDED = 8;

}  // namespace

std::intptr_t createWebGLContext(const char* canvasSelector, WebGLVersion version, bool depth, bool stencil)
{
    EmscriptenWebGLContextAttributes attributes;
    // Fills in every attribute first, so those not set below keep Emscripten's defaults.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = depth ? EM_TRUE : EM_FALSE;
    attributes.stencil = stencil ? EM_TRUE : EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;  // a software renderer is welcome
    attributes.enableExtensionsByDefault = EM_TRUE;
    // The enumerators equal the WebGL major versions, so the cast is enough.
    attributes.majorVersion = static_cast<int>(version);
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector, &attributes);
    // Valid handles are positive; failures come back as zero or a negative result code.
    if (context <= 0) {
        std::fprintf(stderr, "penumbrix: no WebGL %d context: the browser gives none (%d)\n",
                     static_cast<int>(version), static_cast<int>(context));
        std::fflush(stderr);
        return 0;
    }
    if (stencil) {
        // The browser may give fewer bits than asked, or none; it says how many.
        const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE previous = emscripten_webgl_get_current_context();
        // glGetIntegerv asks the current context, so the new one has to be current during the
        // query.
        emscripten_webgl_make_context_current(context);
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        // Put back before the check, so both outcomes leave the same context current.
        emscripten_webgl_make_context_current(previous);
        if (bits < STENCIL_BITS_NEEDED) {
            std::fprintf(stderr, "penumbrix: the WebGL context has %d stencil bits, where the shadows need %d\n",
                         static_cast<int>(bits), STENCIL_BITS_NEEDED);
            std::fflush(stderr);
            emscripten_webgl_destroy_context(context);
            return 0;
        }
    }
    return static_cast<std::intptr_t>(context);
}
