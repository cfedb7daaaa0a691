// The frame rate as the status line shows it: 4 significant digits in the
// general format of the Windows runtime the program was first written for.
// Fixed notation while the rounded value lies in [0.1, 10000), else exponent
// notation with a sign and three exponent digits; trailing zeros of the
// fraction go, the decimal point stays ("60.", "1.e+004").
//
// The digits come from one rounding, so the choice of notation and the
// digits shown always agree: 9999.6 rounds to 1.000e+04 and is written
// "1.e+004", never "10000.".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scene/scene_text.h"

void formatRate(float rate, char (&text)[RATE_TEXT_SIZE])
{
    // A frame that took no measurable time has an infinite rate.
    if (std::isinf(rate)) {
        std::snprintf(text, sizeof text, "%s", rate > 0 ? "inf" : "-inf");
        return;
    }
    if (std::isnan(rate)) {
        std::snprintf(text, sizeof text, "nan");
        return;
    }
    if (rate == 0.0f) {
        std::snprintf(text, sizeof text, "0.");
        return;
    }

    // The exact decimal digits of the value, rounded to four by hand: ties
    // go away from zero as in that runtime (12345 gives 1.235e+004), where
    // printf's own rounding would keep the even digit.
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.120e", std::fabs(static_cast<double>(rate)));
    const bool negative = rate < 0.0f;
    char digits[4] = {exact[0], exact[2], exact[3], exact[4]};
    int exponent = std::atoi(std::strchr(exact, 'e') + 1);
    if (exact[5] >= '5') {
        int k = 3;
        while (k >= 0 && digits[k] == '9')
            digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }

    int kept = 4;
    while (kept > 1 && digits[kept - 1] == '0')
        --kept;

    char* out = text;
    if (negative)
        *out++ = '-';
    if (exponent >= -1 && exponent < 4) {
        if (exponent == -1) {
            *out++ = '0';
            *out++ = '.';
            for (int k = 0; k < kept; ++k)
                *out++ = digits[k];
        } else {
            // Digits up to the units place stay even when they are zeros.
            const int whole = exponent + 1;
            for (int k = 0; k < whole; ++k)
                *out++ = digits[k];
            *out++ = '.';
            for (int k = whole; k < kept; ++k)
                *out++ = digits[k];
        }
        *out = '\0';
    } else {
        *out++ = digits[0];
        *out++ = '.';
        for (int k = 1; k < kept; ++k)
            *out++ = digits[k];
        std::snprintf(out, sizeof text - static_cast<std::size_t>(out - text), "e%c%03d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
    }
}
