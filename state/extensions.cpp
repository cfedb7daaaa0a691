/*
 * Records in the shared glExtensions what the current OpenGL context offers: listed extensions,
 * the texture size limit and entry point addresses. queryExtensions puts the driver's list one
 * name to a line, tests it with hasExtension, then fetches addresses through the platform layer. A
 * null multitexture address travels back through the record, where getEntryPoint raises a flag
 * that decides queryExtensions' result. A context must be current before the query.
 */
#include "state/extensions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform.h"

GlExtensions glExtensions;

bool hasExtension(const char* list, const char* name)
{
    if (!list || !name)
        return false;
    std::size_t nameLength = std::strlen(name);
    const char* end = list + std::strlen(list);
    for (const char* line = list; line < end;) {
        const char* lineEnd = std::find(line, end, '\n');
        // Comparing lengths first keeps a prefix from matching: GL_EXT_bgra (11 characters) is not
        // found in a longer name that starts with it.
        if (static_cast<std::size_t>(lineEnd - line) == nameLength && std::memcmp(line, name, nameLength) == 0)
            return true;
        // After the last name lineEnd equals end, so this steps past it and ends the loop.
        line = lineEnd + 1;
    }
    return false;
}

void* getEntryPoint(const char* name)
{
    void* address = platform().getProcAddress(name);
    if (!address)
        glExtensions.entryPointMissing = 1;
    return address;
}

namespace {

template <typename Function>
void fetch(Function& target, const char* name)
{
    target = reinterpret_cast<Function>(getEntryPoint(name));
}

}  // namespace

bool queryExtensions()
{
    const char* listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null on failure, which std::string must not be built from; an empty list
    // sets no flags.
    std::string list = listed ? listed : "";
    std::replace(list.begin(), list.end(), ' ', '\n');

    // Flags are only ever set, so a second query gives the same record.
    GlExtensions& e = glExtensions;
    if (hasExtension(list.c_str(), "GL_ARB_multitexture"))
        e.multitexture = 1;
    if (hasExtension(list.c_str(), "GL_ARB_texture_compression"))
        e.textureCompression = 1;
    if (hasExtension(list.c_str(), "GL_EXT_bgra"))
        e.bgra = 1;
    if (hasExtension(list.c_str(), "GL_EXT_separate_specular_color"))
        e.separateSpecular = 1;
    if (hasExtension(list.c_str(), "GL_EXT_texture_edge_clamp") ||
        hasExtension(list.c_str(), "GL_SGIS_texture_edge_clamp"))
        e.edgeClamp = 1;
    if (hasExtension(list.c_str(), "GL_SGIS_generate_mipmap"))
        e.generateMipmap = 1;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &e.maxTextureSize);

    // getEntryPoint only raises this flag, so without the reset one failed query would make every
    // later one fail.
    e.entryPointMissing = 0;
    if (e.multitexture) {
        fetch(e.glActiveTextureARB, "glActiveTextureARB");
        fetch(e.glClientActiveTextureARB, "glClientActiveTextureARB");
        fetch(e.glMultiTexCoord1fARB, "glMultiTexCoord1fARB");
        fetch(e.glMultiTexCoord1fvARB, "glMultiTexCoord1fvARB");
        fetch(e.glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
        fetch(e.glMultiTexCoord2fvARB, "glMultiTexCoord2fvARB");
        fetch(e.glMultiTexCoord3fARB, "glMultiTexCoord3fARB");
        fetch(e.glMultiTexCoord3fvARB, "glMultiTexCoord3fvARB");
    }
    // Wanted, not needed: without it (or its entry point) the volumes are
    // counted in two culled passes instead, and nothing fails. So this flag
    // alone follows the entry point of the latest query.
    e.glActiveStencilFaceEXT = nullptr;
    // Bypasses getEntryPoint, so a null address here leaves entryPointMissing alone.
    if (hasExtension(list.c_str(), "GL_EXT_stencil_two_side"))
        e.glActiveStencilFaceEXT =
            reinterpret_cast<PFNGLACTIVESTENCILFACEEXTPROC>(platform().getProcAddress("glActiveStencilFaceEXT"));
    e.stencilTwoSide = e.glActiveStencilFaceEXT != nullptr;
    return !e.entryPointMissing;
}
