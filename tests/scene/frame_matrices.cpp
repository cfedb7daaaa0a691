/*
 * Rebuilds the frame's camera transform in double precision and runs it backwards, from a pixel
 * and its depth to a world point. A pose taken from the camera goes through viewMatrix, and
 * frameProjection supplies the other half. Unprojection multiplies the two and inverts the product
 * once, when it is constructed; world then only applies the stored inverse. A caller has to check
 * valid() first, since after a failed inversion the stored matrix is still the identity.
 */
#include "tests/scene/frame_matrices.h"

#include <cmath>
#include <utility>

#include "camera/camera.h"

namespace {

Point3 point(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

}  // namespace

Matrix4d operator*(const Matrix4d& a, const Matrix4d& b)
{
    Matrix4d product;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Row i of a times column j of b. With column vectors the right-hand matrix acts
            // first, so projection * view applies the view before the projection.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * k + i] * b.m[4 * j + k];
            product.m[4 * j + i] = sum;
        }
    return product;
}

bool invert(const Matrix4d& a, Matrix4d& out)
{
    // Gauss-Jordan elimination with partial pivoting on [a | I], row-major.
    double work[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            work[i][j] = a.m[4 * j + i];
            work[i][4 + j] = i == j ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        // The largest remaining entry becomes the pivot, which limits rounding. The row exchange
        // is also needed for correctness: a camera turned by 90 degrees has zeros on the diagonal
        // of its view although the matrix is invertible.
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column]))
                pivot = row;
        // Zero here means the whole rest of the column is zero. Only an exact zero counts as
        // singular.
        if (work[pivot][column] == 0.0)
            return false;
        std::swap(work[pivot], work[column]);
        // Read before the loop, which overwrites the pivot itself with 1.
        const double scale = 1.0 / work[column][column];
        for (double& value : work[column])
            value *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            // Copied first, because the loop below turns this very element into 0 while later
            // columns still need it.
            const double factor = work[row][column];
            for (int j = 0; j < 8; ++j)
                work[row][j] -= factor * work[column][j];
        }
    }
    // The left half is now the identity and the right half the inverse. Since out is written only
    // here, it may be the same object as a.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[4 * j + i] = work[i][4 + j];
    return true;
}

Matrix4d frameProjection(int width, int height, double far, bool infiniteFar)
{
    const double near = 0.1;
    const double aspect = static_cast<double>(width) / static_cast<double>(height == 0 ? 1 : height);
    // Half of the 45 degree field of view, 22.5 degrees, gives f of about 2.414.
    const double f = 1.0 / std::tan(45.0 * M_PI / 360.0);
    Matrix4d p;
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = (far + near) / (near - far);
    p.m[11] = -1.0;
    p.m[14] = 2.0 * far * near / (near - far);
    // The matrix starts as the identity, so this 1 must be cleared for clip w to be exactly -z of
    // the eye space.
    p.m[15] = 0.0;
    if (infiniteFar) {
        // The limits of the two terms above as far grows; the argument far then has no effect.
        p.m[10] = -1.0;
        p.m[14] = -2.0 * near;
    }
    return p;
}

CameraPose poseOf(const Camera& camera)
{
    return {point(camera.position), point(camera.forward), point(camera.up), point(camera.right)};
}

Matrix4d viewMatrix(const CameraPose& pose)
{
    Matrix4d v;
    const Point3 rows[3] = {pose.right, pose.up, -1.0 * pose.forward};
    for (int i = 0; i < 3; ++i) {
        v.m[i] = rows[i].x;
        v.m[4 + i] = rows[i].y;
        v.m[8 + i] = rows[i].z;
        // Moves the eye to the origin. For an eye at (0, 0, 10) looking along -z, the third row is
        // (0, 0, 1) and its last element -10. The axes must be perpendicular and of unit length
        // for this to be a rigid move.
        v.m[12 + i] = -dot(rows[i], pose.position);
    }
    return v;
}

Unprojection::Unprojection(const Matrix4d& projection, const Matrix4d& view, int width, int height)
    : width(width), height(height)
{
    ok = invert(projection * view, inverse);
}

Point3 Unprojection::world(double x, double y, double depth) const
{
    // Window to normalised coordinates: x = 400 in a width of 800 gives 0, and depth 0..1 spreads
    // to -1..1.
    const double ndc[4] = {2.0 * x / width - 1.0, 2.0 * y / height - 1.0, 2.0 * depth - 1.0, 1.0};
    double out[4] = {};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            out[i] += inverse.m[4 * k + i] * ndc[k];
    // The perspective divide. With the far plane at infinity, depth 1 lies infinitely far away and
    // out[3] comes to 0 or close to it, so such a pixel has no usable world point.
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}
