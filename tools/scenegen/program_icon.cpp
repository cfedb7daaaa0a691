#include "tools/scenegen/program_icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/scenegen/png_writer.h"

namespace {

struct Point2 {
    double x, y;
};

struct Colour {
    double r, g, b, a;
};

// Inside a convex polygon given in either winding.
bool inside(const std::vector<Point2>& polygon, Point2 p)
{
    int sign = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point2 a = polygon[i];
        const Point2 b = polygon[(i + 1) % polygon.size()];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int side = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (side != 0) {
            if (sign != 0 && side != sign)
                return false;
            sign = side;
        }
    }
    return true;
}

// A square with rounded corners, from `low` to `high` on both axes.
bool insideTile(Point2 p, double low, double high, double radius)
{
    const double cx = std::clamp(p.x, low + radius, high - radius);
    const double cy = std::clamp(p.y, low + radius, high - radius);
    return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= radius * radius;
}

// The colour of one point of the icon, in coordinates of 0 to ICON_SIZE, y down.
Colour iconAt(Point2 p)
{
    const double s = ICON_SIZE / 64.0;
    if (!insideTile(p, 2 * s, 62 * s, 11 * s))
        return {0, 0, 0, 0};

    // The light: a white star of six rays about a disc, upper left.
    const Point2 light{17 * s, 15 * s};
    const double dx = p.x - light.x, dy = p.y - light.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double angle = std::atan2(dy, dx);
    const double ray = std::fabs(std::sin(3 * angle));  // 0 along the six rays
    if (distance < 4.2 * s || (distance < 10 * s && ray < 0.3 * (1 - distance / (10 * s)) + 0.05))
        return {255, 255, 250, 255};

    // The column and its shadow, which falls away from the light.
    const std::vector<Point2> front = {{30 * s, 20 * s}, {39 * s, 20 * s}, {39 * s, 45 * s}, {30 * s, 45 * s}};
    const std::vector<Point2> side = {{39 * s, 20 * s}, {43 * s, 18 * s}, {43 * s, 43 * s}, {39 * s, 45 * s}};
    const std::vector<Point2> top = {{30 * s, 20 * s}, {34 * s, 18 * s}, {43 * s, 18 * s}, {39 * s, 20 * s}};
    const std::vector<Point2> shadow = {{30 * s, 45 * s}, {43 * s, 43 * s}, {62 * s, 56 * s}, {62 * s, 62 * s},
                                        {52 * s, 62 * s}};
    if (inside(top, p))
        return {246, 242, 232, 255};
    if (inside(front, p))
        return {228, 220, 204, 255};
    if (inside(side, p))
        return {176, 166, 150, 255};
    if (p.y >= 40 * s && inside(shadow, p))
        return {0, 0, 0, 255};

    // The paved floor, lighter towards the light, with joints; the dark night above it.
    if (p.y >= 40 * s) {
        const double shade = 1.0 - 0.25 * std::min(1.0, std::hypot(p.x - light.x, p.y - 40 * s) / (50 * s));
        const bool joint = std::fmod(p.y - 40 * s, 7 * s) < 0.7 * s ||
                           std::fmod(p.x + (p.y - 40 * s) * 0.6, 10 * s) < 0.7 * s;
        const double base = joint ? 0.82 : 1.0;
        return {214 * shade * base, 192 * shade * base, 150 * shade * base, 255};
    }
    return {34, 40, 62, 255};
}

}  // namespace

Picture programIcon()
{
    // Four by four samples a pixel, for smooth edges.
    constexpr int SAMPLES = 4;
    Picture icon(ICON_SIZE, ICON_SIZE, 4);
    for (int y = 0; y < ICON_SIZE; ++y)
        for (int x = 0; x < ICON_SIZE; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < SAMPLES; ++j)
                for (int i = 0; i < SAMPLES; ++i) {
                    const Colour c = iconAt({x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES});
                    // Colours weighted by their cover, so that the edge does not darken.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            std::uint8_t* px = icon.at(x, y);
            px[0] = static_cast<std::uint8_t>(a > 0 ? std::lround(r / a) : 0);
            px[1] = static_cast<std::uint8_t>(a > 0 ? std::lround(g / a) : 0);
            px[2] = static_cast<std::uint8_t>(a > 0 ? std::lround(b / a) : 0);
            px[3] = static_cast<std::uint8_t>(std::lround(a / (SAMPLES * SAMPLES)));
        }
    return icon;
}

bool writeProgramIcon(const std::string& path)
{
    return writePng(path, programIcon());
}
