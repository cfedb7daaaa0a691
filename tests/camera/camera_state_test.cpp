// Construction, key bindings, reset and the two mouse modes.
#include <cmath>

#include "platform/virtual_keys.h"
#include "tests/camera/camera_fixture.h"

namespace {

// Keeps the table below narrow; it marks a slot with no key bound.
constexpr std::uint8_t E = EMPTY_SLOT;

// The bindings with the mouse-button slots empty, as in "3ds" mode.
const std::uint8_t KEYS_ONLY[CAMERA_ACTION_COUNT][BINDING_SLOTS] = {
    {'R', E, E},              // ResetCamera
    {VK_UP, E, 'W'},          // MoveForward
    {VK_DOWN, E, 'S'},        // MoveBackward
    {VK_HOME, E, E},          // MoveUp
    {VK_END, E, E},           // MoveDown
    {VK_INSERT, 'D', E},      // StrafeRight
    {VK_DELETE, 'A', E},      // StrafeLeft
    {VK_ADD, E, E},           // MoveFarther
    {VK_SUBTRACT, E, E},      // MoveNearer
    {'E', E, E},              // RollRight
    {'Q', E, E},              // RollLeft
    {VK_LEFT, E, E},          // TurnLeft
    {VK_RIGHT, E, E},         // TurnRight
    {VK_PRIOR, E, E},         // LookUp
    {VK_NEXT, E, E},          // LookDown
    {VK_SHIFT, E, E},         // Slow
};

// Which pair of actions the left and right mouse buttons are expected to drive.
enum class Buttons { None, DriveDistance, DriveEye };

// Starts from the keys-only table, puts the buttons into the middle slot of the two actions they
// drive, and compares every slot. The table's rows are indexed by action, so their order must
// follow the action constants.
void expectBindings(const Camera& camera, Buttons buttons)
{
    std::uint8_t expected[CAMERA_ACTION_COUNT][BINDING_SLOTS];
    std::memcpy(expected, KEYS_ONLY, sizeof expected);
    if (buttons == Buttons::DriveDistance) {
        expected[MoveNearer][1] = VK_LBUTTON;
        expected[MoveFarther][1] = VK_RBUTTON;
    } else if (buttons == Buttons::DriveEye) {
        expected[MoveForward][1] = VK_LBUTTON;
        expected[MoveBackward][1] = VK_RBUTTON;
    }
    for (int action = 0; action < CAMERA_ACTION_COUNT; ++action)
        for (int slot = 0; slot < BINDING_SLOTS; ++slot)
            EXPECT_EQ(camera.bindings[action][slot], expected[action][slot])
                << "action " << action << ", slot " << slot;
}

}  // namespace

TEST_F(CameraTest, ConstructionCapturesTheMouseAndTakesTheStartView)
{
    // Held beforehand, so that the checks for cleared buttons below prove that construction clears
    // them.
    hold({VK_LBUTTON, VK_RBUTTON});
    {
        // The inner scope destroys the camera before the last checks, which look at what its
        // destructor gives back.
        Camera camera;
        EXPECT_TRUE(camera.mouseCaptured);
        EXPECT_FALSE(camera.dragMode);
        EXPECT_FALSE(camera.dragging);
        EXPECT_TRUE(camera.orbit);
        EXPECT_EQ(KeyState[VK_LBUTTON], 0);
        EXPECT_EQ(KeyState[VK_RBUTTON], 0);
        EXPECT_TRUE(samePoint(camera.savedCursor, Point{123, 456}));
        EXPECT_TRUE(samePoint(scripted.cursor, CENTRE));
        EXPECT_EQ(scripted.hideCalls, 1);
        EXPECT_EQ(scripted.showCalls, 0);
        expectBindings(camera, Buttons::DriveDistance);

        // Stored as written, not normalised.
        EXPECT_EQ(camera.forward.x, -0.59f);
        EXPECT_EQ(camera.forward.y, -0.58f);
        EXPECT_EQ(camera.forward.z, -0.56f);
        EXPECT_EQ(camera.up.x, -0.42f);
        EXPECT_EQ(camera.up.y, 0.82f);
        EXPECT_EQ(camera.up.z, -0.40f);
        EXPECT_EQ(camera.right.x, 0.69f);
        EXPECT_EQ(camera.right.y, 0.0f);
        EXPECT_EQ(camera.right.z, -0.72f);
        EXPECT_EQ(camera.distance, 21.37f);
        // The eye does not yet fit the distance of 21.37; the first navigate puts it there, as the
        // next test checks.
        expectNear(camera.position, Vector3{0.0f, 0.0f, 10.0f}, 0.0f);
        expectNear(camera.center, Vector3{0.0f, -0.75f, 0.0f}, 0.0f);
    }
    // The cursor is given back where it was found.
    EXPECT_TRUE(samePoint(scripted.cursor, Point{123, 456}));
    // One hide and one show bring the cursor count back to 0.
    EXPECT_EQ(scripted.showCalls, 1);
    EXPECT_EQ(scripted.cursorCount, 0);
}

TEST_F(CameraTest, FirstNavigateNormalisesTheStartViewAndPutsTheEyeBehindTheCentre)
{
    Camera camera;
    // In these tests 257 is the mode passed for orbiting; 1 and 3 are passed where the eye itself
    // moves.
    camera.navigate(50.0f, 257);

    // Works in double and rounds once at the end, so the expected values add little error of their
    // own to the small tolerance.
    auto unit = [](double x, double y, double z) {
        double length = std::sqrt(x * x + y * y + z * z);
        return Vector3{float(x / length), float(y / length), float(z / length)};
    };
    const Vector3 forward = unit(-0.59, -0.58, -0.56);
    expectNear(camera.forward, forward);
    expectNear(camera.up, unit(-0.42, 0.82, -0.40));   // normalised, not made orthogonal
    expectNear(camera.right, unit(0.69, 0.0, -0.72));
    EXPECT_FLOAT_EQ(camera.distance, 21.37f);
    // The eye is the centre minus distance times forward, about (12.62, 11.66, 11.98). The
    // tolerance is wider here because the distance multiplies any rounding error in forward.
    expectNear(camera.position,
               Vector3{-21.37f * forward.x, -0.75f - 21.37f * forward.y, -21.37f * forward.z}, 1e-5f);
}

TEST_F(CameraTest, MouseButtonsDriveTheDistanceWhileOrbitingAndTheEyeOtherwise)
{
    Camera camera;
    // Settles the start view first, so that later changes come from the buttons alone.
    camera.navigate(50.0f, 257);
    hold({VK_LBUTTON});
    camera.navigate(50.0f, 257);
    // One call with 50.0f changes the distance by 0.1, from 21.37 to 21.27; the two calls with the
    // right button below then bring it to 21.47.
    EXPECT_FLOAT_EQ(camera.distance, 21.27f);  // nearer
    releaseAll();
    hold({VK_RBUTTON});
    camera.navigate(50.0f, 257);
    camera.navigate(50.0f, 257);
    EXPECT_FLOAT_EQ(camera.distance, 21.47f);  // farther
    releaseAll();

    // A camera built while the frame is in mode 1 still orbits by its
    // bindings until the next mode change: the buttons then move nothing.
    const Vector3 before = camera.position;
    hold({VK_LBUTTON});
    camera.navigate(50.0f, 1);
    expectNear(camera.position, before, 0.0f);
    releaseAll();

    // changeMode rebinds and resets, so each pass starts again with the eye at z = 10, whatever
    // the pass before did.
    for (std::int32_t mode : {1, 3}) {
        SCOPED_TRACE(mode);
        changeMode(camera, mode);
        expectBindings(camera, Buttons::DriveEye);
        hold({VK_LBUTTON});
        camera.navigate(50.0f, mode);
        // One step forward along negative z takes 10 to 9.9; two steps back then give 10.1.
        expectNear(camera.position, Vector3{0.0f, 0.0f, 9.9f});
        releaseAll();
        hold({VK_RBUTTON});
        camera.navigate(50.0f, mode);
        camera.navigate(50.0f, mode);
        expectNear(camera.position, Vector3{0.0f, 0.0f, 10.1f});
        // The reset replaced the constructed 21.37 with 15, and moving the eye leaves that alone.
        EXPECT_EQ(camera.distance, 15.0f);
        releaseAll();
    }
}

TEST_F(CameraTest, MouseModesMoveBindAndCountTheCursor)
{
    Camera camera;
    // Turns orbiting off, which is why the buttons are expected to drive the eye once the mouse is
    // captured again.
    changeMode(camera, 1);

    hold({VK_LBUTTON, VK_RBUTTON});
    camera.releaseMouse();
    EXPECT_TRUE(camera.dragMode);
    EXPECT_FALSE(camera.mouseCaptured);
    EXPECT_EQ(KeyState[VK_LBUTTON], 0);  // held through the switch: released until pressed again
    EXPECT_EQ(KeyState[VK_RBUTTON], 0);
    EXPECT_TRUE(samePoint(scripted.cursor, Point{123, 456}));
    EXPECT_EQ(scripted.cursorCount, 0);
    expectBindings(camera, Buttons::None);
    // Binding again while the cursor is free must not bring the mouse buttons back.
    camera.bindKeys();
    expectBindings(camera, Buttons::None);

    // An empty slot never fires, whatever KeyState[255] holds.
    hold({'W'});
    // Moves the eye to 9.9 first, so that a reset fired through an empty slot would show as a
    // return to 10.
    camera.navigate(50.0f, 3);
    releaseAll();
    KeyState[EMPTY_SLOT] = 1;
    camera.navigate(50.0f, 3);
    expectNear(camera.position, Vector3{0.0f, 0.0f, 9.9f});  // no reset either
    expectNear(camera.forward, Vector3{0.0f, 0.0f, -1.0f}, 0.0f);
    KeyState[EMPTY_SLOT] = 0;
    camera.reset();

    // reset leaves a free cursor alone.
    scripted.cursor = Point{50, 60};
    // Counts the moves instead of comparing positions, so that even a move to the same place would
    // be noticed.
    const std::size_t moves = scripted.cursorMoves.size();
    camera.reset();
    EXPECT_EQ(scripted.cursorMoves.size(), moves);

    hold({VK_RBUTTON});
    camera.captureMouse();
    EXPECT_EQ(KeyState[VK_RBUTTON], 0);
    // Capturing saves the place the cursor has now, replacing the (123, 456) saved at
    // construction.
    EXPECT_TRUE(samePoint(camera.savedCursor, Point{50, 60}));
    EXPECT_TRUE(samePoint(scripted.cursor, CENTRE));
    EXPECT_EQ(scripted.cursorCount, -1);
    expectBindings(camera, Buttons::DriveEye);

    // Captured already (a rebuilt camera while the frame thinks "3ds"): no second hide.
    scripted.cursor = Point{7, 8};
    camera.captureMouse();
    // One hide came from construction and one from the capture above; this repeated call adds
    // none.
    EXPECT_EQ(scripted.hideCalls, 2);
    // Saving (7, 8) here would make the later release put the cursor in the wrong place.
    EXPECT_TRUE(samePoint(camera.savedCursor, Point{50, 60}));

    // reset in "q3" mode puts the cursor back at the centre.
    scripted.cursor = Point{7, 8};
    camera.reset();
    EXPECT_TRUE(samePoint(scripted.cursor, CENTRE));

    camera.releaseMouse();
    EXPECT_TRUE(samePoint(scripted.cursor, Point{50, 60}));
    EXPECT_EQ(scripted.cursorCount, 0);
    // One show for each of the two releases, matching the two hides.
    EXPECT_EQ(scripted.showCalls, 2);
}

// A drag hides the cursor as well, so ending it by destruction, with or without a capture in
// between, must balance the count exactly.
TEST_F(CameraTest, DestroyingTheCameraMidDragShowsTheCursorOnce)
{
    for (bool thenCapture : {false, true}) {
        SCOPED_TRACE(thenCapture ? "q3 entered during the drag" : "3ds drag");
        // Each pass starts from a balanced count, so an error in the first cannot carry over into
        // the second.
        scripted.cursorCount = 0;
        {
            Camera camera;
            camera.releaseMouse();
            scripted.cursor = Point{200, 210};
            hold({VK_LBUTTON});
            // With the mouse released and the left button down, this call begins the drag at (200,
            // 210) and hides the cursor.
            camera.navigate(50.0f, 257);
            // The checks after destruction mean nothing unless a drag is really under way, hence
            // the assertions that stop the test.
            ASSERT_TRUE(camera.dragging);
            ASSERT_EQ(scripted.cursorCount, -1);
            scripted.cursor = Point{230, 240};
            if (thenCapture)
                camera.captureMouse();
        }
        EXPECT_EQ(scripted.cursorCount, 0);
        // A plain drag gives the cursor back where it began, (200, 210). A capture during the drag
        // saves the current place instead, so destruction returns it to (230, 240).
        EXPECT_TRUE(samePoint(scripted.cursor, thenCapture ? Point{230, 240} : Point{200, 210}));
        releaseAll();
    }
}
