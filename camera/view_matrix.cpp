#include <GL/gl.h>

#include "camera/camera.h"
#include "camera/matrix4.h"

// Rows right, up and -forward map the camera's axes to eye-space +x, +y and
// -z; the translation is that rotation applied to -position, so the eye lands
// at the origin. The vectors are used as the camera holds them: with right =
// forward x up this is the matrix gluLookAt builds.
void Camera::loadView()
{
    Matrix4 view;
    view.setRows(right, up, forward.negated());
    for (int i = 0; i < 3; ++i)
        view[12 + i] = view[i] * -position.x + view[4 + i] * -position.y + view[8 + i] * -position.z + view[12 + i];
    glLoadMatrixf(view.m);
}
