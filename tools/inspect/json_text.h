// The inspector's JSON: strings, numbers and lists of strings as text.
#pragma once

#include <string>
#include <vector>

// A JSON string of UTF-8 text.
std::string quotedUtf8(const std::string& utf8);
// A JSON string of a name in the program's code page.
std::string quoted(const char* text);
// A float as JSON, with every digit it needs to be read back exactly; null
// when it is not a finite number, which JSON cannot hold.
std::string jsonNumber(float value);
// ["a", "b"] of UTF-8 texts.
std::string jsonStrings(const std::vector<std::string>& texts);
