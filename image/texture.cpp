/*
 * Turns an image file into an OpenGL texture in a fixed order: read, fit to the driver's size
 * limit, upload, release the pixels. The steps hand the picture on through `image`, and a failed
 * read or fit ends the load with a message box and sceneFailed set.
 */
#include "image/texture.h"

#include <cstring>
#include <new>

#include "image/image_converters.h"
#include "image/image_readers.h"
#include "platform/platform.h"
#include "state/extensions.h"
#include "state/window_handles.h"
#include "state/scene_failed.h"

void reportTextureNotFound(const char* name)
{
    platform().messageBox(window, name, TEXTURE_NOT_FOUND_CAPTION, MB_OK);
    sceneFailed = true;
}

Texture::Texture() = default;

Texture::~Texture()
{
    // OpenGL ignores the name 0, so a texture that was never uploaded needs no check.
    glDeleteTextures(1, &glName);
    delete[] fileName;
    delete[] image.pixels;
}

bool Texture::load(const char* name, bool repeat, int filterMode, bool compress)
{
    const char* source = name ? name : fileName;
    if (!source)
        return false;
    if (!readImageFile(source) || !image.pixels) {
        reportTextureNotFound(source);
        return false;
    }
    // A picture too large to stretch or halve is refused like an unreadable one.
    if (!fitToLimits()) {
        reportTextureNotFound(source);
        return false;
    }
    upload(repeat, filterMode, compress);
    if (name) {
        // Copied before the old copy goes, as `name` may be that copy.
        const std::size_t length = std::strlen(name);
        char* copy = new (std::nothrow) char[length + 1];
        if (copy) {
            std::memcpy(copy, name, length + 1);
            delete[] fileName;
            fileName = copy;
        }
    }
    // glTexImage2D and gluBuild2DMipmaps have copied the pixels by now.
    delete[] image.pixels;
    image.pixels = nullptr;
    return true;
}

bool Texture::readImageFile(const char* name)
{
    delete[] image.pixels;
    // Without this, the early return below would leave a freed pointer for the destructor to
    // delete again.
    image.pixels = nullptr;
    const ImageReader reader = imageReaderFor(name);
    if (!reader)
        return false;
    image = reader(name);
    return image.pixels != nullptr;
}

bool Texture::fitToLimits()
{
    return fitImageToLimits(image, glExtensions.maxTextureSize);
}
