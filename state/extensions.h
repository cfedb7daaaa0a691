// The OpenGL extensions and limits the program uses, found once a rendering
// context is current.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

struct GlExtensions {
    std::int32_t multitexture = 0;        // GL_ARB_multitexture
    std::int32_t textureCompression = 0;  // GL_ARB_texture_compression
    std::int32_t bgra = 0;                // GL_EXT_bgra: blue-first pixel formats
    std::int32_t separateSpecular = 0;    // GL_EXT_separate_specular_color
    std::int32_t edgeClamp = 0;           // GL_EXT_texture_edge_clamp or GL_SGIS_texture_edge_clamp
    std::int32_t generateMipmap = 0;      // GL_SGIS_generate_mipmap
    std::int32_t stencilTwoSide = 0;      // GL_EXT_stencil_two_side, and its entry point was delivered
    std::int32_t maxTextureSize = 0;      // GL_MAX_TEXTURE_SIZE
    std::int32_t entryPointMissing = 0;   // a multitexture entry point was not delivered

    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
    PFNGLMULTITEXCOORD1FARBPROC glMultiTexCoord1fARB = nullptr;
    PFNGLMULTITEXCOORD1FVARBPROC glMultiTexCoord1fvARB = nullptr;
    PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
    PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB = nullptr;
    PFNGLMULTITEXCOORD3FARBPROC glMultiTexCoord3fARB = nullptr;
    PFNGLMULTITEXCOORD3FVARBPROC glMultiTexCoord3fvARB = nullptr;
    PFNGLACTIVESTENCILFACEEXTPROC glActiveStencilFaceEXT = nullptr;
};

extern GlExtensions glExtensions;

// Fills glExtensions from the current context. False when the multitexture
// extension is listed but one of its entry points is missing.
bool queryExtensions();

// Whether `name` is a whole line of `list` (names separated by line feeds).
bool hasExtension(const char* list, const char* name);

// The address of an OpenGL entry point; a null address sets entryPointMissing.
void* getEntryPoint(const char* name);
