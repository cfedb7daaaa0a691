// One frame of movement: speeds, reset, distance, wheel, drags and the two
// rotation styles.
#include <cmath>
#include <vector>

#include "platform/virtual_keys.h"
#include "tests/camera/camera_fixture.h"

namespace {

// Level view turned by `yaw` radians to the left.
Vector3 levelForward(double yaw)
{
    // Yaw 0 gives (0, 0, -1). A small positive yaw makes x negative, which is left because right
    // starts as +x; turns to the right are therefore passed as negative angles.
    return Vector3{float(-std::sin(yaw)), 0.0f, float(-std::cos(yaw))};
}

// Straight ahead, pitched up by `pitch` radians.
Vector3 pitchedForward(double pitch)
{
    return Vector3{0.0f, float(std::sin(pitch)), float(-std::cos(pitch))};
}

float dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A frame rate at which one keyboard turn step is 2 radians, more than a right angle.
constexpr float TWO_RADIAN_TURN_RATE = 0.75f;

}  // namespace

// The expected numbers come from rates divided by the frame rate: 5 units a second for moves and
// 1.5 radians a second for turns, each a fifth of that with Shift. W at 50 fps moves 5 / 50 = 0.1,
// so z goes from 10 to 9.9; the left arrow turns 1.5 / 50 = 0.03. Mouse motion is 0.005 radians a
// pixel at whatever frame rate, with or without Shift, so 10 pixels give 0.05 in all three of the
// sideways rows.
TEST_F(CameraTest, SpeedsScaleWithTheFrameTimeAndTheMouseByThePixel)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        int mouseRight;  // pixels right of the screen centre
        float frameRate;
        Vector3 position;
        Vector3 forward;
        // Kept last and defaulted so that rows without vertical motion can leave it out.
        int mouseDown = 0;  // pixels below the screen centre
    } cases[] = {
        {"W", {'W'}, 0, 50, {0, 0, 9.9f}, levelForward(0)},
        {"Up arrow with Shift", {VK_UP, VK_SHIFT}, 0, 50, {0, 0, 9.98f}, levelForward(0)},
        {"S at 25 fps", {'S'}, 0, 25, {0, 0, 10.2f}, levelForward(0)},
        {"D", {'D'}, 0, 50, {0.1f, 0, 10}, levelForward(0)},
        {"Home with Shift", {VK_HOME, VK_SHIFT}, 0, 50, {0, 0.02f, 10}, levelForward(0)},
        {"left arrow", {VK_LEFT}, 0, 50, {0, 0, 10}, levelForward(0.03)},
        {"left arrow with Shift", {VK_LEFT, VK_SHIFT}, 0, 50, {0, 0, 10}, levelForward(0.006)},
        {"right arrow at 10 fps", {VK_RIGHT}, 0, 10, {0, 0, 10}, levelForward(-0.15)},
        {"mouse", {}, 10, 50, {0, 0, 10}, levelForward(-0.05)},
        {"mouse at 200 fps", {}, 10, 200, {0, 0, 10}, levelForward(-0.05)},
        {"mouse with Shift at 20 fps", {VK_SHIFT}, 10, 20, {0, 0, 10}, levelForward(-0.05)},
        {"mouse down", {}, 0, 50, {0, 0, 10}, pitchedForward(-0.05), 10},
        {"mouse up at 200 fps", {}, 0, 200, {0, 0, 10}, pitchedForward(0.03), -6},
    };
    // Walk (1) and fly (3) must agree here: each row turns about one axis at most, from the level
    // starting view, where the camera's own axes and the world's are the same.
    for (std::int32_t mode : {1, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", mode " << mode);
            Camera camera;
            changeMode(camera, mode);
            hold(c.keys);
            // The offset has to be set after the camera is built, because building it parks the
            // cursor at the centre and would wipe the offset out.
            moveCursor(CENTRE, c.mouseRight, c.mouseDown);
            camera.navigate(c.frameRate, mode);
            expectNear(camera.position, c.position);
            expectNear(camera.forward, c.forward);
            EXPECT_TRUE(samePoint(scripted.cursor, CENTRE));  // held at the centre
            releaseAll();
        }
    }
}

// Three frames with R held must end where one frame would: reset first, then a single step of the
// other key. With R and W the eye is at 10 - 0.1 = 9.9; if the reset ran only on the first frame
// it would be at 9.7. In the orbit modes the eye stands `distance` behind a centre at (0, -0.75,
// 0), so z equals 15, and a step of W carries centre and eye together to 14.9.
TEST_F(CameraTest, HeldResetResetsEveryFrameAndTheOtherKeysStillMoveOnce)
{
    struct Case {
        std::int32_t mode;
        std::vector<int> keys;
        Vector3 position;
        Vector3 forward;
        float distance;
    } cases[] = {
        {1, {'R'}, {0, 0, 10}, levelForward(0), 15},
        {1, {'R', 'W'}, {0, 0, 9.9f}, levelForward(0), 15},
        {3, {'R', VK_LEFT}, {0, 0, 10}, levelForward(0.03), 15},
        {257, {'R'}, {0, -0.75f, 15}, levelForward(0), 15},
        {257, {'R', 'W'}, {0, -0.75f, 14.9f}, levelForward(0), 15},
        {259, {'R', VK_ADD}, {0, -0.75f, 15.1f}, levelForward(0), 15.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.keys.size() << " keys");
        Camera camera;
        changeMode(camera, c.mode);
        // Moves the camera well away from its starting pose, so that the reset has a position, a
        // direction and, in the orbit modes, a distance to undo.
        hold({'W', VK_LEFT, VK_PRIOR, VK_ADD});
        for (int frame = 0; frame < 5; ++frame)
            camera.navigate(10.0f, c.mode);
        releaseAll();
        hold(c.keys);
        for (int frame = 0; frame < 3; ++frame) {
            camera.navigate(50.0f, c.mode);
            expectNear(camera.position, c.position, 2e-6f);
            expectNear(camera.forward, c.forward);
            EXPECT_FLOAT_EQ(camera.distance, c.distance);
        }
        releaseAll();
    }
}

// The steps are 5 / 0.7 = 7.14, so the distance goes 15, 7.86, 0.71 and then 0 instead of -6.43.
// The last two frames check that it stays there. A negative distance would put the eye in front of
// the centre.
TEST_F(CameraTest, NumericMinusStopsTheDistanceAtZeroAndTheEyeTurnsOnTheCentre)
{
    Camera camera;
    changeMode(camera, 257);
    hold({VK_SUBTRACT});
    for (int frame = 0; frame < 5; ++frame) {
        camera.navigate(0.7f, 257);  // steps of 7.14 from 15
        EXPECT_GE(camera.distance, 0.0f);
    }
    EXPECT_EQ(camera.distance, 0.0f);
    expectNear(camera.position, camera.center, 0.0f);

    hold({VK_LEFT});
    // The eye is the centre minus `forward` times the distance, so at distance 0 a turn changes
    // only the direction. The zero tolerance asks for exactly that.
    camera.navigate(50.0f, 257);
    EXPECT_EQ(camera.distance, 0.0f);
    expectNear(camera.position, camera.center, 0.0f);
    expectNear(camera.forward, levelForward(0.03));
}

TEST_F(CameraTest, NumericPlusAndMinusDoNothingWithoutOrbit)
{
    for (std::int32_t mode : {1, 3})
        for (int key : {VK_ADD, VK_SUBTRACT}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", key " << key);
            Camera camera;
            changeMode(camera, mode);
            hold({key});
            // At one frame a second a step would be 5 units, so a key that leaked into these modes
            // could not hide within a tolerance.
            camera.navigate(1.0f, mode);
            EXPECT_EQ(camera.distance, 15.0f);
            expectNear(camera.position, Vector3{0, 0, 10}, 0.0f);
            releaseAll();
        }
}

// A wheel slot holds a pending notch: it stays 1 until a `navigate` outside "q3" mode takes it and
// writes 0. One notch changes the distance by 1, up bringing the eye nearer and down taking it
// away.
TEST_F(CameraTest, WheelNotchesWaitInQ3ModeForTheFirst3dsNavigate)
{
    Camera camera;
    changeMode(camera, 257);
    KeyState[WHEEL_UP_SLOT] = 1;
    for (int frame = 0; frame < 3; ++frame)
        camera.navigate(50.0f, 257);
    EXPECT_EQ(camera.distance, 15.0f);
    EXPECT_EQ(KeyState[WHEEL_UP_SLOT], 1);

    camera.releaseMouse();
    camera.navigate(50.0f, 257);
    EXPECT_EQ(camera.distance, 14.0f);
    EXPECT_EQ(KeyState[WHEEL_UP_SLOT], 0);
    expectNear(camera.position, Vector3{0, -0.75f, 14.0f});
    // No notch is pending now, so the one already taken must not count a second time.
    camera.navigate(50.0f, 257);
    EXPECT_EQ(camera.distance, 14.0f);

    // Both ways in one frame cancel; at most one notch each way is taken.
    KeyState[WHEEL_UP_SLOT] = 1;
    KeyState[WHEEL_DOWN_SLOT] = 1;
    camera.navigate(50.0f, 257);
    EXPECT_EQ(camera.distance, 14.0f);
    EXPECT_EQ(KeyState[WHEEL_DOWN_SLOT], 0);

    // Outside the orbit modes the wheel still sets the distance, unseen.
    changeMode(camera, 1);
    KeyState[WHEEL_DOWN_SLOT] = 1;
    camera.navigate(50.0f, 1);
    // 16 and not 15: changing the mode has put the distance back from 14 to 15 before the notch
    // adds 1.
    EXPECT_EQ(camera.distance, 16.0f);
    expectNear(camera.position, Vector3{0, 0, 10}, 0.0f);

    // Never below zero.
    camera.distance = 0.5f;
    KeyState[WHEEL_UP_SLOT] = 1;
    // 0.5 - 1 would be -0.5, so the wheel needs the same stop at zero as the numeric minus key.
    camera.navigate(50.0f, 257);
    EXPECT_EQ(camera.distance, 0.0f);
}

TEST_F(CameraTest, DragStartsStillMeasuresAgainstItsAnchorAndShowsTheCursorOnceAtTheEnd)
{
    Camera camera;
    changeMode(camera, 1);
    camera.releaseMouse();
    // Building the camera hid the cursor (-1) and `releaseMouse` showed it again (0), so the
    // counts below belong to the drag alone.
    ASSERT_EQ(scripted.cursorCount, 0);

    const Point anchor{200, 200};
    scripted.cursor = anchor;
    hold({VK_LBUTTON});
    // The first frame with the button down only records the anchor and hides the cursor. Measuring
    // on this frame would turn the view by a distance the user never dragged.
    camera.navigate(50.0f, 1);
    EXPECT_TRUE(camera.dragging);
    EXPECT_TRUE(samePoint(camera.savedCursor, anchor));
    EXPECT_EQ(scripted.cursorCount, -1);
    expectNear(camera.forward, levelForward(0), 0.0f);

    // 10 px right turns right by 0.05 rad, 20 px down lowers the view by 0.1 rad.
    moveCursor(anchor, 10, 20);
    camera.navigate(50.0f, 1);
    const Vector3 turned = levelForward(-0.05);
    // Yaw comes first and then the pitch of 20 x 0.005 = 0.1 downward: the level vector is
    // shortened by cos(0.1) and y becomes -sin(0.1).
    const Vector3 expected{float(turned.x * std::cos(0.1)), float(-std::sin(0.1)), float(turned.z * std::cos(0.1))};
    expectNear(camera.forward, expected);
    expectNear(camera.position, Vector3{0, 0, 10}, 0.0f);
    EXPECT_TRUE(samePoint(scripted.cursor, anchor));

    // Held still after the motion: nothing more.
    camera.navigate(50.0f, 1);
    // A different frame rate, to show that a drag turns by pixels moved and does not go on turning
    // while the button is held.
    camera.navigate(10.0f, 1);
    expectNear(camera.forward, expected);

    // Let go: the cursor comes back to the anchor and shows, once.
    releaseAll();
    // Motion that arrives together with the release is dropped: the cursor goes back to the anchor
    // and the view stays as it was.
    moveCursor(anchor, 90, 90);
    camera.navigate(50.0f, 1);
    EXPECT_FALSE(camera.dragging);
    EXPECT_TRUE(samePoint(scripted.cursor, anchor));
    EXPECT_EQ(scripted.cursorCount, 0);
    expectNear(camera.forward, expected);
    camera.navigate(50.0f, 1);
    // One show is from `releaseMouse` and one from the end of the drag. The extra frame must add
    // none, or the display count would rise above 0.
    EXPECT_EQ(scripted.showCalls, 2);
    EXPECT_EQ(scripted.cursorCount, 0);
}

TEST_F(CameraTest, DragButtonsChooseTheMotion)
{
    const double s = std::sin(0.05), c = std::cos(0.05);
    struct Case {
        const char* name;
        std::int32_t mode;
        std::vector<int> buttons;
        int dx, dy;
        Vector3 position;
        Vector3 forward;
        Vector3 up;
    } cases[] = {
        {"right button moves right and down", 1, {VK_RBUTTON}, 10, 20, {0.5f, -1.0f, 10}, levelForward(0), {0, 1, 0}},
        {"right button carries the centre", 257, {VK_RBUTTON}, 10, 20, {0.5f, -1.75f, 15}, levelForward(0), {0, 1, 0}},
        {"both, walk: up moves forward, sideways turns", 1, {VK_LBUTTON, VK_RBUTTON}, 10, -20, {0, 0, 9},
         levelForward(-0.05), {0, 1, 0}},
        {"both, fly: up moves forward, sideways rolls", 3, {VK_LBUTTON, VK_RBUTTON}, 10, -20, {0, 0, 9},
         levelForward(0), {float(s), float(c), 0}},
        {"left button orbits", 259, {VK_LBUTTON}, 10, 0, {float(-15 * s), -0.75f, float(15 * c)}, levelForward(-0.05),
         {0, 1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Camera camera;
        changeMode(camera, k.mode);
        // Drags start only after the mouse is released; in "q3" mode the left button moves forward
        // instead.
        camera.releaseMouse();
        const Point anchor{300, 100};
        scripted.cursor = anchor;
        hold(k.buttons);
        // Two frames are needed: this one sets the anchor, and the next measures the motion
        // against it.
        camera.navigate(50.0f, k.mode);
        moveCursor(anchor, k.dx, k.dy);
        camera.navigate(50.0f, k.mode);
        expectNear(camera.position, k.position, 2e-6f);
        expectNear(camera.forward, k.forward);
        expectNear(camera.up, k.up);
        EXPECT_TRUE(samePoint(scripted.cursor, anchor));
        releaseAll();
    }
}

TEST_F(CameraTest, SwitchingToQ3DuringADragLeavesTheCursorHiddenOnce)
{
    Camera camera;
    changeMode(camera, 1);
    camera.releaseMouse();
    scripted.cursor = Point{200, 200};
    hold({VK_LBUTTON});
    camera.navigate(50.0f, 1);
    ASSERT_TRUE(camera.dragging);

    scripted.cursor = Point{250, 260};
    // Capturing in the middle of a drag saves the cursor's present place, not the drag's anchor,
    // and clears the button's key state. Otherwise the button still down from the drag would at
    // once count as the "q3" forward key.
    camera.captureMouse();
    EXPECT_EQ(scripted.hideCalls, 2);    // construction and drag; not a third
    EXPECT_EQ(scripted.cursorCount, -1);
    EXPECT_TRUE(samePoint(camera.savedCursor, Point{250, 260}));
    EXPECT_TRUE(samePoint(scripted.cursor, CENTRE));
    EXPECT_EQ(KeyState[VK_LBUTTON], 0);

    // "q3" mode looks with the mouse; the stale drag does nothing.
    hold({VK_LBUTTON});
    moveCursor(CENTRE, -10, 0);
    camera.navigate(50.0f, 1);
    expectNear(camera.forward, levelForward(0.05));
    // The expected x of 0 shows that the step is taken along the old direction, before the mouse
    // turns the view; afterwards it would carry x to about -0.005.
    expectNear(camera.position, Vector3{0, 0, 9.9f});  // the left button moves forward in "q3"
    EXPECT_EQ(scripted.cursorCount, -1);
    releaseAll();
    camera.navigate(50.0f, 1);
    // Letting the button go in "q3" mode must not show the cursor as the end of a drag does. The
    // single show is the first `releaseMouse`.
    EXPECT_EQ(scripted.showCalls, 1);

    camera.releaseMouse();
    EXPECT_FALSE(camera.dragging);
    EXPECT_TRUE(samePoint(scripted.cursor, Point{250, 260}));
    EXPECT_EQ(scripted.showCalls, 2);
    EXPECT_EQ(scripted.cursorCount, 0);
}

// A step of two radians passes the right angle between a level view and the pole, so the pitch has
// to be cut short there. Going past it would turn the walking view upside down.
TEST_F(CameraTest, WalkPitchStopsExactlyAtEachPole)
{
    for (float pole : {1.0f, -1.0f}) {
        SCOPED_TRACE(pole > 0 ? "straight up" : "straight down");
        const int toward = pole > 0 ? VK_PRIOR : VK_NEXT;
        const int away = pole > 0 ? VK_NEXT : VK_PRIOR;
        Camera camera;
        changeMode(camera, 1);

        // One pitch of two radians from a level view ends on the pole, with
        // `up` turned by the right angle that `forward` travelled.
        hold({toward});
        camera.navigate(TWO_RADIAN_TURN_RATE, 1);
        // Compared exactly: the cosine of a rounded right angle is a tiny nonzero number, and
        // `forward` must not keep such a remainder at the pole.
        EXPECT_EQ(camera.forward.x, 0.0f);
        EXPECT_EQ(camera.forward.y, pole);
        EXPECT_EQ(camera.forward.z, 0.0f);
        expectNear(camera.up, Vector3{0, 0, pole});
        expectNear(camera.right, Vector3{1, 0, 0}, 0.0f);

        // Further toward the pole: ignored.
        const Vector3 up = camera.up;
        // A small step and a large one, since both have to be refused at the pole, and neither may
        // change `up`.
        camera.navigate(50.0f, 1);
        camera.navigate(TWO_RADIAN_TURN_RATE, 1);
        EXPECT_EQ(camera.forward.y, pole);
        expectNear(camera.up, up);
        releaseAll();

        // Back away from it works.
        hold({away});
        camera.navigate(50.0f, 1);
        expectNear(camera.forward, Vector3{0, float(pole * std::cos(0.03)), float(-std::sin(0.03))});
        EXPECT_NEAR(dot(camera.forward, camera.up), 0.0f, 1e-6f);
        releaseAll();
    }
}

// One camera goes through all the offsets, so errors would add up. The third offset pitches up by
// 300 x 0.005 = 1.5 radians, and the key adds 1.5 / 20 = 0.075, which reaches the pole. E is held
// as well, and must not roll this style.
TEST_F(CameraTest, WalkStyleTurnsAboutTheVerticalAndKeepsRightLevel)
{
    Camera camera;
    changeMode(camera, 257);
    const int offsets[][2] = {{13, -7}, {-40, 25}, {0, -300}, {250, 90}, {-3, 400}};
    for (const auto& offset : offsets) {
        moveCursor(CENTRE, offset[0], offset[1]);
        hold({VK_LEFT, VK_PRIOR, 'E'});
        camera.navigate(20.0f, 257);
        // Exactly zero: a turn about the vertical leaves y as it is, and a pitch turns about
        // `right` itself.
        EXPECT_EQ(camera.right.y, 0.0f);
        EXPECT_NEAR(dot(camera.forward, camera.up), 0.0f, 1e-5f);
        EXPECT_NEAR(dot(camera.right, camera.up), 0.0f, 1e-5f);
        EXPECT_GE(camera.up.y, -1e-6f);  // never upside down
        const float behind = std::sqrt(dot(Vector3{camera.center.x - camera.position.x,
                                                   camera.center.y - camera.position.y,
                                                   camera.center.z - camera.position.z},
                                           Vector3{camera.center.x - camera.position.x,
                                                   camera.center.y - camera.position.y,
                                                   camera.center.z - camera.position.z}));
        EXPECT_NEAR(behind, 15.0f, 1e-4f);
    }
}

// One step at 50 fps is 1.5 / 50 = 0.03 radians. Rolling turns `up` and `right` within the plane
// across the view, so `forward` stays the same in every row.
TEST_F(CameraTest, EAndQRollOnlyInTheFlyStyle)
{
    const float s = float(std::sin(0.03)), c = float(std::cos(0.03));
    struct Case {
        std::int32_t mode;
        int key;
        Vector3 up;
        Vector3 right;
    } cases[] = {
        {3, 'E', {s, c, 0}, {c, -s, 0}},  // leans right: up turns toward right
        {3, 'Q', {-s, c, 0}, {c, s, 0}},
        {259, 'E', {s, c, 0}, {c, -s, 0}},
        {1, 'E', {0, 1, 0}, {1, 0, 0}},
        {257, 'Q', {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode << ", key " << char(k.key));
        Camera camera;
        changeMode(camera, k.mode);
        hold({k.key});
        camera.navigate(50.0f, k.mode);
        expectNear(camera.up, k.up);
        expectNear(camera.right, k.right);
        expectNear(camera.forward, levelForward(0));
        releaseAll();
    }
}

// The fly style turns about the camera's own axes: yaw about `up`, then pitch
// about the new `right`, then roll about the new `forward`. A camera whose
// axes lie off the world axes shows each of them; the expected axes are the
// turns written in the camera's own frame (yaw left: `forward` toward −`right`;
// pitch up: `forward` toward `up`; roll right: `up` toward `right`).
TEST_F(CameraTest, FlyStyleTurnsAboutTheCamerasOwnAxesYawThenPitchThenRoll)
{
    struct Frame {
        double forward[3], up[3], right[3];
    };
    // Orthonormal, right = forward × up, and no axis on a world axis.
    const Frame start = {{1 / 3.0, -2 / 3.0, -2 / 3.0}, {2 / 3.0, 2 / 3.0, -1 / 3.0}, {2 / 3.0, -1 / 3.0, 2 / 3.0}};
    // One keyboard turn step at 2.5 frames per second is 0.6 radians.
    constexpr float FRAME_RATE = 2.5f;
    constexpr double TURN = 0.6;
    struct Case {
        const char* name;
        std::vector<int> keys;
        double yaw, pitch, roll;
    } cases[] = {
        {"turn left", {VK_LEFT}, TURN, 0, 0},
        {"look up", {VK_PRIOR}, 0, TURN, 0},
        {"roll right", {'E'}, 0, 0, TURN},
        {"all three", {VK_LEFT, VK_PRIOR, 'E'}, TURN, TURN, TURN},
        {"all three the other way", {VK_RIGHT, VK_NEXT, 'Q'}, -TURN, -TURN, -TURN},
    };
    // The arrays are passed as pointers, so the turn is written into the caller's frame. For a yaw
    // of 0.6, `forward` x becomes 1/3 x 0.825 - 2/3 x 0.565 = -0.101.
    auto turn = [](double a[3], double b[3], double angle) {
        // a toward b by `angle`; b away from a.
        for (int i = 0; i < 3; ++i) {
            // Both old values are copied first, because the second line needs a[i] from before the
            // turn.
            double ai = a[i], bi = b[i];
            a[i] = ai * std::cos(angle) + bi * std::sin(angle);
            b[i] = bi * std::cos(angle) - ai * std::sin(angle);
        }
    };
    auto vector = [](const double v[3]) { return Vector3{float(v[0]), float(v[1]), float(v[2])}; };

    for (std::int32_t mode : {3, 259}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", mode " << mode);
            Frame expected = start;
            // Each turn uses axes already moved by the one before, so the order of these three
            // lines is part of what is tested.
            turn(expected.right, expected.forward, c.yaw);  // so forward turns toward −right
            turn(expected.forward, expected.up, c.pitch);
            turn(expected.up, expected.right, c.roll);

            Camera camera;
            changeMode(camera, mode);
            // The axes are set after the mode change, which puts the camera back to its starting
            // pose.
            camera.forward = vector(start.forward);
            camera.up = vector(start.up);
            camera.right = vector(start.right);
            // No mouse offset, so that the keys alone turn the camera.
            moveCursor(CENTRE, 0, 0);
            hold(c.keys);
            camera.navigate(FRAME_RATE, mode);
            releaseAll();

            expectNear(camera.forward, vector(expected.forward), 1e-5f);
            expectNear(camera.up, vector(expected.up), 1e-5f);
            expectNear(camera.right, vector(expected.right), 1e-5f);
        }
    }
}
