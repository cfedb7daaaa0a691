// What the texture loader makes of one image file, and why: the one
// judgement behind both subcommands, `image` (which shows the picture) and
// `model` (which judges every material's texture).
#pragma once

#include <string>
#include <vector>

#include "image/image_data.h"

struct ImageVerdict {
    std::string file;
    // "read", or why the load fails, as the loader tells it
    // (image/load_refusal.h): "no such file" or the system's reason why the
    // file cannot be read ("is a directory"), "no reader for its extension",
    // "the reader rejects it", "too large to fit" (the stretch to powers of
    // two fails).
    std::string verdict;
    // For a failure, the reasons in words, "; " between them; "" when there
    // is no more to say.
    std::string why;
    // For a file that is read: how the texture will differ from the picture
    // that other programs show of the file.
    std::vector<std::string> notes;
    // As the reader returned it; its pixels only when they were asked for
    // (the caller then frees them), else null.
    ImageData image;

    bool read() const { return verdict == "read"; }
};

// Judges `file` as the texture loader would load it. With `keepPixels` the
// decoded image is handed over in `image`, as the reader returned it.
ImageVerdict judgeImage(const std::string& file, bool keepPixels);
