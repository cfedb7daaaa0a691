// What a file holds by its first bytes, for telling a user that a file named
// like one format holds another.
#pragma once

#include <string>

// The first bytes of the file (up to 32), "" when it cannot be read.
std::string fileHead(const std::string& path);

// The name of the format that `head` starts like ("BMP", "JPEG", "PNG",
// "GIF", "TIFF", "WebP", "3DS", "OS/2 bitmap array"), or "" when the bytes
// are no format's signature. TGA files have no signature, so they give "".
const char* formatOfHead(const std::string& head);

// What a file of that format holds, in words: "a PNG image", "a 3DS model",
// "an OS/2 bitmap array".
std::string whatItHolds(const std::string& format);
