// The viewer: an eye point with its three direction vectors, an orbit centre
// for the modes that turn about it, the keys bound to each camera action, and
// the state of the two mouse modes.
//
// "q3" mode (mouseCaptured): the cursor is hidden and held at the screen
// centre, and its offset from there turns the view each frame. "3ds" mode
// (dragMode): the cursor is free; while a button is held it is hidden and
// every frame measures it against the point where the drag began, then puts
// it back there. The cursor is hidden exactly while the camera is in "q3"
// mode or dragging, and each hide is balanced by one show.
//
// The navigation mode word passed to navigate: the low byte picks the
// rotation style (1 walk, 3 fly), bit 8 (ORBIT_MODE_BIT) orbits about `center`.
#pragma once

#include <cstdint>

#include "camera/vector3.h"
#include "platform/platform.h"

// The order of the rows of Camera::bindings.
enum CameraAction : int {
    ResetCamera,
    MoveForward,
    MoveBackward,
    MoveUp,
    MoveDown,
    StrafeRight,
    StrafeLeft,
    MoveFarther,
    MoveNearer,
    RollRight,
    RollLeft,
    TurnLeft,
    TurnRight,
    LookUp,
    LookDown,
    Slow,
    CAMERA_ACTION_COUNT
};

constexpr int BINDING_SLOTS = 3;
constexpr std::uint8_t EMPTY_SLOT = 255;  // never fires, whatever KeyState[255] holds

constexpr std::int32_t WALK_STYLE = 1;
constexpr std::int32_t FLY_STYLE = 3;
constexpr std::int32_t ORBIT_MODE_BIT = 256;

class Camera {
public:
    // Starts in "q3" mode with the cursor hidden at the screen centre, orbiting,
    // at the start view (not the reset view).
    Camera();
    // Gives the cursor back: moved to where it was taken from and shown.
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Back to the reset view; in "q3" mode the cursor goes to the screen centre.
    void reset();
    // Writes the key table; the mouse buttons only in "q3" mode, driving the
    // distance when `orbit` is set and the eye otherwise.
    void bindKeys();
    // Enters "q3" mode.
    void captureMouse();
    // Enters "3ds" mode.
    void releaseMouse();

    // One frame of keyboard, mouse and wheel input at `frameRate` frames per
    // second in navigation mode `mode`; ends by loading the view matrix.
    void navigate(float frameRate, std::int32_t mode);
    // Radians. Walk: yaw about the world vertical, pitch stops at the poles, no roll.
    void rotateWalk(float pitch, float yaw);
    // Radians. Fly: yaw, pitch and roll about the camera's own axes.
    void rotateFly(float pitch, float yaw, float roll);

    // Replaces the current OpenGL matrix with the view of this camera.
    void loadView();

    Vector3 position;
    Vector3 forward;
    Vector3 up;
    Vector3 right;   // rotated with the others, never recomputed from them
    Vector3 center;
    float distance = 0.0f;
    std::uint8_t bindings[CAMERA_ACTION_COUNT][BINDING_SLOTS] = {};
    bool orbit = true;
    Point savedCursor;
    bool dragging = false;
    bool mouseCaptured = false;
    bool dragMode = false;

private:
    bool active(CameraAction action) const;
    void bindMouseButtons(bool captured);
};

// The settings' window size halved, in screen coordinates.
Point screenCentre();
