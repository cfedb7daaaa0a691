/*
 * Turns text of uncertain or legacy encoding into UTF-8. The two Windows conversions look each
 * byte up as a code point and write it through one shared encoder, while validation and repair
 * walk the text sequence by sequence with one shared checker, so both agree on what counts as
 * valid. Text of unknown origin is validated first and converted only when that fails. The
 * functions keep no state between calls, and the tables are constant.
 */
#include "platform/text_encoding.h"

#include <cstdint>

namespace {

// U+FFFD, the Unicode replacement character. It marks unassigned bytes in the tables and also
// stands in for broken bytes in validUtf8, so either way the output holds EF BF BD.
constexpr std::uint16_t NONE = 0xFFFD;

// Code points of the bytes 0x80 to 0xFF; NONE where the code page has no character.
constexpr std::uint16_t WINDOWS_1250_HIGH_HALF[128] = {
    0x20AC, NONE,   0x201A, NONE,   0x201E, 0x2026, 0x2020, 0x2021,  // 80
    NONE,   0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    NONE,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    NONE,   0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F.
constexpr std::uint16_t WINDOWS_1252_80_TO_9F[32] = {
    0x20AC, NONE,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, NONE,   0x017D, NONE,    // 88
    NONE,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, NONE,   0x017E, 0x0178,  // 98
};

// Writes at most three bytes, so `code` must not exceed 0xFFFF; the 16-bit tables, single bytes
// and NONE all keep to that. For example, 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The length of the valid UTF-8 sequence at `at`, 0 when none starts there.
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    // The unsigned cast matters: with a signed char, bytes from 0x80 up would be negative and fail
    // the range comparisons below. `at` must lie inside the text, as byte(0) is read unchecked.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    // C0 and C1 are left out because they could only encode values below 0x80, which take one
    // byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // not overlong
        if (lead == 0xED)
            high = 0x9F;  // not a surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // not above U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first so that a sequence cut off by the end of the text is rejected
    // before its second byte is read.
    if (left < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF)
            return 0;
    return length;
}

}  // namespace

// Null gives an empty string, and conversion stops at the first zero byte. Byte 0xA3 reads entry
// 35 of the table, 0x0141, and comes out as C5 81.
std::string utf8FromWindows1250(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        appendUtf8(out, *p < 0x80 ? *p : WINDOWS_1250_HIGH_HALF[*p - 0x80]);
    return out;
}

std::string utf8FromWindows1252(std::string_view text)
{
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0xA0 up are their own code points: 0xE9 becomes C3 A9, while 0x80 goes
        // through the table to 0x20AC.
        appendUtf8(out, byte >= 0x80 && byte < 0xA0 ? WINDOWS_1252_80_TO_9F[byte - 0x80] : byte);
    }
    return out;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// The decision covers the whole text: one invalid byte makes all of it Windows-1252, so C3 A9 FF
// becomes three characters, though C3 A9 alone is kept as one.
std::string utf8FromForeignText(std::string_view text)
{
    return isValidUtf8(text) ? std::string(text) : utf8FromWindows1252(text);
}

std::string validUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            appendUtf8(out, NONE);
            // Skips only one byte, so that a valid character right after a broken sequence
            // survives: E2 82 41 gives two replacement characters and then "A".
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}
