// The frame's projection and view worked out on the CPU from the camera's
// fields and the window size, in double precision, and their inverse, which
// takes a pixel and its depth back to the world point it shows.
//
// The tests build these themselves rather than read GL_PROJECTION_MATRIX after
// a frame: the frame ends in text mode, so what is left in the matrices then
// says nothing reliable about the passes. The formulas are those of
// gluPerspective and of the camera's view (rows right, up and -forward, the
// eye moved to the origin), with the far plane moved to infinity for z-fail.
#pragma once

#include "tests/scene/ray_caster.h"

// Column-major, as OpenGL stores matrices: row i, column j is m[4 * j + i].
struct Matrix4d {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Matrix4d operator*(const Matrix4d& a, const Matrix4d& b);
// False (and `out` untouched) for a singular matrix.
bool invert(const Matrix4d& a, Matrix4d& out);

// gluPerspective(45, width / height, 0.1, far) and, with `infiniteFar`, the
// same with the far plane at infinity (elements 10, 11 and 14 at -1, -1, -0.2).
Matrix4d frameProjection(int width, int height, double far, bool infiniteFar);

struct CameraPose {
    Point3 position;
    Point3 forward;
    Point3 up;
    Point3 right;
};
class Camera;
// The camera's eye and axes as they stand.
CameraPose poseOf(const Camera& camera);
Matrix4d viewMatrix(const CameraPose& pose);

// Window point (x, y from the bottom left, depth in 0..1) to the world, by the
// inverse of projection * view for a viewport of width by height.
class Unprojection {
public:
    Unprojection(const Matrix4d& projection, const Matrix4d& view, int width, int height);
    bool valid() const { return ok; }
    Point3 world(double x, double y, double depth) const;

private:
    Matrix4d inverse;
    int width;
    int height;
    bool ok = false;
};
