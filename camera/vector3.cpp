/*
 * Normalises and turns vectors in place; rotateAboutY is the special case of rotate for the
 * vertical axis and leaves y alone.
 */
#include "camera/vector3.h"

#include <cmath>

void Vector3::normalize()
{
    float length = std::sqrt(x * x + y * y + z * z);
    // For a zero vector the divisions below would be 0 / 0 and give NaN.
    if (length == 0.0f || std::isnan(length)) {
        x = y = z = 0.0f;
        return;
    }
    x /= length;
    y /= length;
    z /= length;
}

void Vector3::rotate(float degrees, Vector3 axis)
{
    float theta = degrees * DEGREES_TO_RADIANS;
    axis.normalize();
    float c = std::cos(theta);
    float s = std::sin(theta);
    float t = 1.0f - c;
    float ux = axis.x, uy = axis.y, uz = axis.z;
    // Each result needs the old components, which the assignments below overwrite.
    float ox = x, oy = y, oz = z;
    // Rodrigues' rotation matrix, one row per line; it holds only for a unit axis.
    x = (t * ux * ux + c) * ox + (t * ux * uy - s * uz) * oy + (t * ux * uz + s * uy) * oz;
    y = (t * ux * uy + s * uz) * ox + (t * uy * uy + c) * oy + (t * uy * uz - s * ux) * oz;
    z = (t * ux * uz - s * uy) * ox + (t * uy * uz + s * ux) * oy + (t * uz * uz + c) * oz;
}

void Vector3::rotateAboutY(float degrees)
{
    float theta = degrees * DEGREES_TO_RADIANS;
    float c = std::cos(theta);
    float s = std::sin(theta);
    float ox = x, oz = z;
    x = c * ox + s * oz;
    z = c * oz - s * ox;
}
