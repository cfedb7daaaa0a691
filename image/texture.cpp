#include "image/texture.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "image/image_converters.h"
#include "image/image_readers.h"
#include "image/load_refusal.h"
#include "platform/platform.h"
#include "state/extensions.h"
#include "state/window_handles.h"
#include "state/scene_failed.h"

void reportTextureNotFound(const MessageText& name)
{
    platform().messageBox(window, name, TEXTURE_NOT_FOUND_CAPTION, MB_OK);
    sceneFailed = true;
}

namespace {

// The box of a texture that cannot be loaded, after the reason on standard
// error when the file is there: the box's words say only "file not found".
void reportRefused(const MessageText& name, const ImageRefusal& refusal)
{
    if (refusal.verdict != "no such file") {
        std::fprintf(stderr, "%s: refused: %s\n", name.utf8().c_str(), refusal.text().c_str());
        std::fflush(stderr);
    }
    reportTextureNotFound(name);
}

}  // namespace

Texture::Texture() = default;

Texture::~Texture()
{
    // OpenGL ignores the name 0, so a texture that was never uploaded needs no check.
    glDeleteTextures(1, &glName);
    delete[] fileName;
    delete[] image.pixels;
}

bool Texture::load(const char* name, bool repeat, int filterMode, bool compress, const MessageText* shownName)
{
    const char* source = name ? name : fileName;
    if (!source)
        return false;
    const MessageText shown = shownName ? *shownName : name ? MessageText().path(name) : this->shownName;
    if (!readImageFile(source) || !image.pixels) {
        reportRefused(shown, readRefusal(source));
        return false;
    }
    // A picture too large to stretch or halve is refused like an unreadable one.
    const std::int32_t width = image.width, height = image.height;
    if (!fitToLimits()) {
        reportRefused(shown, fitRefusal(width, height));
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
            this->shownName = shown;
        }
    }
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
