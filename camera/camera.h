// The viewer: an eye point with its three direction vectors, an orbit centre
// for the modes that turn about it, the keys bound to each camera action, and
// the state of the two mouse modes.
//
// "q3" mode (mouseCaptured): while the window has the keyboard focus the
// cursor is hidden and held at the centre of the window's client area
// (pointerHeld), and its offset from there turns the view each frame. When
// another window takes the focus the cursor is shown and left free where it
// is; when the focus comes back it is taken again from where it is then.
// "3ds" mode (dragMode): the cursor is free; while a button is held it is
// hidden and every frame measures it against the point where the drag began,
// then puts it back there. The cursor is hidden exactly while it is held or
// dragging, and each hide is balanced by one show.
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
    // Starts in "q3" mode, orbiting, at the start view (not the reset view);
    // the cursor is held at once if the window has the focus, else once it has.
    Camera();
    // Gives a held cursor back: moved to where it was taken from and shown.
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Back to the reset view; a held cursor goes back to the centre.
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
    bool pointerHeld = false;  // "q3" mode holds the cursor: the window has the focus
    Point parkedCursor;        // where the hold last put the cursor; the next offset is from here

private:
    bool active(CameraAction action) const;
    void bindMouseButtons(bool captured);
    void holdPointer();
    void letPointerGo();
    void parkPointer();
};

// Whether the program's window has the keyboard focus.
bool windowHasFocus();
// The centre of the window's client area in screen coordinates; without a
// window, the settings' window size halved.
Point pointerCentre();
