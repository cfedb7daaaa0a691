/*
 * Picks a reader function by comparing the lowercased end of a file name with known extensions,
 * without opening the file.
 */
#include <cctype>
#include <cstring>

#include "image/image_readers.h"

ImageReader imageReaderFor(const char* fileName)
{
    if (!fileName)
        return nullptr;
    // The last '.' anywhere counts, also one in a folder name.
    const char* dot = std::strrchr(fileName, '.');
    if (!dot)
        return nullptr;
    // Four characters and a terminating zero, so "bmpx" keeps its fourth letter and does not match
    // "bmp".
    char extension[5] = {};
    for (int k = 0; k < 4 && dot[1 + k]; ++k)
        extension[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(dot[1 + k])));
    if (std::strcmp(extension, "bmp") == 0)
        return readBmp;
    if (std::strcmp(extension, "jpg") == 0 || std::strcmp(extension, "jpeg") == 0)
        return readJpeg;
    if (std::strcmp(extension, "tga") == 0)
        return readTga;
    return nullptr;
}
