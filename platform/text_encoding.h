// The program's texts are Windows-1250 bytes; the desktop wants UTF-8.
#pragma once

#include <string>

// Converts Windows-1250 text to UTF-8. Bytes that the code page leaves
// undefined become U+FFFD.
std::string utf8FromWindows1250(const char* text);
