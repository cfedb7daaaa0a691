#include "tests/scene/shadow_comparison.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int REACH = 2;                               // pixels around a sample that must be clean
constexpr int BLOCK = 2 * REACH + 1;
constexpr double DEPTH_STEP = 1.0 / 16777215.0;        // one step of a 24-bit depth buffer
constexpr std::size_t EXAMPLES_KEPT = 8;

// Three neighbours in a row or column: does the depth break the plane here?
bool breaksPlane(double a, double b, double c)
{
    const double bend = std::fabs(a - 2.0 * b + c);
    return bend > 0.25 * (std::fabs(b - a) + std::fabs(c - b)) + 4.0 * DEPTH_STEP;
}

}  // namespace

FrameBuffers FrameBuffers::read(int width, int height)
{
    FrameBuffers frame;
    frame.width = width;
    frame.height = height;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    frame.depth.resize(count);
    frame.stencil.resize(count);
    frame.rgb.resize(3 * count);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, frame.depth.data());
    glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, frame.stencil.data());
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    return frame;
}

bool FrameBuffers::blackAt(int x, int y) const
{
    const std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

std::string ShadowAgreement::summary() const
{
    char text[320];
    std::snprintf(text, sizeof text,
                  "%d pixels counted (%d in shadow by the ray cast), %.2f %% agree by stencil, %.2f %% by colour; "
                  "skipped: %d near a silhouette, %d at the light, of %d sampled surface pixels",
                  counted, shadowedByRays, stencilRate(), colourRate(), nearEdges, nearLight, surfacePixels);
    return text;
}

ShadowAgreement compareShadows(const FrameBuffers& frame, const Unprojection& unprojection, const Point3& eye,
                               const Point3& light, const RayCaster& casters, const ComparisonSettings& settings)
{
    ShadowAgreement result;
    const int top = frame.height - settings.topRowsSkipped - REACH;
    const int half = settings.stride / 2;
    for (int y = REACH + half; y < top; y += settings.stride) {
        for (int x = REACH + half; x < frame.width - REACH; x += settings.stride) {
            if (frame.depthAt(x, y) >= 1.0f)
                continue;
            ++result.surfacePixels;
            auto skip = [&](SampleMark::Kind kind, int& counter) {
                ++counter;
                result.marks.push_back({x, y, kind});
            };

            // The block's depths, row by row from the bottom left.
            double depth[BLOCK][BLOCK];
            bool background = false;
            for (int j = 0; j < BLOCK; ++j)
                for (int i = 0; i < BLOCK; ++i) {
                    depth[j][i] = frame.depthAt(x - REACH + i, y - REACH + j);
                    background = background || depth[j][i] >= 1.0;
                }
            bool edge = background;
            for (int j = 0; j < BLOCK && !edge; ++j)
                for (int i = 1; i + 1 < BLOCK && !edge; ++i)
                    edge = breaksPlane(depth[j][i - 1], depth[j][i], depth[j][i + 1]) ||
                           breaksPlane(depth[i - 1][j], depth[i][j], depth[i + 1][j]);
            if (edge) {
                skip(SampleMark::Skipped, result.nearEdges);
                continue;
            }

            Point3 world[BLOCK][BLOCK];
            bool atLight = false;
            for (int j = 0; j < BLOCK; ++j)
                for (int i = 0; i < BLOCK; ++i) {
                    world[j][i] = unprojection.world(x - REACH + i + 0.5, y - REACH + j + 0.5, depth[j][i]);
                    atLight = atLight || length(world[j][i] - light) < settings.markerRadius;
                }
            if (atLight) {
                skip(SampleMark::Skipped, result.nearLight);
                continue;
            }

            const Point3& centre = world[REACH][REACH];
            Point3 normal = cross(world[REACH][BLOCK - 1] - world[REACH][0], world[BLOCK - 1][REACH] - world[0][REACH]);
            const double normalLength = length(normal);
            if (!(normalLength > 0.0)) {
                skip(SampleMark::Skipped, result.nearEdges);
                continue;
            }
            normal = (1.0 / normalLength) * normal;
            if (dot(normal, eye - centre) < 0.0)
                normal = -1.0 * normal;
            const double distance = length(centre - eye);
            const double offset = 2e-3 + 3e-6 * distance * distance;
            auto inShadow = [&](const Point3& p) { return casters.blocked(p + offset * normal, light); };

            const bool shadowed = inShadow(centre);
            bool oracleEdge = false;
            for (int j = 0; j < BLOCK && !oracleEdge; ++j)
                for (int i = 0; i < BLOCK && !oracleEdge; ++i)
                    if (i != REACH || j != REACH)
                        oracleEdge = inShadow(world[j][i]) != shadowed;
            if (oracleEdge) {
                skip(SampleMark::Skipped, result.nearEdges);
                continue;
            }

            ++result.counted;
            result.shadowedByRays += shadowed;
            const int stencil = frame.stencilAt(x, y);
            const bool black = frame.blackAt(x, y);
            const bool stencilAgrees = (stencil != 128) == shadowed;
            const bool colourAgrees = black == shadowed;
            result.stencilAgrees += stencilAgrees;
            result.colourAgrees += colourAgrees;
            const bool agrees = stencilAgrees && colourAgrees;
            result.marks.push_back({x, y, agrees ? SampleMark::Agrees : SampleMark::Disagrees});
            if (!agrees && result.examples.size() < EXAMPLES_KEPT)
                result.examples.push_back({x, y, centre, stencil, black, shadowed});
        }
    }
    return result;
}

bool writeComparisonPicture(const std::string& path, const FrameBuffers& frame, const ShadowAgreement& agreement)
{
    std::vector<std::uint8_t> picture(frame.rgb);
    for (const SampleMark& mark : agreement.marks) {
        const std::uint8_t colours[3][3] = {{0, 255, 0}, {255, 0, 0}, {128, 128, 128}};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::size_t at = 3 * (static_cast<std::size_t>(mark.y + dy) * frame.width + mark.x + dx);
                for (int c = 0; c < 3; ++c)
                    picture[at + c] = colours[mark.kind][c];
            }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
    for (int y = frame.height - 1; y >= 0; --y)
        std::fwrite(&picture[3 * static_cast<std::size_t>(y) * frame.width], 1, 3 * frame.width, file);
    return std::fclose(file) == 0;
}
