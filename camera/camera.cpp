#include "camera/camera.h"

#include "platform/virtual_keys.h"
#include "state/key_state.h"
#include "state/settings.h"
#include "state/window_handles.h"

namespace {

// The start view: a look down at the scene from above and to the side. Near
// unit length and orthogonal, not exactly; the first navigate normalises them.
constexpr Vector3 START_FORWARD{-0.59f, -0.58f, -0.56f};
constexpr Vector3 START_UP{-0.42f, 0.82f, -0.40f};
constexpr Vector3 START_RIGHT{0.69f, 0.0f, -0.72f};
constexpr float START_DISTANCE = 21.37f;

void releaseButtonEntries()
{
    // A button held through a change of mouse mode counts as released until
    // it is pressed again.
    KeyState[VK_LBUTTON] = 0;
    KeyState[VK_RBUTTON] = 0;
}

}  // namespace

bool windowHasFocus()
{
    return window && platform().getFocus() == window;
}

Point pointerCentre()
{
    Rect client;
    if (window && platform().getClientRect(window, client)) {
        Point centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
        if (platform().clientToScreen(window, centre))
            return centre;
    }
    return Point{settings.width / 2, settings.height / 2};
}

Camera::Camera()
{
    dragging = false;
    mouseCaptured = false;
    dragMode = false;
    orbit = true;
    releaseButtonEntries();
    captureMouse();
    bindKeys();
    reset();
    forward = START_FORWARD;
    up = START_UP;
    right = START_RIGHT;
    distance = START_DISTANCE;
}

Camera::~Camera()
{
    // A drag's hide is in force while dragging, also when "q3" mode took
    // hold during the drag (it does not hide a second time), so one show
    // balances either.
    if (pointerHeld || dragging) {
        platform().setCursorPos(savedCursor.x, savedCursor.y);
        platform().showCursor(true);
    }
}

void Camera::reset()
{
    if (pointerHeld)
        parkPointer();
    position = Vector3{0.0f, 0.0f, 10.0f};
    forward = Vector3{0.0f, 0.0f, -1.0f};
    up = Vector3{0.0f, 1.0f, 0.0f};
    right = Vector3{1.0f, 0.0f, 0.0f};
    center = Vector3{0.0f, -0.75f, 0.0f};
    distance = 15.0f;
}

void Camera::bindKeys()
{
    for (auto& slots : bindings)
        for (auto& slot : slots)
            slot = EMPTY_SLOT;
    bindings[ResetCamera][0] = 'R';
    bindings[MoveForward][0] = VK_UP;
    bindings[MoveForward][2] = 'W';
    bindings[MoveBackward][0] = VK_DOWN;
    bindings[MoveBackward][2] = 'S';
    bindings[MoveUp][0] = VK_HOME;
    bindings[MoveDown][0] = VK_END;
    bindings[StrafeRight][0] = VK_INSERT;
    bindings[StrafeRight][1] = 'D';
    bindings[StrafeLeft][0] = VK_DELETE;
    bindings[StrafeLeft][1] = 'A';
    bindings[MoveFarther][0] = VK_ADD;
    bindings[MoveNearer][0] = VK_SUBTRACT;
    bindings[RollRight][0] = 'E';
    bindings[RollLeft][0] = 'Q';
    bindings[TurnLeft][0] = VK_LEFT;
    bindings[TurnRight][0] = VK_RIGHT;
    bindings[LookUp][0] = VK_PRIOR;
    bindings[LookDown][0] = VK_NEXT;
    bindings[Slow][0] = VK_SHIFT;
    bindMouseButtons(mouseCaptured);
}

// The buttons sit in the second slots of the forward and distance actions,
// and only in "q3" mode: in "3ds" mode they drive the drag instead.
void Camera::bindMouseButtons(bool captured)
{
    bindings[MoveForward][1] = EMPTY_SLOT;
    bindings[MoveBackward][1] = EMPTY_SLOT;
    bindings[MoveNearer][1] = EMPTY_SLOT;
    bindings[MoveFarther][1] = EMPTY_SLOT;
    if (!captured)
        return;
    if (orbit) {
        bindings[MoveNearer][1] = VK_LBUTTON;
        bindings[MoveFarther][1] = VK_RBUTTON;
    } else {
        bindings[MoveForward][1] = VK_LBUTTON;
        bindings[MoveBackward][1] = VK_RBUTTON;
    }
}

void Camera::captureMouse()
{
    if (windowHasFocus())
        holdPointer();
    else
        letPointerGo();
    bindMouseButtons(true);
    releaseButtonEntries();
    mouseCaptured = true;
    dragMode = false;
}

void Camera::releaseMouse()
{
    if (pointerHeld) {
        platform().setCursorPos(savedCursor.x, savedCursor.y);
        platform().showCursor(true);
        pointerHeld = false;
    }
    bindMouseButtons(false);
    dragging = false;
    releaseButtonEntries();
    mouseCaptured = false;
    dragMode = true;
}

// Takes the cursor from where it is (where releaseMouse and the destructor
// give it back) and parks it at the centre of the window.
void Camera::holdPointer()
{
    if (!pointerHeld) {
        platform().getCursorPos(savedCursor);
        // During a drag the cursor is hidden already.
        if (!dragging)
            platform().showCursor(false);
        pointerHeld = true;
    }
    parkPointer();
}

// Another window has the keyboard: the cursor is the user's again, shown and
// left where it is. A drag carried into "q3" mode ends with it.
void Camera::letPointerGo()
{
    if (pointerHeld || dragging)
        platform().showCursor(true);
    pointerHeld = false;
    dragging = false;
}

void Camera::parkPointer()
{
    parkedCursor = pointerCentre();
    platform().setCursorPos(parkedCursor.x, parkedCursor.y);
}

bool Camera::active(CameraAction action) const
{
    for (std::uint8_t slot : bindings[action])
        if (slot != EMPTY_SLOT && KeyState[slot] != 0)
            return true;
    return false;
}
