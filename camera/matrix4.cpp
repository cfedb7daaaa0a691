/*
 * Spreads three row vectors over a column-major array, one component to a column.
 */
#include "camera/matrix4.h"

void Matrix4::setRows(Vector3 r0, Vector3 r1, Vector3 r2)
{
    const Vector3 rows[3] = {r0, r1, r2};
    for (int i = 0; i < 3; ++i) {
        m[i] = rows[i].x;
        m[4 + i] = rows[i].y;
        m[8 + i] = rows[i].z;
    }
}
