/*
 * Calls windowProc directly, without the loop, and checks its result, the KeyState slots, the
 * active flag and what reaches the scripted platform or the fake scene. A message handled here
 * returns 0, while one passed on returns the platform's default result and leaves a call entry
 * with its number. The tests after the table follow releases, closing, activation and sizes, which
 * depend on state set beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "scene/scene.h"
#include "tests/shell/shell_fixture.h"

namespace {

struct MessageCase {
    const char* name;
    std::uint32_t message;
    WParam wParam;
    LParam lParam;
    int setSlot;           // the KeyState slot that must be 1 afterwards, or -1 for none
    bool toDefault;        // the message goes on to the default handling
};

// The delta sits in the high word as a signed 16-bit number. The two casts keep its bits, so -120
// becomes 65416.
WParam wheel(int delta)
{
    return makeWParam(0, static_cast<std::uint16_t>(static_cast<std::int16_t>(delta)));
}

// A wheel slot is set for exactly one whole notch of 120 either way: 120 to 239 counts as one,
// while 119 is none and 240 is two, and neither sets a slot. Wheel messages go on to the default
// handling even when they set one. Key code 300 lies past the 256 slots and must write to none of
// them.
const MessageCase MESSAGES[] = {
    {"key down", WM_KEYDOWN, 'W', 0, 'W', false},
    {"left button", WM_LBUTTONDOWN, 0, 0, VK_LBUTTON, false},
    {"right button", WM_RBUTTONDOWN, 0, 0, VK_RBUTTON, false},
    {"wheel +120", WM_MOUSEWHEEL, wheel(120), 0, WHEEL_UP_SLOT, true},
    {"wheel +239", WM_MOUSEWHEEL, wheel(239), 0, WHEEL_UP_SLOT, true},
    {"wheel -120", WM_MOUSEWHEEL, wheel(-120), 0, WHEEL_DOWN_SLOT, true},
    {"wheel -239", WM_MOUSEWHEEL, wheel(-239), 0, WHEEL_DOWN_SLOT, true},
    {"wheel +240 (two notches)", WM_MOUSEWHEEL, wheel(240), 0, -1, true},
    {"wheel +119 (part of a notch)", WM_MOUSEWHEEL, wheel(119), 0, -1, true},
    {"wheel -240", WM_MOUSEWHEEL, wheel(-240), 0, -1, true},
    {"wheel -119", WM_MOUSEWHEEL, wheel(-119), 0, -1, true},
    {"system key (Alt held)", WM_SYSKEYDOWN, 'W', 1 << 29, -1, true},
    {"F10 as a system key", WM_SYSKEYDOWN, VK_F10, 0, -1, true},
    {"middle button", WM_MBUTTONDOWN, 0, 0, -1, true},
    {"screen saver", WM_SYSCOMMAND, SC_SCREENSAVE, 0, -1, false},
    {"monitor power", WM_SYSCOMMAND, SC_MONITORPOWER, 0, -1, false},
    {"other system command", WM_SYSCOMMAND, SC_CLOSE, 0, -1, true},
    {"key code out of range", WM_KEYDOWN, 300, 0, -1, false},
};

class WindowProcTest : public ShellTest {};

}  // namespace

TEST_F(WindowProcTest, RecordsInputAndPassesOnlyTheRightMessagesOn)
{
    for (const MessageCase& c : MESSAGES) {
        SCOPED_TRACE(c.name);
        std::memset(KeyState, 0, sizeof KeyState);
        platform.calls.clear();

        EXPECT_EQ(windowProc(nullptr, c.message, c.wParam, c.lParam),
                  c.toDefault ? ScriptedPlatform::DEFAULT_RESULT : 0)
            << "the default handling's result, or 0 for a message handled here";

        // The whole table is compared, so a message that sets a second slot fails too.
        std::array<std::uint8_t, 256> expected{};
        if (c.setSlot >= 0)
            expected[c.setSlot] = 1;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), KeyState));
        bool wentToDefault = platform.countCalls("defWindowProc:" + std::to_string(c.message)) == 1;
        EXPECT_EQ(wentToDefault, c.toDefault);
        EXPECT_EQ(platform.quitPosts, 0);
    }
}

TEST_F(WindowProcTest, ReleasesClearTheirSlots)
{
    const std::pair<std::uint32_t, int> releases[] = {
        {WM_KEYUP, 'W'}, {WM_LBUTTONUP, VK_LBUTTON}, {WM_RBUTTONUP, VK_RBUTTON}};
    for (auto [message, slot] : releases) {
        // Set directly and not by a press, so no key-down since the last frame is on record and
        // the release clears the slot at once.
        KeyState[slot] = 1;
        EXPECT_EQ(windowProc(nullptr, message, message == WM_KEYUP ? 'W' : 0, 0), 0);
        EXPECT_EQ(KeyState[slot], 0) << message;
    }
}

TEST_F(WindowProcTest, CloseAsksTheLoopToQuit)
{
    EXPECT_EQ(windowProc(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(platform.quitPosts, 1);
    // The default handling of WM_CLOSE would destroy the window, which is left to the teardown
    // after the loop.
    EXPECT_EQ(platform.countCalls("defWindowProc:" + std::to_string(WM_CLOSE)), 0);
}

TEST_F(WindowProcTest, OnlyMinimisingStopsTheDrawing)
{
    // The low word tells active from inactive and the high word tells minimised; only the latter
    // may stop the drawing.
    EXPECT_EQ(windowProc(nullptr, WM_ACTIVATE, makeWParam(WA_INACTIVE, 0), 0), 0);
    EXPECT_TRUE(active) << "losing the focus keeps drawing";
    windowProc(nullptr, WM_ACTIVATE, makeWParam(WA_INACTIVE, 1), 0);
    EXPECT_FALSE(active);
    windowProc(nullptr, WM_ACTIVATE, makeWParam(WA_ACTIVE, 0), 0);
    EXPECT_TRUE(active);
}

TEST_F(WindowProcTest, ARestoredWindowMeasuresTheNextFrameFromTheRestore)
{
    Scene built;
    scene = &built;
    const std::int64_t second = platform.counterFrequency;
    // Focus lost and found without minimising: the frames go on, the timer too.
    windowProc(nullptr, WM_ACTIVATE, makeWParam(WA_INACTIVE, 0), 0);
    platform.counter += second / 50;
    windowProc(nullptr, WM_ACTIVATE, makeWParam(WA_ACTIVE, 0), 0);
    EXPECT_NEAR(built.timer.elapsed(), 0.02, 1e-6);
    // Five seconds minimised, then 10 ms after the restore.
    built.timer.restart();
    windowProc(nullptr, WM_ACTIVATE, makeWParam(WA_INACTIVE, 1), 0);
    // Without a restart at the restore, the timer would read 5.01 below.
    platform.counter += 5 * second;
    windowProc(nullptr, WM_ACTIVATE, makeWParam(WA_ACTIVE, 0), 0);
    platform.counter += second / 100;
    EXPECT_NEAR(built.timer.elapsed(), 0.01, 1e-6) << "the light would turn by the time spent minimised";
    // built ends with this test, so the global must not go on pointing to it.
    scene = nullptr;
}

TEST_F(WindowProcTest, SizesReachTheSceneOnlyWhenOneExists)
{
    // SetUp left scene null, so the size is dropped, yet the message counts as handled.
    EXPECT_EQ(windowProc(nullptr, WM_SIZE, 0, makeLParam(640, 480)), 0);
    EXPECT_TRUE(fakeScene.resizes.empty());

    Scene built;
    scene = &built;
    // The height of 0 is passed on unchanged, so the scene has to deal with it.
    EXPECT_EQ(windowProc(nullptr, WM_SIZE, 0, makeLParam(1280, 0)), 0);
    scene = nullptr;
    ASSERT_EQ(fakeScene.resizes.size(), 1u);
    EXPECT_EQ(fakeScene.resizes[0], std::make_pair(1280, 0));
}
