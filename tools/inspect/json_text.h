// The inspector's JSON: strings, numbers and lists of strings as text. Every
// string comes out as valid UTF-8: a file path or a message is kept as it
// is where it is UTF-8, with U+FFFD for each byte that is not; a name read
// from a model file is kept when it is valid UTF-8 and read as Windows-1252
// otherwise (platform/text_encoding.h).
#pragma once

#include <string>
#include <vector>

// A JSON string of UTF-8 text, such as a path or a message.
std::string quotedUtf8(const std::string& utf8);
// A JSON string of a name that a model file gives.
std::string quotedName(const char* name);
// A float as JSON, with every digit it needs to be read back exactly; null
// when it is not a finite number, which JSON cannot hold.
std::string jsonNumber(float value);
// ["a", "b"] of UTF-8 texts.
std::string jsonStrings(const std::vector<std::string>& texts);
