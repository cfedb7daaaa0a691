/*
 * Builds JSON pieces by appending to strings. Names and lists both go through quotedUtf8, so
 * escaping is done in one place.
 */
#include "tools/inspect/json_text.h"

#include <cmath>
#include <cstdio>

#include "platform/text_encoding.h"

std::string quotedUtf8(const std::string& utf8)
{
    std::string out = "\"";
    // Taken as unsigned: a UTF-8 byte such as 0xC3 would be negative as a signed char and pass for
    // a control character below.
    for (unsigned char c : validUtf8(utf8)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string quotedName(const char* name)
{
    return quotedUtf8(utf8FromForeignText(name ? name : ""));
}

std::string jsonNumber(float value)
{
    if (!std::isfinite(value))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string jsonStrings(const std::vector<std::string>& texts)
{
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", " : "") + quotedUtf8(texts[i]);
    return out + "]";
}
