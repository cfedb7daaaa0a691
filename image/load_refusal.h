// Why the texture loader refuses an image file, in words for the person who
// made it. The readers say only "no image"; this looks at the file again
// (image/format_findings.h) to say why. The loader prints it on standard
// error beside its "Nenájdený súbor" box, as
//     data/paving.bmp: refused: too large to fit: 4800 x 4800 stretched to ...
// and penumbrix-inspect gives the same judgement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/format_findings.h"
#include "image/image_readers.h"

struct ImageRefusal {
    // "no such file"; the system's reason why the file cannot be read ("is
    // a directory", "too many levels of symbolic links", "permission
    // denied"); "no reader for its extension"; "the reader rejects it";
    // "too large to fit" (the stretch to powers of two is refused).
    std::string verdict;
    // More, for the person who made the file: the reasons, "; " between
    // them; empty when there is no more to say.
    std::string why;

    // "verdict: why", or the verdict alone.
    std::string text() const;
};

// Why the file cannot be read as a file at all (the system's reason, in
// lower case, "no such file" when there is none); "" when it can.
std::string fileUnreadable(const std::string& file);

// A file whose name has no reader.
ImageRefusal noReaderRefusal(const std::string& file);

// What the reader for `file` will make of it, in words.
FormatFindings formatFindings(const std::string& file, ImageReader reader);

// The reader gave no image; `findings` say why, as far as its header tells.
ImageRefusal readerRefusal(const FormatFindings& findings);

// Why reading `file` gave no image, judged in the order the loader meets
// it: the file itself, the reader for its extension, the reader's format.
ImageRefusal readRefusal(const std::string& file);

// An image of `width` x `height` was read but fitting it failed.
ImageRefusal fitRefusal(std::int64_t width, std::int64_t height);
