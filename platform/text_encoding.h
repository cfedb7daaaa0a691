// Text for the desktop, which wants UTF-8, from the three kinds of bytes the
// program shows: its own texts, which are Windows-1250 bytes; file paths,
// which are bytes in the system's encoding (UTF-8) and pass unchanged; and
// names that other programs wrote into files (model files name materials,
// objects and textures), which are 8-bit text of whatever tool wrote them.
#pragma once

#include <string>
#include <string_view>

// Converts Windows-1250 text to UTF-8. Bytes that the code page leaves
// undefined become U+FFFD.
std::string utf8FromWindows1250(const char* text);

// Converts Windows-1252 text to UTF-8; the five bytes that the code page
// leaves undefined become U+FFFD.
std::string utf8FromWindows1252(std::string_view text);

// Whether the bytes are UTF-8 as it is written today: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut off.
bool isValidUtf8(std::string_view text);

// A name written by another tool: kept as it is when it is valid UTF-8 (so
// are plain ASCII names), else read as Windows-1252, the code page of most
// tools that write such files, which also covers Latin-1.
std::string utf8FromForeignText(std::string_view text);

// The bytes with every one that is not part of a valid UTF-8 sequence
// replaced by U+FFFD, for output that must be UTF-8 (JSON) whatever a file
// path holds.
std::string validUtf8(std::string_view text);
