// Deterministic noise for the procedural textures. Everything comes from an
// integer hash of lattice points and a seed, and from plain arithmetic
// (no library random distributions, no transcendental functions), so the
// same seed gives the same texels with any standard library.
//
// The noise repeats: a lattice of `periodX` by `periodY` cells wraps around,
// so a texture that spans whole periods tiles without a seam.
#pragma once

#include <cstdint>

// A hash of a lattice point and a seed, spread over all 32 bits.
std::uint32_t latticeHash(std::int32_t x, std::int32_t y, std::uint32_t seed);

// latticeHash as a number in [0, 1).
double latticeUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Value noise in [0, 1] at (u, v) in lattice cells, smoothly interpolated
// between the cell corners, repeating every `periodX` by `periodY` cells.
double valueNoise(double u, double v, int periodX, int periodY, std::uint32_t seed);

// `octaves` layers of value noise, each twice the frequency and `gain` times
// the weight of the one before, normalised to [0, 1]. (u, v) and the periods
// are those of the first layer.
double fractalNoise(double u, double v, int periodX, int periodY, int octaves, double gain, std::uint32_t seed);

// The fractional part of x, in [0, 1).
double fraction(double x);

// t limited to [0, 1], and the smooth step from 0 at `edge0` to 1 at `edge1`.
double clamp01(double t);
double smoothStep(double edge0, double edge1, double x);
