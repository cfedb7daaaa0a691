/*
 * Runs createGLWindow and killGLWindow against a scripted platform and a scene that only records,
 * then checks the calls made, the boxes shown and the globals left behind. A test scripts its
 * failures and box answers before the call they are meant for, and reads the recorded lists
 * afterwards. Where creation succeeds, the test itself deletes the scene and clears its pointer
 * before killGLWindow. The parameterised suites run one body over a table of failing steps,
 * refused modes or failing releases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/shell/shell_fixture.h"

namespace {

class GlWindowTest : public ShellTest {
protected:
    // Index of the first such call, or -1 when it was never made. A test that compares two
    // positions first asserts that the earlier one is at least 0, because -1 would pass as
    // "before" anything.
    std::ptrdiff_t position(const std::string& call) const
    {
        auto it = std::find(platform.calls.begin(), platform.calls.end(), call);
        return it == platform.calls.end() ? -1 : it - platform.calls.begin();
    }

    // Looks only at the globals, not at whether each handle was released, so several tests also
    // count the platform's release calls.
    void expectNothingHeld() const
    {
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(deviceContext, nullptr);
        EXPECT_EQ(renderingContext, nullptr);
        EXPECT_EQ(scene, nullptr);
    }
};

// The two clip flags are common to both styles, so the base style alone tells a window from
// fullscreen. Tests compare for equality, and an extra bit fails as well.
constexpr std::uint32_t WINDOW_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr std::uint32_t POPUP_STYLE = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

TEST_F(GlWindowTest, MakesWindowContextAndSceneInOrder)
{
    ASSERT_TRUE(createGLWindow("Penumbrix", 640, 480, 16, false));

    // The whole list is compared, so an extra, missing or swapped call fails. The scene writes
    // into the same list, which shows that it is built last, when the context is already current.
    const std::vector<std::string> expected = {
        "registerClass", "adjustWindowRect", "createWindow", "getDC", "choosePixelFormat", "setPixelFormat",
        "createContext", "makeCurrent", "showWindow", "setForegroundWindow", "setFocus", "scene"};
    EXPECT_EQ(platform.calls, expected);
    EXPECT_TRUE(platform.boxes.empty());
    ASSERT_EQ(platform.createdWindows.size(), 1u);
    const auto& made = platform.createdWindows[0];
    EXPECT_EQ(made.className, "OpenGL");
    EXPECT_EQ(made.title, "Penumbrix");
    EXPECT_EQ(made.style, WINDOW_STYLE);
    EXPECT_EQ(made.exStyle, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    EXPECT_EQ(std::make_tuple(made.x, made.y, made.width, made.height), std::make_tuple(0, 0, 640, 480));

    ASSERT_EQ(platform.pixelFormats.size(), 1u);
    const PixelFormatRequest& format = platform.pixelFormats[0];
    EXPECT_EQ(format.size, 40);
    EXPECT_EQ(format.version, 1);
    EXPECT_EQ(format.flags, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
    // The colour depth is the 16 passed to createGLWindow.
    EXPECT_EQ(format.colorBits, 16);
    EXPECT_EQ(format.depthBits, 24);
    EXPECT_EQ(format.stencilBits, 8);
    EXPECT_EQ(format.alphaBits, 0);
    EXPECT_EQ(format.accumBits, 0);
    EXPECT_NE(scene, nullptr);
    EXPECT_FALSE(settings.fullscreen);

    // The scene goes while the context still exists. The pointer is cleared by hand because delete
    // leaves it dangling and expectNothingHeld reads it.
    delete scene;
    scene = nullptr;
    killGLWindow();
    expectNothingHeld();
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(GlWindowTest, FullscreenAsksForTheExactModeAndAPopup)
{
    ASSERT_TRUE(createGLWindow("Penumbrix", 1024, 768, 32, true));
    ASSERT_EQ(platform.displayModes.size(), 1u);
    const DisplayMode& mode = platform.displayModes[0];
    EXPECT_EQ(mode.size, 148u);
    EXPECT_EQ(mode.width, 1024u);
    EXPECT_EQ(mode.height, 768u);
    EXPECT_EQ(mode.bitsPerPixel, 32u);
    // Windows heeds only the members whose flag is set here, so all three flags are needed for the
    // size and depth above to count.
    EXPECT_EQ(mode.fields, DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT);
    EXPECT_EQ(platform.createdWindows[0].style, POPUP_STYLE);
    EXPECT_EQ(platform.createdWindows[0].exStyle, WS_EX_APPWINDOW);
    EXPECT_TRUE(settings.fullscreen);

    delete scene;
    scene = nullptr;
    killGLWindow();
    // Exactly one restore, made by the teardown; a window that replaced a refused mode must make
    // none.
    EXPECT_EQ(platform.countCalls("restoreDisplayMode"), 1);
}

// The failing name does three jobs: it scripts the failure, prints the parameter and names the
// test. It must therefore be unique in its table and hold only characters gtest allows in a test
// name.
struct FailingStep {
    const char* failing;
    const char* text;

    // Found by gtest through argument-dependent lookup; without it a failure would print the
    // struct's raw bytes.
    friend void PrintTo(const FailingStep& step, std::ostream* out) { *out << step.failing; }
};

// WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second such base would be ambiguous.
class FailingStepTest : public GlWindowTest, public ::testing::WithParamInterface<FailingStep> {};

// Runs fullscreen so that there is a display mode to give back at whichever step creation stops. A
// single box also means that the cleanup after the failure reports nothing of its own.
TEST_P(FailingStepTest, ShowsOneBoxAfterTheModeIsRestored)
{
    const FailingStep& step = GetParam();
    // The scene is not a platform call, so its failure is scripted in the fake scene, by
    // construction number: 1 is the first one built.
    if (std::string(step.failing) == "scene")
        fakeScene.failingConstructions = {1};
    else
        platform.failing.insert(step.failing);

    EXPECT_FALSE(createGLWindow("Penumbrix", 800, 600, 16, true));

    ASSERT_EQ(platform.boxes.size(), 1u);
    // The table's text goes through the same conversion before comparing, since the box holds
    // UTF-8 and one entry has the single byte E1, which is not valid UTF-8 before a plain letter.
    EXPECT_EQ(platform.boxes[0].text, MessageText(step.text).utf8());
    EXPECT_EQ(platform.boxes[0].caption, "ERROR");
    EXPECT_EQ(platform.boxes[0].type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(platform.boxes[0].owner, nullptr);
    ASSERT_GE(position("restoreDisplayMode"), 0);
    EXPECT_LT(position("restoreDisplayMode"), position("messageBox"));
    EXPECT_EQ(platform.countCalls("unregisterClass"), 1);
    expectNothingHeld();
    // Comparing the two counts instead of fixed numbers lets one line serve both the steps that
    // stop before a scene is built and the scene's own failure.
    EXPECT_EQ(fakeScene.constructed, fakeScene.destroyed);
    EXPECT_FALSE(windowDeclined) << "a failure, not the user's choice";
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingStepTest,
                         ::testing::Values(FailingStep{"createWindow", "Chyba pri tvorbe okna."},
                                           FailingStep{"getDC", "Nejde vytvorit GL Device Context."},
                                           FailingStep{"choosePixelFormat", "Nejde n\xE1jst PixelFormat."},
                                           FailingStep{"setPixelFormat", "Nejde nastavit PixelFormat."},
                                           FailingStep{"createContext", "Nejde vytvorit GL Rendering Context."},
                                           FailingStep{"makeCurrent", "Nejde aktivovat GL Rendering Context."},
                                           FailingStep{"scene", "Chyba pri vytvarani sceny."}),
                         [](const auto& info) { return std::string(info.param.failing); });

// Registration is the first step, so there is nothing to undo: even with fullscreen asked for, the
// call list holds no restoreDisplayMode and no unregisterClass.
TEST_F(GlWindowTest, AFailedClassRegistrationReleasesNothing)
{
    platform.failing.insert("registerClass");
    EXPECT_FALSE(createGLWindow("Penumbrix", 800, 600, 16, true));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR|Chyba pri registracii triedy okna."});
    EXPECT_EQ(platform.boxes[0].type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"registerClass", "messageBox"}));
}

struct Refusal {
    const char* name;
    std::int32_t code;
    const char* reason;  // null: no reason box

    friend void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }
};

class RefusedModeTest : public GlWindowTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedModeTest, GivesTheReasonThenTheQuestionAndYesGivesAWindow)
{
    const Refusal& refusal = GetParam();
    platform.displayChangeResult = refusal.code;
    // Answers are listed in the order of the boxes. "badmode" shows its reason first and needs
    // IDOK, then IDYES; "badparam" has no reason box, so IDYES must come first.
    platform.boxAnswers = refusal.reason ? std::deque<int>{IDOK, IDYES} : std::deque<int>{IDYES};

    ASSERT_TRUE(createGLWindow("Penumbrix", 800, 600, 16, true));

    std::vector<std::string> expected;
    if (refusal.reason)
        expected.push_back(std::string("Chyba pri inicializacii grafickeho rezimu|") + refusal.reason);
    expected.push_back("Chyba|Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?");
    EXPECT_EQ(boxTexts(), expected);
    if (refusal.reason) {
        EXPECT_EQ(platform.boxes[0].type, MB_OK | MB_ICONERROR);
    }
    // The question is the last box in both cases, at index 1 after a reason and at index 0 without
    // one.
    EXPECT_EQ(platform.boxes.back().type, MB_YESNO | MB_ICONWARNING);
    // Fullscreen was passed as true; the setting must follow the window actually made.
    EXPECT_FALSE(settings.fullscreen);
    // Index 0 is already the ordinary window: a mode refused at the change itself never gets as
    // far as a popup.
    EXPECT_EQ(platform.createdWindows[0].style, WINDOW_STYLE);
    EXPECT_EQ(platform.createdWindows[0].width, 800);
    EXPECT_EQ(platform.createdWindows[0].height, 600);

    delete scene;
    scene = nullptr;
    killGLWindow();
    EXPECT_EQ(platform.countCalls("restoreDisplayMode"), 0) << "no mode was set";
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RefusedModeTest,
    ::testing::Values(
        Refusal{"restart", DISP_CHANGE_RESTART, "The computer must be restarted in order for the graphics mode to work."},
        Refusal{"badflags", DISP_CHANGE_BADFLAGS, "An invalid set of flags was passed in."},
        Refusal{"badmode", DISP_CHANGE_BADMODE, "The graphics mode is not supported."},
        Refusal{"failed", DISP_CHANGE_FAILED, "The display driver failed the specified graphics mode."},
        Refusal{"badparam", DISP_CHANGE_BADPARAM, nullptr}, Refusal{"notupdated", DISP_CHANGE_NOTUPDATED, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlWindowTest, DecliningTheWindowEndsTheProgram)
{
    platform.displayChangeResult = DISP_CHANGE_BADMODE;
    platform.boxAnswers = {IDOK, IDNO};
    EXPECT_FALSE(createGLWindow("Penumbrix", 800, 600, 16, true));
    // Reason, question and closing notice, in that order; only the first two are given scripted
    // answers.
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].caption + "|" + platform.boxes[2].text, "ERROR|Program se uzavrie.");
    EXPECT_EQ(platform.boxes[2].type, MB_OK | MB_ICONERROR);
    EXPECT_EQ(platform.countCalls("createWindow"), 0);
    EXPECT_EQ(scene, nullptr);
    EXPECT_TRUE(windowDeclined) << "the user ended it";
}

// The system changes the display mode as the fullscreen window appears; when
// the display does not take it there, the user meets it as a refused mode.
TEST_F(GlWindowTest, AModeTheDisplayDoesNotTakeAsTheWindowAppearsIsOfferedAsAWindow)
{
    platform.failing.insert("showWindow");
    platform.boxAnswers = {IDOK, IDYES};

    ASSERT_TRUE(createGLWindow("Penumbrix", 1024, 768, 16, true));

    const std::vector<std::string> expected = {
        "Chyba pri inicializacii grafickeho rezimu|The display driver failed the specified graphics mode.",
        "Chyba|Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?"};
    EXPECT_EQ(boxTexts(), expected);
    ASSERT_GE(position("restoreDisplayMode"), 0);
    EXPECT_LT(position("restoreDisplayMode"), position("messageBox")) << "the mode is given back first";
    // The popup is torn down and a second window is made at the size first asked for, while the
    // display mode is requested just once.
    ASSERT_EQ(platform.createdWindows.size(), 2u);
    EXPECT_EQ(platform.createdWindows[0].style, POPUP_STYLE);
    EXPECT_EQ(platform.createdWindows[1].style, WINDOW_STYLE);
    EXPECT_EQ(std::make_pair(platform.createdWindows[1].width, platform.createdWindows[1].height),
              std::make_pair(1024, 768));
    EXPECT_EQ(platform.displayModes.size(), 1u);
    EXPECT_EQ(platform.countCalls("deleteContext"), 1) << "the first window's context was given back";
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_NE(scene, nullptr);
    EXPECT_EQ(fakeScene.constructed, 1) << "a scene only for the window";

    delete scene;
    scene = nullptr;
    killGLWindow();
    // Still the one restore from the abandoned popup; tearing down the second window adds none.
    EXPECT_EQ(platform.countCalls("restoreDisplayMode"), 1) << "the window set no mode";
    expectNothingHeld();
}

// Unlike a mode refused at the change, a window already exists here, so declining must also
// release it and its class. The scene comes after showWindow in the order of creation and is never
// built.
TEST_F(GlWindowTest, DecliningTheWindowAfterAModeTheDisplayDidNotTakeEndsTheProgram)
{
    platform.failing.insert("showWindow");
    platform.boxAnswers = {IDOK, IDNO};

    EXPECT_FALSE(createGLWindow("Penumbrix", 1024, 768, 16, true));

    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].caption + "|" + platform.boxes[2].text, "ERROR|Program se uzavrie.");
    EXPECT_EQ(platform.createdWindows.size(), 1u);
    EXPECT_EQ(platform.countCalls("unregisterClass"), 1);
    EXPECT_EQ(fakeScene.constructed, 0);
    expectNothingHeld();
    EXPECT_TRUE(windowDeclined);
}

TEST_F(GlWindowTest, AWindowThatDoesNotShowAsAskedIsKept)
{
    platform.failing.insert("showWindow");
    ASSERT_TRUE(createGLWindow("Penumbrix", 800, 600, 16, false));
    EXPECT_TRUE(platform.boxes.empty()) << "only a fullscreen window has a mode to miss";
    EXPECT_EQ(platform.createdWindows.size(), 1u);
    delete scene;
    scene = nullptr;
    killGLWindow();
}

// The first window's colour depth outlives killGLWindow: the second asks for 32 bits, yet its
// request still carries 16.
TEST_F(GlWindowTest, EveryWindowAsksForThePixelFormatOfTheFirst)
{
    ASSERT_TRUE(createGLWindow("Penumbrix", 800, 600, 16, false));
    delete scene;
    scene = nullptr;
    killGLWindow();
    ASSERT_TRUE(createGLWindow("Penumbrix", 800, 600, 32, false));
    ASSERT_EQ(platform.pixelFormats.size(), 2u);
    EXPECT_EQ(platform.pixelFormats[1].colorBits, 16);
    delete scene;
    scene = nullptr;
    killGLWindow();
}

struct FailingRelease {
    const char* failing;
    const char* text;

    friend void PrintTo(const FailingRelease& release, std::ostream* out) { *out << release.failing; }
};

class FailingReleaseTest : public GlWindowTest, public ::testing::WithParamInterface<FailingRelease> {};

TEST_P(FailingReleaseTest, IsReportedAndTheTeardownGoesOn)
{
    const FailingRelease& release = GetParam();
    ASSERT_TRUE(createGLWindow("Penumbrix", 800, 600, 16, false));
    delete scene;
    scene = nullptr;
    // Scripted only after creation has succeeded, so that the failure falls in the teardown.
    platform.failing.insert(release.failing);

    killGLWindow();

    // Exactly one box: a failed release must not make the later ones report errors too.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{std::string("ERROR|") + release.text});
    EXPECT_EQ(platform.boxes[0].type, MB_OK | MB_ICONINFORMATION);
    // The handle whose release failed is cleared as well, so nothing stale is left in the globals.
    expectNothingHeld();
    // Holds in the "unregisterClass" case too, because the platform records a call even when it is
    // scripted to fail.
    EXPECT_EQ(platform.countCalls("unregisterClass"), 1);
}

INSTANTIATE_TEST_SUITE_P(Releases, FailingReleaseTest,
                         ::testing::Values(FailingRelease{"releaseContext", "DC a RC chyba."},
                                           FailingRelease{"deleteContext", "Chyba: Delete Rendering Context."},
                                           FailingRelease{"releaseDC", "Chyba: Uvolnenia Device Context."},
                                           FailingRelease{"destroyWindow", "Chyba: hWnd."},
                                           FailingRelease{"unregisterClass", "Nejde odregistrovat okno."}),
                         [](const auto& info) { return std::string(info.param.failing); });
