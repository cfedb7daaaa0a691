/*
 * Builds repeatable noise in layers: latticeHash scrambles a lattice point, latticeUnit scales the
 * hash, valueNoise blends four such values, and fractalNoise sums octaves of that. No state is
 * kept, so results depend on the arguments alone.
 */
#include "tools/scenegen/noise.h"

#include <cmath>

namespace {

// Quintic fade: zero first and second derivatives at the cell edges.
double fade(double t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

std::int32_t wrap(std::int32_t i, int period)
{
    // The remainder takes the sign of i: -1 % 4 is -1, which becomes 3. The period must be above
    // 0.
    const std::int32_t r = i % period;
    return r < 0 ? r + period : r;
}

}  // namespace

std::uint32_t latticeHash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    // Unsigned arithmetic lets negative coordinates and large products wrap modulo 2^32 instead of
    // overflowing.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^
                      (seed + 0x9E3779B9u) * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double latticeUnit(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    // Keeping the top 24 bits makes 16777215 / 16777216 the largest result, so 1 is not reached.
    return static_cast<double>(latticeHash(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

double valueNoise(double u, double v, int periodX, int periodY, std::uint32_t seed)
{
    const double fu = std::floor(u);
    const double fv = std::floor(v);
    const std::int32_t x0 = wrap(static_cast<std::int32_t>(fu), periodX);
    const std::int32_t y0 = wrap(static_cast<std::int32_t>(fv), periodY);
    // With period 4, x0 = 3 gives x1 = 0, so the last cell blends into the first.
    const std::int32_t x1 = wrap(x0 + 1, periodX);
    const std::int32_t y1 = wrap(y0 + 1, periodY);
    const double tx = fade(u - fu);
    const double ty = fade(v - fv);
    const double a = latticeUnit(x0, y0, seed);
    const double b = latticeUnit(x1, y0, seed);
    const double c = latticeUnit(x0, y1, seed);
    const double d = latticeUnit(x1, y1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double fractalNoise(double u, double v, int periodX, int periodY, int octaves, double gain, std::uint32_t seed)
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int k = 0; k < octaves; ++k) {
        sum += weight * valueNoise(u, v, periodX, periodY, seed + static_cast<std::uint32_t>(k) * 7919u);
        total += weight;
        weight *= gain;
        u *= 2.0;
        v *= 2.0;
        // The periods double with u and v, so each octave still repeats over the first layer's
        // span.
        periodX *= 2;
        periodY *= 2;
    }
    // Needs at least one octave, or this is 0 / 0.
    return sum / total;
}

double fraction(double x)
{
    return x - std::floor(x);
}

double clamp01(double t)
{
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}

double smoothStep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}
