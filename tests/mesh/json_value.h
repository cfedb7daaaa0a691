// A small JSON reader for the tests: the peers' readings of the shared 3DS
// files and the inspector's output. Strings keep \u00XX escapes as single
// bytes (the names in the files are code-page bytes); other escapes above
// U+00FF become '?'.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // A member, or a null value when there is none.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](std::size_t index) const { return items.at(index); }
    std::size_t size() const { return kind == Kind::Array ? items.size() : members.size(); }
    bool has(const std::string& key) const { return members.count(key) != 0; }
    int integer() const { return static_cast<int>(number); }
};

// False (with `error` set) when `text` is not one JSON value; a string
// holding a raw byte below 0x20 is not one.
bool parseJson(const std::string& text, JsonValue& value, std::string& error);
