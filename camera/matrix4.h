// A 4 x 4 float matrix in OpenGL's order, column after column: the element of
// row i and column j is m[4 * j + i]. A new matrix is the identity.
#pragma once

#include "camera/vector3.h"

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Rows 0, 1 and 2 of the upper-left 3 x 3 become r0, r1 and r2; the other
    // seven elements stay.
    void setRows(Vector3 r0, Vector3 r1, Vector3 r2);

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
};
