// The text of a message box or of its caption, made of pieces of different
// kinds, each turned into UTF-8 for the desktop by what it is (see
// platform/text_encoding.h): the program's own words are Windows-1250 bytes;
// a file path is bytes in the system's encoding and is passed on unchanged;
// a name that another tool wrote into a file is kept when it is valid UTF-8
// and read as Windows-1252 otherwise. A box that names a file is thus made
// as, for example,
//     MessageText("Unable to find the file: ").path(path).words("!")
// and a plain string is the program's own words.
#pragma once

#include <string>
#include <string_view>

class MessageText {
public:
    MessageText() = default;
    // The program's own words; null is no text.
    MessageText(const char* words) { this->words(words); }

    MessageText& words(const char* programText);
    MessageText& path(std::string_view filePath);
    MessageText& foreignName(std::string_view name);

    // The whole text as UTF-8 (a path's bytes as they are).
    const std::string& utf8() const { return text; }

private:
    std::string text;
};
