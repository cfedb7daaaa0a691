// One frame of camera movement from the keyboard, the mouse and the wheel.
//
// Six amounts are gathered first (forward, up and strafe movement; pitch, yaw
// and roll), then the movement is applied along the axes as they were at the
// start of the frame, then the rotation in the mode's style. Movement and
// keyboard turns scale with the frame time; mouse input is per pixel and does
// not. In the orbit modes the movement carries `center` and the eye is put
// back at `distance` behind it along the new `forward`, so turning swings the
// eye around the centre.
#include <cmath>

#include "camera/camera.h"
#include "platform/virtual_keys.h"
#include "state/key_state.h"

namespace {

constexpr float FAST_SPEED = 5.0f;        // world units per second
constexpr float SLOW_SPEED = 1.0f;        // while Shift is held
constexpr float TURN_PER_STEP = 0.3f;     // keyboard radians per world unit of step
constexpr float MOUSE_TURN = 0.005f;      // radians per pixel
constexpr float DRAG_MOVE_FACTOR = 10.0f; // drag movement per radian of drag turn: 0.05 units per pixel
constexpr float WHEEL_NOTCH = 1.0f;       // world units of distance

}  // namespace

void Camera::navigate(float frameRate, std::int32_t mode)
{
    const bool orbiting = (mode & ORBIT_MODE_BIT) != 0;
    const std::int32_t style = mode & 0xFF;
    float moveForward = 0.0f, moveUp = 0.0f, strafe = 0.0f;
    float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;

    const float step = (active(Slow) ? SLOW_SPEED : FAST_SPEED) / frameRate;

    // The rest of the frame still moves the reset camera.
    if (active(ResetCamera))
        reset();

    if (active(MoveForward))
        moveForward = step;
    if (active(MoveBackward))
        moveForward -= step;
    if (active(MoveUp))
        moveUp = step;
    if (active(MoveDown))
        moveUp -= step;
    if (active(StrafeRight))
        strafe = step;
    if (active(StrafeLeft))
        strafe -= step;

    if (orbiting) {
        if (active(MoveFarther))
            distance += step;
        if (active(MoveNearer))
            distance -= step;
        if (distance < 0.0f)
            distance = 0.0f;
    }

    const float turn = TURN_PER_STEP * step;
    if (active(RollRight))
        roll = turn;
    if (active(RollLeft))
        roll -= turn;
    if (active(TurnLeft))
        yaw = turn;
    if (active(TurnRight))
        yaw -= turn;
    if (active(LookUp))
        pitch = turn;
    if (active(LookDown))
        pitch -= turn;

    if (mouseCaptured) {
        if (!windowHasFocus()) {
            letPointerGo();
        } else if (!pointerHeld) {
            // The focus came back: the cursor is taken where it is, and turns nothing yet.
            holdPointer();
        } else {
            // Measured from where it was parked, so that a window that moved
            // meanwhile turns nothing; then parked at the centre again.
            const Point parked = parkedCursor;
            // A cursor that cannot be read counts as not moved.
            Point cursor = parked;
            platform().getCursorPos(cursor);
            yaw -= static_cast<float>(cursor.x - parked.x) * MOUSE_TURN;
            pitch -= static_cast<float>(cursor.y - parked.y) * MOUSE_TURN;
            parkPointer();
        }
    }

    if (dragMode) {
        const bool left = KeyState[VK_LBUTTON] != 0;
        const bool rightButton = KeyState[VK_RBUTTON] != 0;
        if (dragging) {
            Point cursor = savedCursor;
            platform().getCursorPos(cursor);
            const float dx = static_cast<float>(cursor.x - savedCursor.x) * MOUSE_TURN;
            const float dy = static_cast<float>(cursor.y - savedCursor.y) * MOUSE_TURN;
            if (left && rightButton) {
                moveForward -= DRAG_MOVE_FACTOR * dy;
                roll += dx;
                // The walk style cannot roll, so a sideways drag turns instead.
                if (style == WALK_STYLE)
                    yaw -= dx;
            } else if (left) {
                yaw -= dx;
                pitch -= dy;
            } else if (rightButton) {
                strafe += DRAG_MOVE_FACTOR * dx;
                moveUp -= DRAG_MOVE_FACTOR * dy;
            } else {
                dragging = false;
                platform().showCursor(true);
            }
            // Back on the anchor, so a mouse held still moves nothing more.
            platform().setCursorPos(savedCursor.x, savedCursor.y);
        } else if (left || rightButton) {
            dragging = true;
            platform().getCursorPos(savedCursor);
            platform().showCursor(false);
        }

        // At most one notch each way per frame; in "q3" mode they wait here.
        if (KeyState[WHEEL_UP_SLOT]) {
            distance -= WHEEL_NOTCH;
            KeyState[WHEEL_UP_SLOT] = 0;
        }
        if (KeyState[WHEEL_DOWN_SLOT]) {
            distance += WHEEL_NOTCH;
            KeyState[WHEEL_DOWN_SLOT] = 0;
        }
        if (distance < 0.0f)
            distance = 0.0f;
    }

    // Along the axes of the start of the frame, vertical part included: moving
    // forward while looking down lowers the eye in the walk style too.
    const Vector3 move{moveForward * forward.x + moveUp * up.x + strafe * right.x,
                       moveForward * forward.y + moveUp * up.y + strafe * right.y,
                       moveForward * forward.z + moveUp * up.z + strafe * right.z};
    Vector3& moved = orbiting ? center : position;
    moved.x += move.x;
    moved.y += move.y;
    moved.z += move.z;

    if (style == FLY_STYLE)
        rotateFly(pitch, yaw, roll);
    else if (style == WALK_STYLE)
        rotateWalk(pitch, yaw);

    if (orbiting) {
        position.x = center.x - distance * forward.x;
        position.y = center.y - distance * forward.y;
        position.z = center.z - distance * forward.z;
    }

    loadView();
}

// The pitch turns about `right`, which the yaw keeps horizontal, so `right`
// never gains a vertical part and the view can reach a pole but not pass it:
// a pitch that would carry `forward` over the vertical stops exactly there,
// with `up` turned by the angle `forward` travelled.
void Camera::rotateWalk(float pitch, float yaw)
{
    const float yawDegrees = yaw * RADIANS_TO_DEGREES;
    forward.rotateAboutY(yawDegrees);
    right.rotateAboutY(yawDegrees);
    up.rotateAboutY(yawDegrees);

    const float pitchDegrees = pitch * RADIANS_TO_DEGREES;
    Vector3 turned = forward;
    turned.rotate(pitchDegrees, right);

    // Passing over the vertical flips the horizontal part of the view.
    if (turned.x * forward.x < 0.0f || turned.z * forward.z < 0.0f) {
        const float sense = turned.y < 0.0f ? -1.0f : 1.0f;
        const float pole = turned.y > 0.0f ? 1.0f : -1.0f;
        up.rotate(sense * std::acos(pole * forward.y) * RADIANS_TO_DEGREES, right);
        forward = Vector3{0.0f, pole, 0.0f};
    } else if (!(forward.y == 1.0f && pitch > 0.0f) && !(forward.y == -1.0f && pitch < 0.0f)) {
        forward.rotate(pitchDegrees, right);
        up.rotate(pitchDegrees, right);
    }

    forward.normalize();
    right.normalize();
    up.normalize();
}

// Each turn is about one of the three vectors and moves the other two, so the
// angles between them stay as they were (up to rounding); nothing makes them
// orthogonal again.
void Camera::rotateFly(float pitch, float yaw, float roll)
{
    const float yawDegrees = yaw * RADIANS_TO_DEGREES;
    forward.rotate(yawDegrees, up);
    right.rotate(yawDegrees, up);
    right.normalize();

    const float pitchDegrees = pitch * RADIANS_TO_DEGREES;
    forward.rotate(pitchDegrees, right);
    up.rotate(pitchDegrees, right);
    forward.normalize();

    const float rollDegrees = roll * RADIANS_TO_DEGREES;
    right.rotate(rollDegrees, forward);
    up.rotate(rollDegrees, forward);
    right.normalize();
    up.normalize();
}
