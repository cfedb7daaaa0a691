// Making the texture object: wrap and filter parameters, the pixel and
// internal formats for the image's channels, and mipmaps for the filter modes
// that sample them. Rows are tightly packed, so the unpack alignment is 1
// while OpenGL reads them (images 1 or 2 pixels wide have rows that are not
// a multiple of 4 bytes); the caller's alignment is put back afterwards.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include "image/image_converters.h"
#include "image/texture.h"
#include "state/extensions.h"

namespace {

struct Formats {
    GLenum pixel;
    GLint internal;
};

Formats formatsFor(const ImageData& image, bool compress)
{
    const bool compressed = compress && glExtensions.textureCompression;
    const bool blueFirst = image.bgr && glExtensions.bgra;
    switch (image.channels) {
    case 1:
        return {GL_ALPHA, compressed ? GL_COMPRESSED_ALPHA_ARB : GL_ALPHA8};
    case 4:
        return {GLenum(blueFirst ? GL_BGRA_EXT : GL_RGBA), compressed ? GL_COMPRESSED_RGBA_ARB : GL_RGBA8};
    default:
        return {GLenum(blueFirst ? GL_BGR_EXT : GL_RGB), compressed ? GL_COMPRESSED_RGB_ARB : GL_RGB8};
    }
}

}  // namespace

bool Texture::upload(bool repeat, int filterMode, bool compress)
{
    if (!image.pixels)
        return false;
    if (glName != 0)
        glDeleteTextures(1, &glName);
    glGenTextures(1, &glName);
    glBindTexture(GL_TEXTURE_2D, glName);

    GLint wrap = GL_REPEAT;
    if (!repeat)
        wrap = glExtensions.edgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    static const GLint magnify[4] = {GL_NEAREST, GL_LINEAR, GL_LINEAR, GL_LINEAR};
    static const GLint minify[4] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    const int mode = filterMode < 0 ? 0 : filterMode > 3 ? 3 : filterMode;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify[mode]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify[mode]);

    if (image.bgr && !glExtensions.bgra)
        swapRedBlue(image);
    const Formats formats = formatsFor(image, compress);

    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mode < 2) {
        glTexImage2D(GL_TEXTURE_2D, 0, formats.internal, image.width, image.height, 0, formats.pixel,
                     GL_UNSIGNED_BYTE, image.pixels);
    } else if (glExtensions.generateMipmap) {
        glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, formats.internal, image.width, image.height, 0, formats.pixel,
                     GL_UNSIGNED_BYTE, image.pixels);
    } else {
        gluBuild2DMipmaps(GL_TEXTURE_2D, formats.internal, image.width, image.height, formats.pixel,
                          GL_UNSIGNED_BYTE, image.pixels);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return true;
}
