/*
 * Reads JSON text into a tree of JsonValue by recursive descent, and looks up object members by
 * key. parseJson makes a Parser for one call. The Parser moves a single byte position forward
 * through the text, and parseValue picks a branch from the first character and calls itself for
 * nested values. Failure at any depth returns false straight up the calls, so the position still
 * marks where reading stopped when the error message is built.
 */
#include "tests/mesh/json_value.h"

#include <cstdlib>

namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : s(text) {}

    bool parse(JsonValue& value, std::string& error)
    {
        // The comma operator skips trailing space only after a value was read; anything left after
        // that makes the parse fail, so "1 2" is rejected at byte 2.
        bool ok = parseValue(value) && (skipSpace(), at == s.size());
        if (!ok)
            error = "bad JSON at byte " + std::to_string(at);
        return ok;
    }

private:
    void skipSpace()
    {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\r' || s[at] == '\t'))
            ++at;
    }

    bool literal(const char* word)
    {
        std::string w(word);
        // compare cuts the range at the end of the text, so a short tail such as "tru" is simply
        // unequal. The position moves only on a match, which lets parseValue try one word after
        // another.
        if (s.compare(at, w.size(), w) != 0)
            return false;
        at += w.size();
        return true;
    }

    bool parseString(std::string& out)
    {
        if (at >= s.size() || s[at] != '"')
            return false;
        ++at;
        while (at < s.size() && s[at] != '"') {
            char c = s[at++];
            // JSON has no raw control characters in its strings, only escapes.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= s.size())
                return false;
            char e = s[at++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (at + 4 > s.size())
                    return false;
                unsigned long code = std::strtoul(s.substr(at, 4).c_str(), nullptr, 16);
                at += 4;
                out += code < 0x100 ? static_cast<char>(code) : '?';
                break;
            }
            // Covers the quote, backslash and slash, which stand for themselves.
            default: out += e; break;
            }
        }
        if (at >= s.size())
            return false;
        ++at;
        return true;
    }

    bool parseValue(JsonValue& v)
    {
        skipSpace();
        if (at >= s.size())
            return false;
        char c = s[at];
        if (c == '{') {
            v.kind = JsonValue::Kind::Object;
            ++at;
            skipSpace();
            if (at < s.size() && s[at] == '}')
                return ++at, true;
            // A comma leads back to reading a key, so {"a":1,} fails at the closing brace.
            while (true) {
                skipSpace();
                std::string key;
                if (!parseString(key))
                    return false;
                skipSpace();
                if (at >= s.size() || s[at++] != ':')
                    return false;
                if (!parseValue(v.members[key]))
                    return false;
                skipSpace();
                if (at < s.size() && s[at] == ',') {
                    ++at;
                    continue;
                }
                return at < s.size() && s[at++] == '}';
            }
        }
        if (c == '[') {
            v.kind = JsonValue::Kind::Array;
            ++at;
            skipSpace();
            if (at < s.size() && s[at] == ']')
                return ++at, true;
            while (true) {
                // The element is added first and filled in place; the nested call appends only to
                // that element's own items, so the reference stays good.
                v.items.emplace_back();
                if (!parseValue(v.items.back()))
                    return false;
                skipSpace();
                if (at < s.size() && s[at] == ',') {
                    ++at;
                    continue;
                }
                return at < s.size() && s[at++] == ']';
            }
        }
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            return parseString(v.string);
        }
        if (literal("true")) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = true;
            return true;
        }
        if (literal("false")) {
            v.kind = JsonValue::Kind::Bool;
            return true;
        }
        // Leaves the value as it was passed in, kind included.
        if (literal("null"))
            return true;
        const char* begin = s.c_str() + at;
        char* end = nullptr;
        v.number = std::strtod(begin, &end);
        // strtod consumed nothing, so this is no number either.
        if (end == begin)
            return false;
        v.kind = JsonValue::Kind::Number;
        at += static_cast<std::size_t>(end - begin);
        return true;
    }

    // Held by reference, so the text must outlive the Parser.
    const std::string& s;
    std::size_t at = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const
{
    // One shared empty value answers for every absent key, so lookups can be chained through
    // missing members without a check.
    static const JsonValue none;
    auto found = members.find(key);
    return found == members.end() ? none : found->second;
}

bool parseJson(const std::string& text, JsonValue& value, std::string& error)
{
    return Parser(text).parse(value, error);
}
