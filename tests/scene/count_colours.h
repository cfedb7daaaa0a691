// Telling the count view's colours apart in a picture read back: what the
// view must make of each count at a pixel, from the lit picture there and
// the surface drawn unlit, and the count whose colour lies nearest to what
// it drew.
#pragma once

#include <array>
#include <cstdint>

#include "scene/count_views.h"

// The legend's classes: -1 below 0, 0, 1, 2, and 3 for +3 and more.
inline int countClass(int count)
{
    return count < 0 ? -1 : (count > 3 ? 3 : count);
}

inline const char* countClassName(int countClass)
{
    static const char* const names[] = {"below 0", "0", "+1", "+2", "+3 and more"};
    return names[countClass + 1];
}

// The lit picture unchanged for 0, else the class's colour over the unlit surface.
inline std::array<double, 3> countViewColour(int countClass, const std::uint8_t* lit, const std::uint8_t* unlit)
{
    if (countClass == 0)
        return {double(lit[0]), double(lit[1]), double(lit[2])};
    const ViewColour colour = countColour(countClass);
    const double a = COUNT_OVERLAY_ALPHA;
    return {a * colour.red + (1 - a) * unlit[0], a * colour.green + (1 - a) * unlit[1],
            a * colour.blue + (1 - a) * unlit[2]};
}

inline int classOfCountColour(const std::uint8_t* shown, const std::uint8_t* lit, const std::uint8_t* unlit)
{
    int best = 0;
    double bestDistance = 1e30;
    for (int candidate = -1; candidate <= 3; ++candidate) {
        const std::array<double, 3> e = countViewColour(candidate, lit, unlit);
        double distance = 0;
        for (int c = 0; c < 3; ++c)
            distance += (shown[c] - e[c]) * (shown[c] - e[c]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// Whether the view drew the class's colour, to within the rounding of the blend.
inline bool showsCountColour(const std::uint8_t* shown, const std::uint8_t* lit, const std::uint8_t* unlit,
                             int countClass)
{
    const std::array<double, 3> e = countViewColour(countClass, lit, unlit);
    for (int c = 0; c < 3; ++c)
        if (shown[c] < e[c] - 1.5 || shown[c] > e[c] + 1.5)
            return false;
    return true;
}
