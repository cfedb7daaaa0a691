// One OpenGL 2D texture made from an image file (BMP, JPEG or TGA).
#pragma once

#include <GL/gl.h>

#include "image/image_data.h"
#include "platform/message_text.h"

// Caption of the box that names an image file that could not be read
// (Windows-1250: "Nenájdený súbor").
constexpr const char* TEXTURE_NOT_FOUND_CAPTION = "Nen\xE1jden\xFD s\xFA" "bor";

// Shows the "Nenájdený súbor" box with `name` as its text, owned by the main
// window, and sets sceneFailed. A caller that cannot even form a texture's
// file name (a path longer than its buffer) reports it this way too, with
// the whole name, rather than loading a shortened one.
void reportTextureNotFound(const MessageText& name);

class Texture {
public:
    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Reads the file (null: the stored name again), fits it to what OpenGL
    // takes and uploads it. `repeat` picks GL_REPEAT, else clamping;
    // `filterMode` 0 to 3 picks the filters and mipmaps; `compress` asks for a
    // compressed internal format where the driver offers one. An unreadable
    // image, or one too large to fit, shows the "Nenájdený súbor" box and
    // sets sceneFailed; a file that is there but refused also has the reason
    // on standard error first, as "name: refused: reason". The box and the
    // line name the file by `shownName` (null: the file name, as a path),
    // which a reload (null `fileName`) keeps.
    bool load(const char* fileName, bool repeat, int filterMode, bool compress, const MessageText* shownName = nullptr);

    // The three steps of load. readImageFile replaces `image` by what the
    // reader for the name's extension makes of the file; fitToLimits makes
    // its sides powers of two of at most the driver's maximum texture size;
    // upload makes the texture object from it.
    bool readImageFile(const char* name);
    bool fitToLimits();
    bool upload(bool repeat, int filterMode, bool compress);

    ImageData image;        // the image while a load runs; no pixels otherwise
    GLuint glName = 0;      // 0 until the first successful upload
    char* fileName = nullptr;  // copy of the last name given to a successful load
    MessageText shownName;     // how boxes name that file
};
