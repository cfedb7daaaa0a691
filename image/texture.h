// One OpenGL 2D texture made from an image file (BMP, JPEG or TGA).
#pragma once

#include <GL/gl.h>

#include "image/image_data.h"

class Texture {
public:
    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Reads the file (null: the stored name again), fits it to what OpenGL
    // takes and uploads it. `repeat` picks GL_REPEAT, else clamping;
    // `filterMode` 0 to 3 picks the filters and mipmaps; `compress` asks for a
    // compressed internal format where the driver offers one.
    bool load(const char* fileName, bool repeat, int filterMode, bool compress);

    bool readImageFile(const char* name);
    bool fitToLimits();
    bool upload(bool repeat, int filterMode, bool compress);

    ImageData image;        // the image while a load runs; no pixels otherwise
    GLuint glName = 0;      // 0 until the first successful upload
    char* fileName = nullptr;  // copy of the last name given to a successful load
};
