// What each image reader will make of a file, told from the file itself, in
// words for the person who made it: the reasons the reader refuses it, and
// what a file it takes will look like where that may surprise.
//
// The readers say only "no image"; these read the same headers again to say
// why. They never allocate by a header's sizes and never end the process.
#pragma once

#include <string>
#include <vector>

struct FormatFindings {
    // Each of these alone makes the reader refuse the file; empty when the
    // header gives the reader no reason to.
    std::vector<std::string> refusals;
    // For a file the reader takes: how the texture will differ from the
    // picture that other programs show.
    std::vector<std::string> notes;
};

// The note of a 32-bit BMP or TGA file.
constexpr const char* UNUSED_ALPHA =
    "32 bits per pixel: the program does not use the file's alpha and draws the texture opaque";

FormatFindings bmpFindings(const std::string& path);
FormatFindings tgaFindings(const std::string& path);
// Decodes the whole file with libjpeg under an error handler of its own, so
// that a stream that libjpeg finds fatally broken is a refusal here, with the
// library's message, instead of the end of the process.
FormatFindings jpegFindings(const std::string& path);
