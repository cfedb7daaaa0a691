/*
 * Runs WinMain from start to exit on a scripted platform and a fake scene, then compares the exit
 * code, calls, boxes and key slots left behind. The platform calls whenIdle with a count from 1
 * when the loop finds the message queue empty; messages queued by that hook are handled before the
 * next frame is drawn. A test that enters the loop has to end it, by Esc, a quit message or a
 * rebuild that ends the program, or run() does not return. The parameterised key tests script
 * their messages by frame instead of by idle count.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scratch_directory.h"

namespace {

// Key messages (message, key), by the frame they come before.
using KeyMessages = std::vector<std::vector<std::pair<std::uint32_t, std::uint8_t>>>;

class MainLoopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The settings file is named by the relative path data/init.txt, so these tests count on
        // the scratch directory being the working directory.
        directory = std::make_unique<ScratchDirectory>();
    }

    // Call it before run(): without the file the program first asks about fullscreen, while
    // fullscreen=n starts it in a window with no question.
    void settingsFile(const std::string& text) { directory->write("data/init.txt", text); }

    void press(std::uint8_t key) { platform.messages.push_back(Message{nullptr, WM_KEYDOWN, key, 0}); }
    void send(std::uint32_t message, WParam wParam = 0) { platform.messages.push_back(Message{nullptr, message, wParam, 0}); }

    int run() { return WinMain(&instanceToken, nullptr, nullptr, 0); }

    // Puts before[n] in the queue once n frames have run, so that its
    // messages arrive before frame n + 1, and ends the loop after `frames`.
    void sendBeforeFrames(KeyMessages before, int frames)
    {
        // sent lives in the closure and counts the lists already queued, so each goes in once
        // although the hook can run more than once between two frames. For {{DOWN, UP}} and 2
        // frames, the list goes in at 0 frames, later idles let both frames run, and the idle at 2
        // frames posts the quit.
        platform.whenIdle = [this, before = std::move(before), frames, sent = std::size_t{0}](int) mutable {
            if (sent < before.size() && fakeScene.frames == static_cast<int>(sent)) {
                for (auto [message, key] : before[sent])
                    platform.messages.push_back(Message{nullptr, message, key, 0});
                // An empty list is counted too, or sent would fall behind the frame count and the
                // lists after it would never be sent.
                ++sent;
            } else if (fakeScene.frames == frames) {
                platform.postQuitMessage(0);
            }
        };
    }

    // The calls from the n-th "frame" on (n from 1).
    std::vector<std::string> callsAfterFrame(int n) const
    {
        int seen = 0;
        for (std::size_t i = 0; i < platform.calls.size(); ++i) {
            if (platform.calls[i] == "frame" && ++seen == n)
                return {platform.calls.begin() + static_cast<std::ptrdiff_t>(i), platform.calls.end()};
        }
        return {};
    }

    std::unique_ptr<ScratchDirectory> directory;
    int instanceToken = 0;
};

}  // namespace

// Idles 1 and 2 draw and swap. Esc is queued at idle 3, and the third frame sees it and ends the
// loop before its swap: 3 frames, 2 swaps.
TEST_F(MainLoopTest, EscEndsAfterTheFrameWhichIsNotPresented)
{
    settingsFile("fullscreen=n\n");
    platform.whenIdle = [&](int idle) {
        if (idle == 3)
            press(VK_ESCAPE);
    };

    EXPECT_EQ(run(), 0);

    EXPECT_EQ(fakeScene.frames, 3);
    EXPECT_EQ(platform.swaps, 2);
    // The order matters: the scene goes while its context still exists, the context is released
    // before it is deleted, and the device context, window and class follow.
    const std::vector<std::string> end = {"frame", "~scene", "releaseContext", "deleteContext",
                                          "releaseDC", "destroyWindow", "unregisterClass"};
    EXPECT_EQ(callsAfterFrame(3), end);
    EXPECT_TRUE(platform.boxes.empty());
}

// All three messages are queued at one idle. WM_CLOSE posts the quit, so the run ends with no
// frame, though both keys were recorded and the scene was built.
TEST_F(MainLoopTest, EveryWaitingMessageIsHandledBeforeAFrame)
{
    settingsFile("fullscreen=n\n");
    platform.whenIdle = [&](int idle) {
        if (idle == 1) {
            press('W');
            press('A');
            send(WM_CLOSE);
        }
    };

    EXPECT_EQ(run(), 0);

    EXPECT_EQ(fakeScene.frames, 0) << "the quit came before the queue ran dry again";
    EXPECT_EQ(KeyState['W'], 1);
    EXPECT_EQ(KeyState['A'], 1);
    EXPECT_EQ(fakeScene.destroyed, 1);
}

TEST_F(MainLoopTest, TheQuitMessageCarriesTheExitCode)
{
    settingsFile("fullscreen=n\n");
    platform.whenIdle = [&](int idle) {
        if (idle == 2)
            platform.postQuitMessage(42);
    };

    EXPECT_EQ(run(), 42);

    EXPECT_EQ(fakeScene.frames, 1);
    EXPECT_EQ(fakeScene.destroyed, 1);
    EXPECT_EQ(window, nullptr) << "the window is torn down before the program ends";
}

TEST_F(MainLoopTest, AMinimisedWindowWaitsForTheNextMessageAndNeitherDrawsNorSwaps)
{
    settingsFile("fullscreen=n\n");
    // No real count is -1, so a run that does not get to idle 6 fails the checks below.
    int framesWhileMinimised = -1, swapsWhileMinimised = -1, waitsWhileMinimised = -1;
    platform.whenIdle = [&](int idle) {
        if (idle == 2)
            send(WM_ACTIVATE, makeWParam(WA_INACTIVE, 1));
        if (idle == 6) {
            framesWhileMinimised = fakeScene.frames;
            swapsWhileMinimised = platform.swaps;
            waitsWhileMinimised = platform.waits;
            send(WM_ACTIVATE, makeWParam(WA_ACTIVE, 0));
        }
        if (idle == 8)
            press(VK_ESCAPE);
    };

    EXPECT_EQ(run(), 0);

    // Idle 1 draws and swaps. The minimised window finds the queue empty at
    // idle 3 and sleeps at once (idle 4: nothing came), then again (5, 6:
    // restored). Idles 7 and 9 draw again; Esc ends the second of them.
    EXPECT_EQ(framesWhileMinimised, 1);
    EXPECT_EQ(swapsWhileMinimised, 1);
    EXPECT_EQ(waitsWhileMinimised, 2);
    EXPECT_EQ(fakeScene.frames, 3);
    EXPECT_EQ(platform.swaps, 2);
    EXPECT_EQ(platform.waits, 2) << "a window that is not minimised never waits";
}

// F1 queued at idle 1 is seen by the frame at idle 2, which leads to the rebuild; Esc at idle 3
// ends the first frame of the new window.
TEST_F(MainLoopTest, F1RebuildsInTheOtherModeAndKeepsTheKeys)
{
    settingsFile("fullscreen=n\nwidth=1024\nheight=768\ncolorbit=32\n");
    platform.whenIdle = [&](int idle) {
        if (idle == 1) {
            press('W');
            press(VK_F1);
        }
        if (idle == 3)
            press(VK_ESCAPE);
    };

    EXPECT_EQ(run(), 0);

    EXPECT_EQ(fakeScene.constructed, 2);
    EXPECT_EQ(fakeScene.destroyed, 2);
    EXPECT_EQ(platform.countCalls("createWindow"), 2);
    // The window of the start sets no display mode, so this one belongs to the rebuild.
    ASSERT_EQ(platform.displayModes.size(), 1u) << "the rebuild went fullscreen";
    EXPECT_EQ(platform.displayModes[0].width, 1024u);
    EXPECT_EQ(platform.createdWindows[1].style, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_EQ(KeyState['W'], 1) << "a held key survives the rebuild";
    // No key-up was sent, so the rebuild has to clear this slot, or the next frame would take it
    // for another F1.
    EXPECT_EQ(KeyState[VK_F1], 0);
    EXPECT_EQ(platform.countCalls("restoreDisplayMode"), 1) << "leaving fullscreen at the end";
}

// An F1 queued at one idle is acted on at the next, so windows are made at the start, at idle 2
// and at idle 4, and Esc at idle 5 ends the third.
TEST_F(MainLoopTest, F1FromFullscreenGivesAWindowOfTheSameClientSizeAndBack)
{
    settingsFile("fullscreen=y\nwidth=1024\nheight=768\n");
    platform.whenIdle = [&](int idle) {
        if (idle == 1 || idle == 3)
            press(VK_F1);
        if (idle == 5)
            press(VK_ESCAPE);
    };

    EXPECT_EQ(run(), 0);

    constexpr std::uint32_t POPUP = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    constexpr std::uint32_t WINDOW = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    ASSERT_EQ(platform.createdWindows.size(), 3u);
    EXPECT_EQ(platform.createdWindows[0].style, POPUP);
    EXPECT_EQ(platform.createdWindows[1].style, WINDOW) << "F1 leaves fullscreen";
    EXPECT_EQ(platform.createdWindows[1].exStyle, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    EXPECT_EQ(std::make_pair(platform.createdWindows[1].width, platform.createdWindows[1].height),
              std::make_pair(1024, 768));
    EXPECT_EQ(platform.createdWindows[2].style, POPUP) << "and the next F1 goes back";
    EXPECT_EQ(platform.displayModes.size(), 2u) << "a mode for the first and the third window only";
    EXPECT_EQ(platform.countCalls("restoreDisplayMode"), 2) << "leaving each fullscreen window";
}

TEST_F(MainLoopTest, AFailingRebuildEndsTheProgramAtOnce)
{
    settingsFile("fullscreen=n\n");
    // Constructions count from 1, so 2 is the scene that F1 asks for.
    fakeScene.failingConstructions = {2};
    int lastIdle = 0;
    platform.whenIdle = [&](int idle) {
        lastIdle = idle;
        if (idle == 1)
            press(VK_F1);
    };

    EXPECT_EQ(run(), 1);

    // Idle 1 queues F1, and idle 2 comes just before the frame that sees it. The failure then
    // leaves the loop without looking at the queue again.
    EXPECT_EQ(lastIdle, 2) << "no iteration after the failed rebuild";
    EXPECT_EQ(fakeScene.frames, 1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR|Chyba pri vytvarani sceny."});
    EXPECT_EQ(window, nullptr);
}

TEST_F(MainLoopTest, AFailedStartEndsWithCodeOne)
{
    settingsFile("fullscreen=n\n");
    platform.failing.insert("createContext");
    // The context fails before the loop is reached, so the hook must not run at all.
    bool looped = false;
    platform.whenIdle = [&](int) { looped = true; };

    EXPECT_EQ(run(), 1);
    EXPECT_FALSE(looped);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR|Nejde vytvorit GL Rendering Context."});
}

TEST_F(MainLoopTest, AFailedSceneAtStartEndsWithCodeOne)
{
    settingsFile("fullscreen=n\n");
    fakeScene.failingConstructions = {1};

    EXPECT_EQ(run(), 1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR|Chyba pri vytvarani sceny."});
}

// No to going on in a window is the user's choice to end, at the start as at an F1.
TEST_F(MainLoopTest, NoToGoingOnInAWindowEndsWithCodeZero)
{
    settingsFile("fullscreen=y\n");
    platform.displayChangeResult = DISP_CHANGE_BADMODE;
    // IDOK answers the first box and IDNO the question about a window. With fullscreen=y nothing
    // is asked at the start that would use up an answer.
    platform.boxAnswers = {IDOK, IDNO};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(boxTexts().back(), "ERROR|Program se uzavrie.");
    EXPECT_EQ(fakeScene.constructed, 0);
}

// The window of the start needs no display mode, so the failure first shows when F1 asks for
// fullscreen. The No comes before a second scene is built.
TEST_F(MainLoopTest, NoToGoingOnInAWindowAtAnF1EndsWithCodeZero)
{
    settingsFile("fullscreen=n\n");
    platform.displayChangeResult = DISP_CHANGE_BADMODE;
    platform.boxAnswers = {IDOK, IDNO};
    platform.whenIdle = [&](int idle) {
        if (idle == 1)
            press(VK_F1);
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(boxTexts().back(), "ERROR|Program se uzavrie.");
    EXPECT_EQ(fakeScene.constructed, 1);
}

// After a Yes the rebuild goes on in a window as far as the second scene. Its failure is an error
// and not the user's choice, so the code is 1 where a No gives 0.
TEST_F(MainLoopTest, AFailedRebuildAfterAYesToAWindowEndsWithCodeOne)
{
    settingsFile("fullscreen=n\n");
    platform.displayChangeResult = DISP_CHANGE_BADMODE;
    platform.boxAnswers = {IDOK, IDYES};
    fakeScene.failingConstructions = {2};
    platform.whenIdle = [&](int idle) {
        if (idle == 1)
            press(VK_F1);
    };
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(boxTexts().back(), "ERROR|Chyba pri vytvarani sceny.");
}

// Key messages that arrive before a frame, by the frame they come before
// (from 1), and what the key's slot reads in each frame and after the last.
struct TapCase {
    const char* name;
    std::vector<std::vector<std::uint32_t>> before;  // WM_KEYDOWN / WM_KEYUP before frame 1, 2, ...
    std::vector<int> seen;                           // KeyState in frame 1, 2, ...
    int after;                                       // KeyState once the frames are done

    friend void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }
};

class TappedKeyTest : public MainLoopTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TappedKeyTest, AKeyThatWentDownSinceTheLastFrameIsDownInTheNext)
{
    const TapCase& c = GetParam();
    constexpr std::uint8_t KEY = 'B';
    settingsFile("fullscreen=n\n");
    std::vector<int> seen;
    // Sampled inside the frame, because a tapped key's slot is back at 0 when run() returns and
    // only the frames can show that it was seen.
    fakeScene.duringFrame = [&] { seen.push_back(KeyState[KEY]); };
    KeyMessages before;
    for (const std::vector<std::uint32_t>& messages : c.before) {
        // An empty list still gets its entry, or the lists after it would come one frame too
        // early.
        before.emplace_back();
        for (std::uint32_t message : messages)
            before.back().emplace_back(message, KEY);
    }
    sendBeforeFrames(std::move(before), static_cast<int>(c.seen.size()));

    EXPECT_EQ(run(), 0);

    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(KeyState[KEY], c.after);
}

constexpr std::uint32_t DOWN = WM_KEYDOWN;
constexpr std::uint32_t UP = WM_KEYUP;

// A key-up that follows a key-down since the last frame waits until a frame has run, so {DOWN, UP}
// reads 1, then 0. In HeldAcrossFrames no key-down came since frame 2, so frame 3 already reads 0.
// A further key-down cancels the waiting release, which keeps TappedThenPressedAgain at 1. An
// auto-repeat counts as a key-down, so the key-up before frame 3 shows only in frame 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, TappedKeyTest,
    ::testing::Values(TapCase{"TappedBetweenTwoFrames", {{DOWN, UP}}, {1, 0}, 0},
                      TapCase{"HeldAcrossFrames", {{DOWN}, {}, {UP}}, {1, 1, 0}, 0},
                      TapCase{"TappedTwiceBetweenTheSameFrames", {{DOWN, UP, DOWN, UP}}, {1, 0}, 0},
                      TapCase{"TappedThenPressedAgain", {{DOWN, UP, DOWN}}, {1, 1}, 1},
                      TapCase{"HeldThenReleasedAndTappedAgain", {{DOWN}, {UP, DOWN, UP}}, {1, 1, 0}, 0},
                      TapCase{"AutoRepeatThenReleased", {{DOWN}, {DOWN}, {DOWN, UP}}, {1, 1, 1, 0}, 0},
                      TapCase{"UpWithoutDown", {{UP}}, {0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+L as an input tool or a quick hand sends it: Ctrl goes down before one
// frame, and L's tap and Ctrl's key-up come before the next.
struct ComboCase {
    const char* name;
    KeyMessages before;                     // messages before frame 1, 2, ...
    std::vector<std::pair<int, int>> seen;  // Ctrl and L in frame 1, 2, ...

    friend void PrintTo(const ComboCase& c, std::ostream* out) { *out << c.name; }
};

class TappedComboTest : public MainLoopTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(TappedComboTest, AKeyLetGoAfterAnotherWentDownStaysDownForTheNextFrame)
{
    const ComboCase& c = GetParam();
    settingsFile("fullscreen=n\n");
    std::vector<std::pair<int, int>> seen;
    fakeScene.duringFrame = [&] { seen.emplace_back(KeyState[VK_CONTROL], KeyState['L']); };
    sendBeforeFrames(c.before, static_cast<int>(c.seen.size()));

    EXPECT_EQ(run(), 0);

    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(KeyState[VK_CONTROL], 0);
    EXPECT_EQ(KeyState['L'], 0);
}

// In the first case L went down before Ctrl's key-up, so that key-up waits as well and frame 2
// reads {1, 1}. In the second no key had gone down since frame 1 when Ctrl was let go, so its slot
// clears at once and frame 2 reads {0, 1}, with no false Ctrl+L.
INSTANTIATE_TEST_SUITE_P(
    Keys, TappedComboTest,
    ::testing::Values(
        ComboCase{"CtrlHeldThenLTappedAndCtrlLetGo",
                  {{{DOWN, VK_CONTROL}}, {{DOWN, 'L'}, {UP, 'L'}, {UP, VK_CONTROL}}},
                  {{1, 0}, {1, 1}, {0, 0}}},
        ComboCase{"CtrlLetGoBeforeLWentDown",
                  {{{DOWN, VK_CONTROL}}, {{UP, VK_CONTROL}, {DOWN, 'L'}, {UP, 'L'}}},
                  {{1, 0}, {0, 1}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainLoopTest, AConsumerClearsATappedKeyAndItActsOnce)
{
    settingsFile("fullscreen=n\n");
    int acted = 0;
    fakeScene.duringFrame = [&] {
        if (KeyState['B']) {
            ++acted;
            // The clearing must hold although the key-up came before this frame. Three frames run
            // so that a second act would show.
            KeyState['B'] = 0;
        }
    };
    sendBeforeFrames({{{WM_KEYDOWN, 'B'}, {WM_KEYUP, 'B'}}}, 3);

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(KeyState['B'], 0);
}

TEST_F(MainLoopTest, EscAndF1TappedBetweenTwoFramesAreSeen)
{
    settingsFile("fullscreen=n\n");
    auto tap = [&](std::uint8_t key) {
        platform.messages.push_back(Message{nullptr, WM_KEYDOWN, key, 0});
        platform.messages.push_back(Message{nullptr, WM_KEYUP, key, 0});
    };
    // The hook runs again at the same frame count once a tap is handled. Without the flags it
    // would queue taps for ever and no frame would follow.
    bool f1Sent = false, escSent = false;
    platform.whenIdle = [&](int) {
        if (fakeScene.frames == 1 && !f1Sent) {
            tap(VK_F1);
            f1Sent = true;
        } else if (fakeScene.frames == 2 && !escSent) {
            tap(VK_ESCAPE);
            escSent = true;
        } else if (fakeScene.frames == 10) {
            platform.postQuitMessage(2);  // a key went unseen
        }
    };

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(fakeScene.constructed, 2) << "F1 rebuilt";
    // The count runs on over the rebuild: frame 1 comes before any tap, frame 2 sees F1 and frame
    // 3 sees Esc.
    EXPECT_EQ(fakeScene.frames, 3) << "Esc ended after the frame that saw it";
    EXPECT_EQ(KeyState[VK_F1], 0);
}

struct StartCase {
    const char* name;
    const char* file;          // null: no settings file in the data folder
    int answer;                // answer to the question, if asked
    const char* question;      // "caption|text" of the question, or null when none is asked
    bool fullscreen;           // the mode the window is made in

    friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class StartQuestionTest : public MainLoopTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartQuestionTest, AsksWhenTheSettingsSaySoAndTheAnswerDecides)
{
    const StartCase& c = GetParam();
    if (c.file)
        settingsFile(c.file);
    else
        std::filesystem::create_directory("data");  // a data folder without the file
    // Given even where no question is expected. Those cases carry the answer that leads to the
    // other mode, so a question asked by mistake would also give the wrong window.
    platform.boxAnswers = {c.answer};
    platform.whenIdle = [&](int idle) {
        if (idle == 1)
            press(VK_ESCAPE);
    };

    EXPECT_EQ(run(), 0);

    if (c.question) {
        ASSERT_FALSE(platform.boxes.empty());
        EXPECT_EQ(platform.boxes[0].caption + "|" + platform.boxes[0].text, c.question);
        EXPECT_EQ(platform.boxes[0].type, MB_YESNO | MB_ICONQUESTION);
        // No window exists yet to own the box, because the answer decides how it is made.
        EXPECT_EQ(platform.boxes[0].owner, nullptr);
    } else {
        EXPECT_TRUE(platform.boxes.empty());
    }
    EXPECT_EQ(platform.displayModes.size(), c.fullscreen ? 1u : 0u);
    ASSERT_EQ(platform.createdWindows.size(), 1u);
    EXPECT_EQ(platform.createdWindows[0].width, 800);
    EXPECT_EQ(platform.createdWindows[0].height, 600);
}

constexpr const char* ENGLISH_QUESTION = "Start FullScreen?|Would You Like To Run In Fullscreen Mode?";
constexpr const char* SLOVAK_QUESTION = "Nastavenie obrazovky (pocas behu pomocou F1)|Cela obrazovka?";

// A missing file asks, but a file without a fullscreen line does not and starts fullscreen. A word
// that is not understood asks just as m does.
INSTANTIATE_TEST_SUITE_P(
    Settings, StartQuestionTest,
    ::testing::Values(StartCase{"NoFileYes", nullptr, IDYES, ENGLISH_QUESTION, true},
                      StartCase{"NoFileNo", nullptr, IDNO, ENGLISH_QUESTION, false},
                      StartCase{"AskSlovak", "language=1\nfullscreen=M\n", IDNO, SLOVAK_QUESTION, false},
                      StartCase{"AskEnglish", "fullscreen=m\n", IDYES, ENGLISH_QUESTION, true},
                      StartCase{"Fullscreen", "fullscreen=yes\n", IDNO, nullptr, true},
                      StartCase{"Window", "fullscreen=no\n", IDYES, nullptr, false},
                      StartCase{"NoFullscreenLine", "language=0\n", IDNO, nullptr, true},
                      StartCase{"NotUnderstood", "fullscreen=nein\n", IDNO, ENGLISH_QUESTION, false}),
    [](const auto& info) { return std::string(info.param.name); });
