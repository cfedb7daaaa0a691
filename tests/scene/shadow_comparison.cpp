/*
 * Turns depth, stencil and colour buffers read back from GL into a per-pixel verdict on shadows,
 * by casting rays from the reconstructed surface points. FrameBuffers::read fills the arrays;
 * compareShadows walks a grid over them, drops pixels whose neighbourhood is ambiguous, and sets
 * the stencil and colour of the rest against ShadowCounter. The small geometric helpers decide
 * what is flat and where a ray starts, and volumesAtPixel applies the same start to a single pixel
 * without the neighbourhood tests. The resulting ShadowAgreement carries the tallies for summary()
 * and the marks that writeComparisonPicture paints over a copy of the frame.
 */
#include "tests/scene/shadow_comparison.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int REACH = 2;                               // pixels around a sample that must be clean
constexpr int BLOCK = 2 * REACH + 1;
// Also the centre's index in the REGION arrays: of indices 0 to 6, the block takes 1 to 5, the
// ring 0 and 6, and the sampled pixel 3.
constexpr int MARGIN = REACH + 1;                      // the block and a ring round it
constexpr int REGION = BLOCK + 2;
constexpr double DEPTH_STEP = 1.0 / 16777215.0;        // one step of a 24-bit depth buffer
constexpr std::size_t EXAMPLES_KEPT = 8;
constexpr int STENCIL_CLEAR = 128;

}  // namespace

bool breaksPlane(double a, double b, double c)
{
    const double bend = std::fabs(a - 2.0 * b + c);
    // Depths 0.50, 0.51, 0.52 bend by 0 and pass; 0.50, 0.50, 0.51 bend by 0.01 against a limit of
    // about 0.0025 and break. The constant term covers surfaces of nearly equal depth, where the
    // slopes are close to zero and rounding alone would exceed a quarter of them.
    return bend > 0.25 * (std::fabs(b - a) + std::fabs(c - b)) + 4.0 * DEPTH_STEP;
}

double surfaceOffset(const Point3& point, const Point3& eye)
{
    const double distance = length(point - eye);
    // At distance 10 this gives 0.00031. The constant keeps the offset above zero however near the
    // eye is.
    return 1e-5 + 3e-6 * distance * distance;
}

Point3 offSurface(const Point3& point, const Point3& east, const Point3& west, const Point3& north,
                  const Point3& south, double offset, const Point3& light)
{
    Point3 normal = cross(east - west, north - south);
    const double size = length(normal);
    // Neighbours that coincide or lie on one line give no normal, and dividing by size would fail;
    // written as a negation, the test catches NaN too.
    if (!(size > 0.0))
        return point;
    normal = (offset / size) * normal;
    // The sign of the cross product therefore does not matter, nor does the winding of the
    // neighbours.
    if (dot(normal, light - point) < 0.0)
        normal = -1.0 * normal;
    return point + normal;
}

int volumesAtPixel(const FrameBuffers& frame, const Unprojection& unprojection, const Point3& eye,
                   const ShadowCounter& counter, int x, int y)
{
    const Point3& light = counter.lightPosition();
    // The bounds come first so that depthAt is never reached with an outside pixel; the border
    // itself is refused because the normal needs all four neighbours.
    if (x < 1 || y < 1 || x + 1 >= frame.width || y + 1 >= frame.height || frame.depthAt(x, y) >= 1.0f)
        return -1;
    auto world = [&](int i, int j) { return unprojection.world(i + 0.5, j + 0.5, frame.depthAt(i, j)); };
    const Point3 point = world(x, y);
    const Point3 start = offSurface(point, world(x + 1, y), world(x - 1, y), world(x, y + 1), world(x, y - 1),
                                    surfaceOffset(point, eye), light);
    return counter.count(start);
}

FrameBuffers FrameBuffers::read(int width, int height)
{
    FrameBuffers frame;
    frame.width = width;
    frame.height = height;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    frame.depth.resize(count);
    frame.stencil.resize(count);
    frame.rgb.resize(3 * count);
    // Rows must be packed without padding, as blackAt and the picture index them. With GL's
    // default alignment of 4, a width of 801 would make RGB rows of 2404 bytes instead of 2403,
    // skewing the image and overrunning the vector.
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
    char text[400];
    std::snprintf(text, sizeof text,
                  "%d pixels counted (%d in shadow by the ray cast): %.2f %% agree by stencil, %.2f %% by colour; "
                  "%.2f %% of %d agree in the count of volumes; skipped: %d near a silhouette, %d at the light, "
                  "of %d sampled surface pixels",
                  counted, shadowedByRays, stencilRate(), colourRate(), countRate(), countsCompared, nearEdges,
                  nearLight, surfacePixels);
    return text;
}

ShadowAgreement compareShadows(const FrameBuffers& frame, const Unprojection& unprojection, const Point3& eye,
                               const Point3& light, const RayCaster& casters, const ComparisonSettings& settings)
{
    ShadowAgreement result;
    const ShadowCounter counter(casters, light);
    // Rows count from the bottom, so the skipped ones have the highest y. With height 600 and 24
    // rows skipped, top is 573: the highest sample is at most 572 and its region ends at row 575
    // or below.
    const int top = frame.height - settings.topRowsSkipped - MARGIN;
    const int half = settings.stride / 2;
    for (int y = MARGIN + half; y < top; y += settings.stride) {
        for (int x = MARGIN + half; x < frame.width - MARGIN; x += settings.stride) {
            if (frame.depthAt(x, y) >= 1.0f)
                continue;
            ++result.surfacePixels;
            // Each surface pixel ends in exactly one of nearEdges, nearLight and counted, so the
            // three add up to surfacePixels.
            auto skip = [&](SampleMark::Kind kind, int& counter) {
                ++counter;
                result.marks.push_back({x, y, kind});
            };

            // The depths of the block and of a ring of one pixel round it
            // (for the normals of the block's edge), row by row from the
            // bottom left: region[j][i] is pixel (x - MARGIN + i, y - MARGIN + j).
            double depth[REGION][REGION];
            bool background = false;
            for (int j = 0; j < REGION; ++j)
                for (int i = 0; i < REGION; ++i) {
                    depth[j][i] = frame.depthAt(x - MARGIN + i, y - MARGIN + j);
                    background = background || depth[j][i] >= 1.0;
                }
            bool edge = background;
            // The middle of each triple runs from 2 to 4, so the triples stay inside the block;
            // the second call swaps the indices to test columns. The ring is only checked for
            // background.
            for (int j = 1; j <= BLOCK && !edge; ++j)
                for (int i = 2; i < BLOCK && !edge; ++i)
                    edge = breaksPlane(depth[j][i - 1], depth[j][i], depth[j][i + 1]) ||
                           breaksPlane(depth[i - 1][j], depth[i][j], depth[i + 1][j]);
            if (edge) {
                skip(SampleMark::Skipped, result.nearEdges);
                continue;
            }

            Point3 world[REGION][REGION];
            bool atLight = false;
            for (int j = 0; j < REGION; ++j)
                for (int i = 0; i < REGION; ++i) {
                    // The half added to each coordinate aims at the pixel's centre, where its
                    // depth was sampled.
                    world[j][i] = unprojection.world(x - MARGIN + i + 0.5, y - MARGIN + j + 0.5, depth[j][i]);
                    atLight = atLight || length(world[j][i] - light) < settings.markerRadius;
                }
            if (atLight) {
                skip(SampleMark::Skipped, result.nearLight);
                continue;
            }

            const Point3& centre = world[MARGIN][MARGIN];
            const double offset = surfaceOffset(centre, eye);
            // The ray cast's answer at a pixel of the block, from a start off
            // the surface along the pixel's own normal (from its four
            // neighbours), on the side where the light is.
            auto start = [&](int i, int j) {
                // Valid for i and j from 1 to BLOCK only, since the neighbours reach one step
                // further, into the ring.
                return offSurface(world[j][i], world[j][i + 1], world[j][i - 1], world[j + 1][i], world[j - 1][i],
                                  offset, light);
            };
            auto inShadow = [&](int i, int j) { return counter.shadowed(start(i, j)); };

            const bool shadowed = inShadow(MARGIN, MARGIN);
            // Stops at the first pixel that differs, which spares the remaining ray casts.
            bool oracleEdge = false;
            for (int j = 1; j <= BLOCK && !oracleEdge; ++j)
                for (int i = 1; i <= BLOCK && !oracleEdge; ++i)
                    if (i != MARGIN || j != MARGIN)
                        oracleEdge = inShadow(i, j) != shadowed;
            if (oracleEdge) {
                skip(SampleMark::Skipped, result.nearEdges);
                continue;
            }

            // The count of volumes, where the whole block lies in the same
            // number of them: along the edge of one shadow inside another the
            // count changes as the class does at a shadow's edge.
            int volumes = 0;
            // A lit block keeps volumes at 0 and is still compared: its stencil must be exactly
            // 128.
            bool countEdge = false;
            if (shadowed) {
                volumes = counter.count(start(MARGIN, MARGIN));
                for (int j = 1; j <= BLOCK && !countEdge; ++j)
                    for (int i = 1; i <= BLOCK && !countEdge; ++i)
                        if (i != MARGIN || j != MARGIN)
                            countEdge = counter.count(start(i, j)) != volumes;
            }

            ++result.counted;
            result.shadowedByRays += shadowed;
            const int stencil = frame.stencilAt(x, y);
            const bool black = frame.blackAt(x, y);
            const bool stencilAgrees = (stencil != STENCIL_CLEAR) == shadowed;
            const bool colourAgrees = black == shadowed;
            // With volumes 2 the stencil must be 130; a value of 129 passes the stencil test but
            // fails here. A count edge passes so that it cannot turn the pixel's mark red, and the
            // tallies below leave it out.
            const bool countAgrees = countEdge || stencil == STENCIL_CLEAR + volumes;
            result.stencilAgrees += stencilAgrees;
            result.colourAgrees += colourAgrees;
            result.countsCompared += !countEdge;
            result.countAgrees += !countEdge && countAgrees;
            if (!countEdge)
                result.countSamples.push_back({x, y, volumes});
            const bool agrees = stencilAgrees && colourAgrees && countAgrees;
            result.marks.push_back({x, y, agrees ? SampleMark::Agrees : SampleMark::Disagrees});
            // Only the examples are capped; marks and tallies still take in every later
            // disagreement.
            if (!agrees && result.examples.size() < EXAMPLES_KEPT)
                result.examples.push_back({x, y, centre, stencil, black, volumes});
        }
    }
    return result;
}

bool writeComparisonPicture(const std::string& path, const FrameBuffers& frame, const ShadowAgreement& agreement)
{
    std::vector<std::uint8_t> picture(frame.rgb);
    for (const SampleMark& mark : agreement.marks) {
        // Indexed by SampleMark::Kind, so the order must follow that enum.
        const std::uint8_t colours[3][3] = {{0, 255, 0}, {255, 0, 0}, {128, 128, 128}};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // The 3 x 3 square needs no clipping, because compareShadows places marks at least
                // MARGIN pixels from the frame's border.
                const std::size_t at = 3 * (static_cast<std::size_t>(mark.y + dy) * frame.width + mark.x + dx);
                for (int c = 0; c < 3; ++c)
                    picture[at + c] = colours[mark.kind][c];
            }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
    // PPM stores the top row first, while the buffer starts at the bottom, so the rows are written
    // in reverse.
    for (int y = frame.height - 1; y >= 0; --y)
        std::fwrite(&picture[3 * static_cast<std::size_t>(y) * frame.width], 1, 3 * frame.width, file);
    return std::fclose(file) == 0;
}
