#include "scene/volume_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

// How far outside a box's projected extent a pixel centre may lie and still
// be covered: the rasteriser snaps vertices to a fraction of a pixel and
// rounds differently from this code.
constexpr double PIXEL_SLACK = 0.05;
// Room round a caster's box for the rounding of the near plane's corners.
constexpr float WORLD_SLACK = 1e-3f;

struct Point4 {
    double x, y, z, w;
};

Point4 transform(const float* m, double x, double y, double z, double w)
{
    return {m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
            m[2] * x + m[6] * y + m[10] * z + m[14] * w, m[3] * x + m[7] * y + m[11] * z + m[15] * w};
}

double dot(const Vector3& a, const Vector3& b)
{
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 minus(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Whether the projections of the two point sets on `axis` are apart.
template <int N, int M>
bool apart(const Vector3& axis, const Vector3 (&a)[N], const Vector3 (&b)[M])
{
    if (axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f)
        return false;
    double aLow = dot(axis, a[0]), aHigh = aLow;
    for (int i = 1; i < N; ++i) {
        const double d = dot(axis, a[i]);
        aLow = std::min(aLow, d);
        aHigh = std::max(aHigh, d);
    }
    double bLow = dot(axis, b[0]), bHigh = bLow;
    for (int i = 1; i < M; ++i) {
        const double d = dot(axis, b[i]);
        bLow = std::min(bLow, d);
        bHigh = std::max(bHigh, d);
    }
    return aHigh < bLow || bHigh < aLow;
}

}  // namespace

VolumeView VolumeView::current(bool zPassOnly)
{
    VolumeView view;
    view.zPassOnly = zPassOnly;
    float projection[16];
    float modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    view.drawn = {view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]};
    view.scissored = glIsEnabled(GL_SCISSOR_TEST);
    if (view.scissored) {
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        const int x0 = std::max(box[0], view.drawn.x), y0 = std::max(box[1], view.drawn.y);
        const int x1 = std::min(box[0] + box[2], view.drawn.x + view.drawn.width);
        const int y1 = std::min(box[1] + box[3], view.drawn.y + view.drawn.height);
        view.drawn = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(projection[4 * k + row]) * modelview[4 * column + k];
            view.clip[4 * column + row] = static_cast<float>(sum);
        }
    // The viewport's corners at the near end of the depth range, back in the world.
    double model[16], project[16];
    for (int i = 0; i < 16; ++i) {
        model[i] = modelview[i];
        project[i] = projection[i];
    }
    const double x0 = view.viewport[0], x1 = x0 + view.viewport[2];
    const double y0 = view.viewport[1], y1 = y0 + view.viewport[3];
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < 4; ++k) {
        double x, y, z;
        if (gluUnProject(corners[k][0], corners[k][1], 0.0, model, project, view.viewport, &x, &y, &z) != GL_TRUE) {
            // No rectangle to speak of: every caster may shadow it.
            for (Vector3& c : view.nearCorners)
                c = {std::nanf(""), std::nanf(""), std::nanf("")};
            return view;
        }
        view.nearCorners[k] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    return view;
}

bool VolumeView::pixelsOf(const Box3& box, PixelBox& pixels) const
{
    if (box.empty() || viewport[2] <= 0 || viewport[3] <= 0 || drawn.width <= 0 || drawn.height <= 0)
        return false;
    // The box's corners in clip coordinates, and how far each lies in front
    // of the near plane (z + w).
    Point4 c[8];
    double front[8];
    for (int k = 0; k < 8; ++k) {
        const Vector3 p = box.corner(k);
        c[k] = transform(clip, p.x, p.y, p.z, 1.0);
        front[k] = c[k].z + c[k].w;
    }
    double xLow = 1e300, xHigh = -1e300, yLow = 1e300, yHigh = -1e300;
    bool any = false;
    bool unbounded = false;
    auto take = [&](const Point4& q) {
        if (!(q.w > 0.0)) {
            unbounded = true;
            return;
        }
        xLow = std::min(xLow, q.x / q.w);
        xHigh = std::max(xHigh, q.x / q.w);
        yLow = std::min(yLow, q.y / q.w);
        yHigh = std::max(yHigh, q.y / q.w);
        any = true;
    };
    for (int k = 0; k < 8; ++k)
        if (front[k] >= 0.0)
            take(c[k]);
    // Where the box's edges cross the near plane.
    for (int k = 0; k < 8; ++k)
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int j = k | bit;
            if (j == k || (front[k] >= 0.0) == (front[j] >= 0.0))
                continue;
            const double t = front[k] / (front[k] - front[j]);
            take({c[k].x + t * (c[j].x - c[k].x), c[k].y + t * (c[j].y - c[k].y), c[k].z + t * (c[j].z - c[k].z),
                  c[k].w + t * (c[j].w - c[k].w)});
        }
    if (!any && !unbounded)
        return false;
    const int left = drawn.x, bottom = drawn.y;
    const int right = drawn.x + drawn.width - 1, top = drawn.y + drawn.height - 1;
    int x0 = left, x1 = right, y0 = bottom, y1 = top;
    if (!unbounded) {
        // Pixel i is covered when its centre i + 0.5 lies within the extent.
        auto first = [](double low) { return static_cast<int>(std::ceil(std::max(low - 0.5 - PIXEL_SLACK, -1e9))); };
        auto last = [](double high) { return static_cast<int>(std::floor(std::min(high - 0.5 + PIXEL_SLACK, 1e9))); };
        x0 = std::max(left, first(viewport[0] + (xLow + 1.0) * 0.5 * viewport[2]));
        x1 = std::min(right, last(viewport[0] + (xHigh + 1.0) * 0.5 * viewport[2]));
        y0 = std::max(bottom, first(viewport[1] + (yLow + 1.0) * 0.5 * viewport[3]));
        y1 = std::min(top, last(viewport[1] + (yHigh + 1.0) * 0.5 * viewport[3]));
    }
    if (x0 > x1 || y0 > y1)
        return false;
    pixels = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

bool VolumeView::nearPlaneMayBeShadowed(const Box3& caster, const Vector3& light) const
{
    if (caster.empty())
        return false;
    const Vector3 pyramid[5] = {light, nearCorners[0], nearCorners[1], nearCorners[2], nearCorners[3]};
    for (const Vector3& p : pyramid)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return true;
    Vector3 box[8];
    for (int k = 0; k < 8; ++k) {
        const Vector3 p = caster.corner(k);
        box[k] = {p.x + (k & 1 ? WORLD_SLACK : -WORLD_SLACK), p.y + (k & 2 ? WORLD_SLACK : -WORLD_SLACK),
                  p.z + (k & 4 ? WORLD_SLACK : -WORLD_SLACK)};
    }
    // Separating axes of a box and a pyramid: the box's three axes, the
    // pyramid's faces, and the crossings of the box's axes with the
    // pyramid's edges. Any one that keeps them apart proves the rectangle
    // outside the shadow.
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Vector3& axis : axes)
        if (apart(axis, pyramid, box))
            return false;
    const Vector3* n = nearCorners;
    if (apart(cross(minus(n[1], n[0]), minus(n[3], n[0])), pyramid, box))
        return false;
    Vector3 edges[8];
    for (int k = 0; k < 4; ++k) {
        edges[k] = minus(n[(k + 1) % 4], n[k]);
        edges[4 + k] = minus(n[k], light);
        if (apart(cross(minus(n[k], light), minus(n[(k + 1) % 4], light)), pyramid, box))
            return false;
    }
    for (const Vector3& axis : axes)
        for (const Vector3& edge : edges)
            if (apart(cross(axis, edge), pyramid, box))
                return false;
    return true;
}
