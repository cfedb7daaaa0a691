#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "platform/text_encoding.h"

namespace {

// The C library's own converter, as the reference.
std::string referenceUtf8(unsigned char byte, const char* codePage = "CP1250")
{
    iconv_t converter = iconv_open("UTF-8", codePage);
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        return "\xEF\xBF\xBD";  // the code page has no character here
    return std::string(out, sizeof out - outLeft);
}

}  // namespace

TEST(TextEncoding, EveryByteOfTheCodePageBecomesItsCharacter)
{
    iconv_t probe = iconv_open("UTF-8", "CP1250");
    if (probe == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "the C library has no CP1250 converter";
    iconv_close(probe);
    // Zero is left out because it would end the string.
    for (int byte = 1; byte < 256; ++byte) {
        char text[2] = {static_cast<char>(byte), 0};
        EXPECT_EQ(utf8FromWindows1250(text), referenceUtf8(static_cast<unsigned char>(byte))) << "byte " << byte;
    }
}

TEST(TextEncoding, TheProgramsSlovakTexts)
{
    // The literal is split because \xFA would otherwise take the b as another hex digit.
    EXPECT_EQ(utf8FromWindows1250("Nen\xE1jden\xFD s\xFA" "bor"), "Nenájdený súbor");
    EXPECT_EQ(utf8FromWindows1250("Nejde n\xE1jst PixelFormat."), "Nejde nájst PixelFormat.");
    EXPECT_EQ(utf8FromWindows1250(""), "");
    EXPECT_EQ(utf8FromWindows1250(nullptr), "");
}

TEST(TextEncoding, EveryByteOfWindows1252BecomesItsCharacter)
{
    iconv_t probe = iconv_open("UTF-8", "CP1252");
    if (probe == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "the C library has no CP1252 converter";
    iconv_close(probe);
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(utf8FromWindows1252(text), referenceUtf8(static_cast<unsigned char>(byte), "CP1252")) << "byte " << byte;
    }
}

// Names that other tools wrote: UTF-8 is kept, anything else is read as
// Windows-1252 as a whole; so is every byte sequence that is not UTF-8 as
// it is written today.
TEST(TextEncoding, ForeignNamesAreKeptWhenUtf8AndReadAsWindows1252Otherwise)
{
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"Crate", "Crate"},
        {"", ""},
        {"Barri\xE8re_I", "Barrière_I"},                  // Latin-1
        {"Barri\xC3\xA8re_I", "Barrière_I"},              // UTF-8
        {"D\xE9" "co \x80 \x9C", "Déco € œ"},              // Windows-1252's own
        {"w\xC3\xB6" "d \xE8", "wÃ¶d è"},                 // mostly UTF-8, but not all of it
        {"\xC0\xAF", "À¯"},                              // an overlong '/'
        {"\xED\xA0\x80", "í\xC2\xA0€"},                  // a surrogate
        {"\xF4\x90\x80\x80", "ô\xEF\xBF\xBD€€"},          // above U+10FFFF; 0x90 has no character
        {"\xC3", "Ã"},                                    // cut off
        {"\xF0\x9F\x8E\xB2", "\xF0\x9F\x8E\xB2"},          // four bytes
        {"\xEF\xBF\xBF", "\xEF\xBF\xBF"},                  // the last of three
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8FromForeignText(c.bytes), c.shown) << c.bytes;
        EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.shown) << c.bytes;
    }
}

TEST(TextEncoding, ValidUtf8MarksEachByteOutsideASequence)
{
    EXPECT_EQ(validUtf8("j\xC3\xBCrgen inst/w\xF6" "d.tga"), "jürgen inst/w\xEF\xBF\xBD" "d.tga");
    EXPECT_EQ(validUtf8("\xC3"), "\xEF\xBF\xBD");
    EXPECT_EQ(validUtf8("a\xE2\x82"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(validUtf8("\xE2\x82\xAC 5"), "€ 5");
    EXPECT_EQ(validUtf8(""), "");
}
