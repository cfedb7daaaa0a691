/*
 * Checks the Windows-1250 to UTF-8 conversion twice: byte by byte against iconv, and on fixed
 * Slovak texts, where empty and null input must both give an empty string.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "platform/text_encoding.h"

namespace {

// The C library's own converter, as the reference.
std::string referenceUtf8(unsigned char byte)
{
    iconv_t converter = iconv_open("UTF-8", "CP1250");
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        return "\xEF\xBF\xBD";  // the code page has no character here
    // iconv lowers outLeft by what it wrote: 0xE1 becomes two bytes, leaving 6 of 8, so the length
    // is 2.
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
