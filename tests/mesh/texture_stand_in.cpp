// TEMPORARY: stands in for the texture library until it is merged; loads nothing.
#include "image/texture.h"

Texture::Texture() = default;

Texture::~Texture()
{
    glDeleteTextures(1, &glName);
    delete[] fileName;
    delete[] image.pixels;
}

bool Texture::load(const char*, bool, int, bool)
{
    return false;
}
