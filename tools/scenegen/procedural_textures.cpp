// The scene's textures, drawn from noise. Each one spans whole periods of
// its noise and of its tile or block pattern, so it repeats without a seam
// when a model's texture coordinates run past 1.
//
// Colours: the lit pass leaves shadowed pixels at the black clear colour, so
// every texel stays well above black (a luminance of at least 70 of 255),
// and each texture keeps visible detail (grout, joints, grain, veins) that
// tells a textured lit surface from a flat shadow.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/scenegen/bmp_writer.h"
#include "tools/scenegen/jpeg_writer.h"
#include "tools/scenegen/noise.h"
#include "tools/scenegen/picture.h"
#include "tools/scenegen/scene_data.h"
#include "tools/scenegen/tga_writer.h"

namespace {

struct Colour {
    double r, g, b;
};

Colour mix(const Colour& a, const Colour& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(const Colour& c, double factor)
{
    return {c.r * factor, c.g * factor, c.b * factor};
}

std::uint8_t toByte(double value)
{
    const double rounded = std::floor(value + 0.5);
    return static_cast<std::uint8_t>(rounded < 0.0 ? 0.0 : (rounded > 255.0 ? 255.0 : rounded));
}

void put(Picture& picture, int x, int y, const Colour& c)
{
    std::uint8_t* p = picture.at(x, y);
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
}

// Square paving slabs with per-slab tint, a weathered surface and bevelled
// edges, set in darker grout.
Picture paving()
{
    constexpr int SIZE = 256;
    constexpr int SLAB = 64;
    constexpr std::uint32_t SEED = 0x5041u;
    const Colour sand{202, 186, 154};
    const Colour warmGrey{186, 178, 166};
    const Colour rose{206, 172, 142};
    const Colour grout{128, 122, 112};
    Picture picture(SIZE, SIZE, 3);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const int sx = x / SLAB, sy = y / SLAB;
            const int lx = x % SLAB, ly = y % SLAB;
            const int edge = std::min(std::min(lx, SLAB - 1 - lx), std::min(ly, SLAB - 1 - ly));
            const double grain = latticeUnit(x, y, SEED + 1);
            if (edge < 2) {
                put(picture, x, y, scaled(grout, 0.94 + 0.12 * grain));
                continue;
            }
            const double tintA = latticeUnit(sx, sy, SEED + 2);
            const double tintB = latticeUnit(sx, sy, SEED + 3);
            Colour slab = mix(mix(sand, warmGrey, tintA), rose, 0.5 * tintB * tintB);
            slab = scaled(slab, 0.92 + 0.16 * latticeUnit(sx, sy, SEED + 4));
            const double surface = fractalNoise(x / 16.0, y / 16.0, SIZE / 16, SIZE / 16, 4, 0.5, SEED + 5);
            const double blotch = fractalNoise(x / 64.0, y / 64.0, SIZE / 64, SIZE / 64, 3, 0.5, SEED + 6);
            const double bevel = edge < 6 ? 0.84 + 0.04 * (edge - 2) : 1.0;
            const double shade = (0.88 + 0.24 * surface) * (0.94 + 0.12 * blotch) * (0.95 + 0.10 * grain) * bevel;
            put(picture, x, y, scaled(slab, shade));
        }
    }
    return picture;
}

// Ashlar blocks in courses with every other course offset by half a block,
// joined by flat light mortar (long runs of equal pixels for the run-length
// file).
Picture stone()
{
    constexpr int SIZE = 128;
    constexpr int COURSE = 32;
    constexpr int BLOCK = 64;
    constexpr int JOINT = 3;
    constexpr std::uint32_t SEED = 0x5354u;
    const Colour mortar{192, 186, 174};
    const Colour grey{150, 146, 138};
    const Colour ochre{162, 146, 120};
    Picture picture(SIZE, SIZE, 3);
    for (int y = 0; y < SIZE; ++y) {
        const int course = y / COURSE;
        const int ly = y % COURSE;
        for (int x = 0; x < SIZE; ++x) {
            const int shifted = (x + (course % 2) * (BLOCK / 2)) % SIZE;
            const int block = shifted / BLOCK;
            const int lx = shifted % BLOCK;
            if (lx < JOINT || ly < JOINT) {
                put(picture, x, y, mortar);
                continue;
            }
            const int edge = std::min(std::min(lx - JOINT, BLOCK - 1 - lx), std::min(ly - JOINT, COURSE - 1 - ly));
            Colour face = mix(grey, ochre, latticeUnit(block, course, SEED + 1));
            face = scaled(face, 0.92 + 0.16 * latticeUnit(block, course, SEED + 2));
            const double rough = fractalNoise(x / 8.0, y / 8.0, SIZE / 8, SIZE / 8, 4, 0.55, SEED + 3);
            const double pits = latticeUnit(x, y, SEED + 4) > 0.97 ? 0.82 : 1.0;
            const double bevel = edge < 3 ? 0.86 + 0.05 * edge : 1.0;
            put(picture, x, y, scaled(face, (0.82 + 0.36 * rough) * pits * bevel));
        }
    }
    return picture;
}

// Mottled warm plaster: a field in [0, 1] that picks one of 256 palette
// entries along a ramp from shaded ochre to light cream.
IndexedPicture plaster()
{
    constexpr int SIZE = 128;
    constexpr std::uint32_t SEED = 0x504Cu;
    const Colour dark{170, 152, 126};
    const Colour light{242, 234, 214};
    IndexedPicture picture;
    picture.width = SIZE;
    picture.height = SIZE;
    for (int k = 0; k < 256; ++k) {
        const Colour c = mix(dark, light, k / 255.0);
        picture.palette.insert(picture.palette.end(), {toByte(c.r), toByte(c.g), toByte(c.b)});
    }
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double mottle = fractalNoise(x / 32.0, y / 32.0, SIZE / 32, SIZE / 32, 5, 0.55, SEED + 1);
            const double trowel = fractalNoise(x / 16.0, y / 4.0, SIZE / 16, SIZE / 4, 2, 0.5, SEED + 2);
            const double speck = latticeUnit(x, y, SEED + 3);
            double field = 0.6 * mottle + 0.25 * trowel + 0.15 * speck;
            field = clamp01((field - 0.5) * 2.2 + 0.55);
            picture.indices.push_back(toByte(field * 255.0));
        }
    }
    return picture;
}

// Wood along x: growth rings across y, warped by noise, with fine fibres
// stretched along the grain.
Picture wood()
{
    constexpr int SIZE = 128;
    constexpr int RINGS = 9;
    constexpr std::uint32_t SEED = 0x574Fu;
    const Colour early{208, 162, 108};
    const Colour late{150, 102, 62};
    Picture picture(SIZE, SIZE, 3);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double warp = fractalNoise(x / 64.0, y / 32.0, SIZE / 64, SIZE / 32, 4, 0.45, SEED + 1);
            const double ring = fraction(RINGS * y / static_cast<double>(SIZE) + 0.9 * warp);
            const double latewood = smoothStep(0.6, 0.92, ring) * (1.0 - smoothStep(0.92, 1.0, ring));
            const double fibre = fractalNoise(x / 32.0, y / 2.0, SIZE / 32, SIZE / 2, 2, 0.5, SEED + 2);
            const Colour c = mix(early, late, 0.2 * ring + 0.7 * latewood);
            put(picture, x, y, scaled(c, 0.88 + 0.2 * fibre));
        }
    }
    return picture;
}

// Rippling water: two layers of ridged noise make bright bands over a blue
// green; the alpha channel follows the ripples.
Picture water()
{
    constexpr int SIZE = 128;
    constexpr std::uint32_t SEED = 0x5741u;
    const Colour deep{54, 114, 162};
    const Colour crest{160, 212, 234};
    Picture picture(SIZE, SIZE, 4);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double a = fractalNoise(x / 32.0, y / 32.0, SIZE / 32, SIZE / 32, 4, 0.5, SEED + 1);
            const double b = fractalNoise(x / 16.0, y / 16.0, SIZE / 16, SIZE / 16, 3, 0.5, SEED + 2);
            const double ridgeA = 1.0 - std::fabs(2.0 * a - 1.0);
            const double ridgeB = 1.0 - std::fabs(2.0 * b - 1.0);
            const double glint = 0.65 * ridgeA * ridgeA * ridgeA * ridgeA + 0.35 * ridgeB * ridgeB * ridgeB;
            put(picture, x, y, mix(deep, crest, clamp01(glint)));
            picture.at(x, y)[3] = toByte(168.0 + 72.0 * a);
        }
    }
    return picture;
}

// White marble with two systems of grey veins bent by turbulence. The sides
// (200 by 150) are not powers of two; the noise cells of 25 pixels span
// them whole.
Picture marble()
{
    constexpr int WIDTH = 200;
    constexpr int HEIGHT = 150;
    constexpr int CELL = 25;
    constexpr std::uint32_t SEED = 0x4D41u;
    const Colour white{236, 233, 226};
    const Colour vein{116, 122, 132};
    const Colour tint{214, 210, 204};
    Picture picture(WIDTH, HEIGHT, 3);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const double u = x / static_cast<double>(CELL), v = y / static_cast<double>(CELL);
            const double turbulence = fractalNoise(u, v, WIDTH / CELL, HEIGHT / CELL, 4, 0.45, SEED + 1);
            const double fine = fractalNoise(2.0 * u, 2.0 * v, 2 * WIDTH / CELL, 2 * HEIGHT / CELL, 3, 0.5, SEED + 2);
            const double clouds = fractalNoise(u, v, WIDTH / CELL, HEIGHT / CELL, 3, 0.5, SEED + 3);
            const double s1 = 2.0 * x / WIDTH + 1.0 * y / HEIGHT + 0.6 * turbulence;
            const double s2 = -1.0 * x / WIDTH + 2.0 * y / HEIGHT + 0.4 * fine + 0.3 * turbulence;
            const double broad = smoothStep(0.88, 0.99, std::fabs(2.0 * fraction(s1) - 1.0));
            const double halo = smoothStep(0.6, 1.0, std::fabs(2.0 * fraction(s1) - 1.0));
            const double thin = smoothStep(0.95, 1.0, std::fabs(2.0 * fraction(s2) - 1.0));
            Colour c = mix(white, tint, clamp01(1.8 * clouds - 0.6) + 0.5 * halo);
            c = mix(c, vein, clamp01(0.8 * broad + 0.5 * thin));
            put(picture, x, y, c);
        }
    }
    return picture;
}

}  // namespace

bool writeTextures(const std::string& folder)
{
    const std::string at = folder + "/";
    return writeBmp24(at + "paving.bmp", paving()) && writeBmp8(at + "plaster.bmp", plaster()) &&
           writeTga(at + "wood.tga", wood(), TgaPacking::Uncompressed) &&
           writeTga(at + "stone.tga", stone(), TgaPacking::RunLength) &&
           writeTga(at + "water.tga", water(), TgaPacking::Uncompressed) &&
           writeJpeg(at + "marble.jpg", marble(), 90);
}
