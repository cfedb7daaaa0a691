// The frame rate as the status line writes it, at the rounding edges of the
// two notations.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include "scene/scene_text.h"

namespace {

std::string rateText(float rate)
{
    char text[RATE_TEXT_SIZE];
    std::fill(std::begin(text), std::end(text), 'x');
    formatRate(rate, text);
    return text;
}

struct RateCase {
    float rate;
    const char* text;
};

}  // namespace

TEST(RateText, FourSignificantDigitsInTheGeneralFormat)
{
    const RateCase cases[] = {
        {123.44f, "123.4"},
        {60.0f, "60."},
        {12345.0f, "1.235e+004"},
        // Rounding decides the notation: 9999.6 becomes 1.000e+04.
        {9999.4f, "9999."},
        {9999.6f, "1.e+004"},
        {10000.0f, "1.e+004"},
        {99995.0f, "1.e+005"},
        {0.1f, "0.1"},
        {0.09999f, "9.999e-002"},
        {0.099996f, "0.1"},
        {1.0f, "1."},
        {0.25f, "0.25"},
        {1234.5678f, "1235."},
        {5.0e-7f, "5.e-007"},
        {3.0e38f, "3.e+038"},
        {0.0f, "0."},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const RateCase& c : cases)
        EXPECT_EQ(rateText(c.rate), c.text) << "rate " << c.rate;
}
