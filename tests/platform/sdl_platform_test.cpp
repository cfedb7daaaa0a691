// The SDL platform on a real X server, driven by real key and mouse events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "platform/messages.h"
#include "platform/sdl_platform.h"
#include "platform/virtual_keys.h"
#include "tests/support/child_process.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"

namespace {

std::vector<Message> dispatched;

LResult recordingProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam)
{
    dispatched.push_back(Message{window, message, wParam, lParam});
    return platform().defWindowProc(window, message, wParam, lParam);
}

std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

// The root window's size, as the X server reports it.
std::pair<int, int> screenSize()
{
    std::istringstream info(runCommand("xwininfo -root"));
    int width = 0, height = 0;
    for (std::string line; std::getline(info, line);) {
        if (line.find("Width:") != std::string::npos)
            width = std::atoi(line.substr(line.find(':') + 1).c_str());
        if (line.find("Height:") != std::string::npos)
            height = std::atoi(line.substr(line.find(':') + 1).c_str());
    }
    return {width, height};
}

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dispatched.clear();
        previous = setPlatform(&sdl);
        WindowClass windowClass;
        windowClass.size = WINDOW_CLASS_RECORD_SIZE;
        windowClass.procedure = recordingProc;
        windowClass.instance = sdl.moduleInstance();
        windowClass.className = "PlatformTest";
        ASSERT_TRUE(sdl.registerClass(windowClass)) << "no display (is DISPLAY set?)";
    }

    void TearDown() override
    {
        if (window) {
            sdl.releaseDC(window, window);
            sdl.destroyWindow(window);
        }
        sdl.unregisterClass("PlatformTest", sdl.moduleInstance());
        setPlatform(previous);
    }

    // A shown window of the given style with the program's pixel format.
    void open(std::uint32_t style = WS_OVERLAPPEDWINDOW, int width = 200, int height = 150)
    {
        window = sdl.createWindow(WS_EX_APPWINDOW, "PlatformTest", "Platform test window", style, 0, 0, width,
                                  height, nullptr, sdl.moduleInstance());
        ASSERT_NE(window, nullptr);
        DeviceContext dc = sdl.getDC(window);
        ASSERT_EQ(dc, window);
        ASSERT_TRUE(sdl.setPixelFormat(dc, sdl.choosePixelFormat(dc, programPixelFormat()), programPixelFormat()));
        ASSERT_TRUE(sdl.showWindow(window)) << "shown as asked (a popup in the accepted mode)";
        sdl.setForegroundWindow(window);
        sdl.setFocus(window);
        drain();
        waitUntil(
            [&] {
                xid = trimmed(runCommand("xdotool search --name 'Platform test window' | head -1"));
                return !xid.empty();
            },
            60);
        ASSERT_FALSE(xid.empty());
        runCommand("timeout 10 xdotool windowfocus --sync " + xid + " mousemove --window " + xid + " 50 50");
        drain();
    }

    // Dispatches everything waiting now.
    void drain()
    {
        Message message;
        while (sdl.peekMessage(message))
            sdl.dispatchMessage(message);
    }

    // Dispatches messages until the key or button messages that have arrived
    // satisfy `complete`; a minute is only the bound for input that never comes.
    std::vector<Message> collectInput(const std::function<bool(const std::vector<Message>&)>& complete)
    {
        std::vector<Message> input;
        waitUntil(
            [&] {
                Message message;
                while (sdl.peekMessage(message)) {
                    sdl.dispatchMessage(message);
                    if (message.message >= WM_KEYDOWN && message.message <= WM_MOUSEWHEEL &&
                        message.message != WM_SYSCOMMAND)
                        input.push_back(message);
                }
                return complete(input);
            },
            60.0, 0.01);
        return input;
    }

    // Until `count` key or button messages have arrived.
    std::vector<Message> collectInput(std::size_t count)
    {
        return collectInput([count](const std::vector<Message>& input) { return input.size() >= count; });
    }

    SdlPlatform sdl;
    Platform* previous = nullptr;
    WindowHandle window = nullptr;
    std::string xid;
};

struct KeyCase {
    const char* keysym;     // as xdotool names it
    std::uint8_t key;       // the virtual-key code
    bool system;            // arrives as a system key
};

// Puts the X server on another keyboard layout for as long as it lives, then
// back on the one it found (whatever the test's outcome).
class KeyboardLayout {
public:
    explicit KeyboardLayout(const std::string& layout)
    {
        std::istringstream query(runCommand("setxkbmap -query"));
        for (std::string line; std::getline(query, line);) {
            if (line.rfind("layout:", 0) == 0)
                previousLayout = trimmed(line.substr(line.find_first_not_of(" ", 7)));
            if (line.rfind("variant:", 0) == 0)
                previousVariant = trimmed(line.substr(line.find_first_not_of(" ", 8)));
        }
        runCommand("setxkbmap " + layout, &status);
    }
    ~KeyboardLayout()
    {
        runCommand("setxkbmap -layout '" + previousLayout + "' -variant '" + previousVariant + "'");
    }
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    bool set() const { return status == 0 && !previousLayout.empty(); }
    const std::string& previous() const { return previousLayout; }

private:
    std::string previousLayout;
    std::string previousVariant;
    int status = -1;
};

}  // namespace

TEST_F(SdlPlatformTest, KeysArriveAsVirtualKeyCodes)
{
    const KeyCase keys[] = {
        {"a", 'A', false},         {"z", 'Z', false},          {"q", 'Q', false},
        {"0", '0', false},         {"1", '1', false},          {"6", '6', false},
        {"9", '9', false},         {"Escape", VK_ESCAPE, false}, {"F1", VK_F1, false},
        {"F12", VK_F12, false},    {"Shift_L", VK_SHIFT, false}, {"Shift_R", VK_SHIFT, false},
        {"Control_L", VK_CONTROL, false}, {"Control_R", VK_CONTROL, false},
        {"KP_Add", VK_ADD, false}, {"KP_Subtract", VK_SUBTRACT, false},
        {"Up", VK_UP, false},      {"Down", VK_DOWN, false},   {"Left", VK_LEFT, false},
        {"Right", VK_RIGHT, false}, {"Prior", VK_PRIOR, false}, {"Next", VK_NEXT, false},
        {"Home", VK_HOME, false},  {"End", VK_END, false},     {"Insert", VK_INSERT, false},
        {"Delete", VK_DELETE, false}, {"space", VK_SPACE, false}, {"Return", VK_RETURN, false},
        {"F10", VK_F10, true},
    };
    open();
    ASSERT_FALSE(HasFatalFailure());
    std::string command = "xdotool key --delay 5";
    for (const KeyCase& k : keys)
        command += std::string(" ") + k.keysym;
    runCommand(command);

    std::vector<std::pair<std::uint32_t, WParam>> expected;
    for (const KeyCase& k : keys) {
        expected.emplace_back(k.system ? WM_SYSKEYDOWN : WM_KEYDOWN, k.key);
        expected.emplace_back(k.system ? WM_SYSKEYUP : WM_KEYUP, k.key);
    }
    // xdotool presses the left Shift or Ctrl along with the right one, so two
    // presses of the same code can arrive together; count them as one.
    // The last key's release comes last.
    std::vector<std::pair<std::uint32_t, WParam>> seen;
    for (const Message& m : collectInput([&](const std::vector<Message>& input) {
             return !input.empty() && std::make_pair(input.back().message, input.back().wParam) == expected.back();
         })) {
        if (seen.empty() || seen.back() != std::make_pair(m.message, m.wParam))
            seen.emplace_back(m.message, m.wParam);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(SdlPlatformTest, LettersFollowTheLayoutAndDigitsTheirPlace)
{
    struct LayoutCase {
        const char* layout;
        std::vector<KeyCase> keys;  // by the keysym the layout prints on the key
    };
    const LayoutCase layouts[] = {
        // QWERTZ: Z and Y change places; the digits and the key beside 0 stay where they are.
        {"de", {{"z", 'Z', false}, {"y", 'Y', false}, {"1", '1', false}, {"0", '0', false},
                {"ssharp", VK_OEM_MINUS, false}}},
        // AZERTY: A and Q, Z and W change places, M sits where QWERTY has the semicolon and a
        // comma where QWERTY has M; the digit row prints marks and still gives digits.
        {"fr", {{"m", 'M', false}, {"comma", VK_OEM_COMMA, false}, {"a", 'A', false}, {"q", 'Q', false},
                {"z", 'Z', false}, {"w", 'W', false}, {"ampersand", '1', false}, {"eacute", '2', false},
                {"agrave", '0', false}}},
        // Cyrillic: the letters of another script keep the letters of their places.
        {"ru", {{"Cyrillic_ve", 'D', false}, {"Cyrillic_ya", 'Z', false}, {"Cyrillic_be", VK_OEM_COMMA, false},
                {"1", '1', false}}},
    };
    open();
    ASSERT_FALSE(HasFatalFailure());
    for (const LayoutCase& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        KeyboardLayout active(layout.layout);
        ASSERT_TRUE(active.set()) << "setxkbmap " << layout.layout;
        std::string command = "xdotool key --delay 5";
        for (const KeyCase& k : layout.keys)
            command += std::string(" ") + k.keysym;
        runCommand(command);

        std::vector<std::pair<std::uint32_t, WParam>> expected, seen;
        for (const KeyCase& k : layout.keys) {
            expected.emplace_back(WM_KEYDOWN, k.key);
            expected.emplace_back(WM_KEYUP, k.key);
        }
        for (const Message& m : collectInput(expected.size()))
            seen.emplace_back(m.message, m.wParam);
        EXPECT_EQ(seen, expected);
    }

    // And back on the layout the server had: letters by place again.
    runCommand("xdotool key --delay 5 z y m");
    std::vector<std::pair<std::uint32_t, WParam>> seen;
    for (const Message& m : collectInput(6))
        seen.emplace_back(m.message, m.wParam);
    const std::vector<std::pair<std::uint32_t, WParam>> expected = {
        {WM_KEYDOWN, 'Z'}, {WM_KEYUP, 'Z'}, {WM_KEYDOWN, 'Y'}, {WM_KEYUP, 'Y'}, {WM_KEYDOWN, 'M'}, {WM_KEYUP, 'M'}};
    EXPECT_EQ(seen, expected);
}

TEST_F(SdlPlatformTest, KeysHeldWithAltAreSystemKeysAndAltF4Closes)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    runCommand("xdotool key --delay 5 alt+w alt+F4");

    std::vector<Message> input = collectInput(8);
    std::vector<std::pair<std::uint32_t, WParam>> seen;
    for (const Message& m : input)
        seen.emplace_back(m.message, m.wParam);
    // xdotool lets go of the keys in the order it pressed them, so Alt is up
    // before W: W's release is an ordinary key-up, and its press was never recorded.
    const std::vector<std::pair<std::uint32_t, WParam>> expected = {
        {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'W'}, {WM_SYSKEYUP, VK_MENU}, {WM_KEYUP, 'W'},
        {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_F4}, {WM_SYSKEYUP, VK_MENU}, {WM_KEYUP, VK_F4}};
    EXPECT_EQ(seen, expected);
    bool closed = false;
    for (const Message& m : dispatched)
        closed = closed || m.message == WM_CLOSE;
    EXPECT_TRUE(closed) << "Alt+F4 reaches the window procedure as WM_CLOSE";
}

TEST_F(SdlPlatformTest, AHeldKeyRepeatsItsKeyDown)
{
    // The server repeats held keys unless told not to, as a program driven
    // by another test that was stopped short may have left it.
    runCommand("xset r on");
    open();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<Message> input;
    auto keyMessagesUntil = [&](const std::function<bool()>& complete) {
        waitUntil(
            [&] {
                Message message;
                while (sdl.peekMessage(message)) {
                    if (message.message == WM_KEYDOWN || message.message == WM_KEYUP)
                        input.push_back(message);
                }
                return complete();
            },
            60.0, 0.01);
    };
    // Held until the repeat has come, however long the server takes.
    runCommand("xdotool keydown b");
    keyMessagesUntil([&] { return input.size() >= 2; });
    runCommand("xdotool keyup b");
    keyMessagesUntil([&] { return !input.empty() && input.back().message == WM_KEYUP; });
    ASSERT_GE(input.size(), 3u) << "at least two key-downs and a key-up";
    for (std::size_t i = 0; i + 1 < input.size(); ++i)
        EXPECT_EQ(input[i].message, WM_KEYDOWN);
    EXPECT_EQ(input.back().message, WM_KEYUP);
}

TEST_F(SdlPlatformTest, ButtonsAndWheelNotches)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    runCommand("xdotool click --delay 5 1 click --delay 5 3 click --delay 5 2 click 4 click 5");

    std::vector<Message> input = collectInput(8);
    ASSERT_EQ(input.size(), 8u);
    const std::uint32_t expected[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP,
                                      WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEWHEEL, WM_MOUSEWHEEL};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(input[i].message, expected[i]) << i;
    EXPECT_EQ(static_cast<std::int16_t>(hiWord(input[6].wParam)), 120) << "one notch away from the user";
    EXPECT_EQ(static_cast<std::int16_t>(hiWord(input[7].wParam)), -120) << "one notch toward the user";
}

TEST_F(SdlPlatformTest, ClientSizeAndSizeMessage)
{
    open(WS_OVERLAPPEDWINDOW, 320, 200);
    ASSERT_FALSE(HasFatalFailure());
    Rect rect;
    ASSERT_TRUE(sdl.getClientRect(window, rect));
    EXPECT_EQ(rect.right - rect.left, 320);
    EXPECT_EQ(rect.bottom - rect.top, 200);
    Rect outer{0, 0, 320, 200};
    ASSERT_TRUE(sdl.adjustWindowRect(outer, WS_OVERLAPPEDWINDOW, false, WS_EX_APPWINDOW));
    EXPECT_EQ(outer.right - outer.left, 320) << "the frame lies outside the client area";
    bool sized = false;
    for (const Message& m : dispatched) {
        if (m.message == WM_SIZE && loWord(static_cast<WParam>(m.lParam)) == 320 &&
            hiWord(static_cast<WParam>(m.lParam)) == 200)
            sized = true;
    }
    EXPECT_TRUE(sized);
}

TEST_F(SdlPlatformTest, DisplayModesMustBeListedInSizeAndAtMostAsDeep)
{
    auto [width, height] = screenSize();
    ASSERT_GT(width, 0);
    DisplayMode mode;
    mode.size = DISPLAY_MODE_RECORD_SIZE;
    mode.fields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;

    struct Case {
        std::uint32_t width, height, bits, flags, size;
        std::int32_t result;
    };
    const Case cases[] = {
        {800, 599, 24, CDS_FULLSCREEN, DISPLAY_MODE_RECORD_SIZE, DISP_CHANGE_BADMODE},
        {800, 599, 16, CDS_FULLSCREEN, DISPLAY_MODE_RECORD_SIZE, DISP_CHANGE_BADMODE},
        // The depth cannot change, so shallower requests take the display's mode; deeper ones cannot.
        {std::uint32_t(width), std::uint32_t(height), 16, CDS_FULLSCREEN, DISPLAY_MODE_RECORD_SIZE,
         DISP_CHANGE_SUCCESSFUL},
        {std::uint32_t(width), std::uint32_t(height), 8, CDS_FULLSCREEN, DISPLAY_MODE_RECORD_SIZE,
         DISP_CHANGE_SUCCESSFUL},
        {std::uint32_t(width), std::uint32_t(height), 48, CDS_FULLSCREEN, DISPLAY_MODE_RECORD_SIZE,
         DISP_CHANGE_BADMODE},
        {std::uint32_t(width), std::uint32_t(height), 24, 0x80, DISPLAY_MODE_RECORD_SIZE, DISP_CHANGE_BADFLAGS},
        {std::uint32_t(width), std::uint32_t(height), 24, CDS_FULLSCREEN, 12, DISP_CHANGE_BADPARAM},
        {std::uint32_t(width), std::uint32_t(height), 24, CDS_FULLSCREEN, DISPLAY_MODE_RECORD_SIZE,
         DISP_CHANGE_SUCCESSFUL},
        {std::uint32_t(width), std::uint32_t(height), 32, CDS_FULLSCREEN, DISPLAY_MODE_RECORD_SIZE,
         DISP_CHANGE_SUCCESSFUL},
    };
    for (const Case& c : cases) {
        mode.width = c.width;
        mode.height = c.height;
        mode.bitsPerPixel = c.bits;
        mode.size = c.size;
        EXPECT_EQ(sdl.changeDisplaySettings(&mode, c.flags), c.result) << c.width << "x" << c.height << "x" << c.bits;
    }
    EXPECT_EQ(sdl.changeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

TEST_F(SdlPlatformTest, AFullscreenPopupCoversTheScreenInTheAcceptedMode)
{
    auto [width, height] = screenSize();
    DisplayMode mode;
    mode.size = DISPLAY_MODE_RECORD_SIZE;
    mode.fields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.width = static_cast<std::uint32_t>(width);
    mode.height = static_cast<std::uint32_t>(height);
    mode.bitsPerPixel = 32;
    ASSERT_EQ(sdl.changeDisplaySettings(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    open(WS_POPUP, width, height);
    ASSERT_FALSE(HasFatalFailure());
    std::string geometry = runCommand("xwininfo -id " + xid);
    EXPECT_NE(geometry.find("Width: " + std::to_string(width)), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Height: " + std::to_string(height)), std::string::npos) << geometry;
    EXPECT_EQ(sdl.changeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

TEST_F(SdlPlatformTest, CursorMovesAndCountsItsVisibility)
{
    ASSERT_TRUE(sdl.setCursorPos(123, 77));
    std::string location = runCommand("xdotool getmouselocation");
    EXPECT_NE(location.find("x:123 y:77"), std::string::npos) << location;
    Point point;
    waitUntil([&] { return sdl.getCursorPos(point) && point.x == 123 && point.y == 77; }, 60.0);
    EXPECT_EQ(point.x, 123);
    EXPECT_EQ(point.y, 77);

    EXPECT_EQ(sdl.showCursor(false), -1);
    EXPECT_EQ(sdl.showCursor(false), -2);
    EXPECT_EQ(sdl.showCursor(true), -1);
    EXPECT_EQ(sdl.showCursor(true), 0);
}

TEST_F(SdlPlatformTest, ClassesRegisterOnceAndWindowsNeedTheirClass)
{
    WindowClass again;
    again.size = WINDOW_CLASS_RECORD_SIZE;
    again.procedure = recordingProc;
    again.className = "PlatformTest";
    EXPECT_FALSE(sdl.registerClass(again));
    EXPECT_EQ(sdl.createWindow(0, "NoSuchClass", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr), nullptr);
    EXPECT_FALSE(sdl.unregisterClass("NoSuchClass", nullptr));
    WindowHandle made = sdl.createWindow(0, "PlatformTest", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(sdl.unregisterClass("PlatformTest", nullptr)) << "a window of the class still exists";
    EXPECT_TRUE(sdl.destroyWindow(made));
    EXPECT_FALSE(sdl.destroyWindow(made));
}

// SDL makes no window larger than 16384 pixels on a side; such a window is
// refused where it is made, not later with its pixel format.
TEST_F(SdlPlatformTest, AWindowLargerThanTheSystemMakesIsRefusedWhereItIsMade)
{
    struct Case {
        int width, height;
        bool made;
    };
    const Case cases[] = {
        {16384, 16, true}, {16, 16384, true}, {16385, 16, false}, {16, 16385, false}, {100000, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        WindowHandle made = sdl.createWindow(WS_EX_APPWINDOW, "PlatformTest", "Large window", WS_OVERLAPPEDWINDOW,
                                             0, 0, c.width, c.height, nullptr, sdl.moduleInstance());
        ASSERT_EQ(made != nullptr, c.made);
        if (!made)
            continue;
        DeviceContext dc = sdl.getDC(made);
        EXPECT_TRUE(sdl.setPixelFormat(dc, sdl.choosePixelFormat(dc, programPixelFormat()), programPixelFormat()))
            << "the largest window that is made is one the system makes";
        EXPECT_TRUE(sdl.releaseDC(made, dc));
        EXPECT_TRUE(sdl.destroyWindow(made));
    }
}

// Answers the box captioned $1 by the key $2, as a process of its own: SDL
// shows a box from a child that it forks, and a thread of the test that ran
// commands meanwhile could hand that child the write end of a pipe it was
// reading, after which neither ever finished. The box is an SDL window of its
// own, which xdotool search does not see and xwininfo does. A key goes to it
// once it is on the screen and holds the focus; should the box still be
// there a while later, the key goes again, after pauses that grow. The
// script ends once the box has come and gone.
constexpr const char* ANSWER_THE_BOX = R"(
caption=$1 key=$2 shown=no pause=5
while :; do
  id=$(xwininfo -root -tree | grep -F "\"$caption\"" | awk '{print $1}' | head -1)
  if [ -z "$id" ]; then
    [ $shown = yes ] && exit 0
  elif xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then
    shown=yes
    timeout 10 xdotool windowfocus --sync "$id" key "$key"
    waited=0
    while [ $waited -lt $pause ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; do
      sleep 0.1
      waited=$((waited + 1))
    done
    [ $pause -lt 80 ] && pause=$((pause * 2))
  fi
  sleep 0.05
done
)";

TEST_F(SdlPlatformTest, MessageBoxesAreAnsweredByKeyboard)
{
    struct Case {
        std::uint32_t type;
        const char* key;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, "Return", IDYES},
        {MB_YESNO | MB_ICONWARNING, "Escape", IDNO},
        {MB_OK | MB_ICONERROR, "Return", IDOK},
    };
    ScratchDirectory folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ChildProcess answerer({"/bin/sh", "-c", ANSWER_THE_BOX, "answer", "Penumbrix question", c.key}, folder.path());
        int answer = sdl.messageBox(nullptr, "Chcete pokra\xE8ovat?", "Penumbrix question", c.type);
        EXPECT_EQ(answer, c.answer);
        // Gone by itself, so that no key of this box reaches the next one.
        EXPECT_TRUE(answerer.waitForExit(60)) << answerer.output() << answerer.errorOutput();
    }
}
