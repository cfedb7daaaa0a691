// The text of real frames, read back from the picture: a scene whose font
// image gives each glyph its own colour (glyph_picture.h), in a window of the
// text space's size. The status line and the help follow the keys of the
// same frame, the rate shown is the averaged one, and the text shows over a
// shadow as anywhere else.
#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_keys.h"
#include "state/key_state.h"
#include "tests/scene/glyph_picture.h"
#include "tests/scene/scene_fixture.h"

namespace {

class FrameText : public SceneTest {
protected:
    FrameText() : SceneTest(800, 600) {}

    void SetUp() override
    {
        SceneTest::SetUp();
        if (HasFatalFailure())
            return;
        SceneFiles files = smallScene();
        files.font = glyphIndexFont();
        build(files);
        ASSERT_FALSE(sceneFailed);
        // Up into the empty sky, the light behind the eye: nothing but the
        // text lands on the picture, so every glyph reads back.
        showOnly({});
        holdLight({0.0f, 2.0f, 5.0f});
        lookAt({0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, -1.0f});
    }

    // Row 0 as the status line writes it in the walk mode.
    static Line statusLine(const std::string& rate, const char* mouseMode)
    {
        Line line = expectedRow(0, rate, '0');
        put(line, 52, mouseMode, '0');
        put(line, 68, "WALK", '0');
        return line;
    }
};

}  // namespace

TEST_F(FrameText, CtrlLSwitchesTheHelpInTheSameFrame)
{
    KeyState['H'] = 1;
    frame();
    {
        const GlyphPicture picture;
        EXPECT_LINE(picture.row(3), expectedRow(10, "Controls:", '0'));
        EXPECT_LINE(picture.row(16), expectedRow(2, "Controls of camera:", '0'));
    }
    KeyState[VK_CONTROL] = 1;
    KeyState['L'] = 1;
    frame();
    {
        const GlyphPicture picture;
        EXPECT_LINE(picture.row(3), expectedRow(10, "Pouzivane klavesy:", '0'));
        EXPECT_LINE(picture.row(16), expectedRow(2, "Ovladanie kamery:", '0'));
    }
    KeyState['L'] = 1;
    frame();
    const GlyphPicture picture;
    EXPECT_LINE(picture.row(3), expectedRow(10, "Controls:", '0'));
}

TEST_F(FrameText, VSwitchesTheMouseModesNameInTheSameFrame)
{
    frame(0.05);
    EXPECT_LINE(GlyphPicture().row(0), statusLine("20.", "q3"));
    for (const char* mode : {"3ds", "q3"}) {
        KeyState['V'] = 1;
        frame(0.05);
        EXPECT_LINE(GlyphPicture().row(0), statusLine("20.", mode));
    }
}

TEST_F(FrameText, TheStatusLineShowsTheRateAveragedOverAFifthOfASecond)
{
    // The loading time first, as one slow frame.
    frame(0.5);
    EXPECT_LINE(GlyphPicture().row(0), statusLine("2.", "q3"));

    // Frames of 12 and 30 ms in turn: the window holds 0.18 s after nine of
    // them and closes with the tenth, at 0.21 s, for 10 / 0.21 frames a
    // second. Until then the slow frame's rate stays, whatever each frame took.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        frame(i % 2 == 0 ? 0.012 : 0.03);
        EXPECT_LINE(GlyphPicture().row(0), statusLine("2.", "q3"));
    }
    frame(0.03);
    EXPECT_LINE(GlyphPicture().row(0), statusLine("47.62", "q3"));
    frame(0.012);
    EXPECT_LINE(GlyphPicture().row(0), statusLine("47.62", "q3"));

    // A frame slower than 25 a second shows its own rate at once.
    frame(0.08);
    EXPECT_LINE(GlyphPicture().row(0), statusLine("12.5", "q3"));
}

TEST_F(FrameText, TheTextShowsOverAShadow)
{
    // The light just above the cube's top throws its shadow far over the
    // floor: all the eye sees, high above the floor and looking down, is
    // shadowed, black, with a count of 129.
    showOnly({&Scene::showFontana});
    holdLight({0.0f, 1.55f, 0.0f});
    lookAt({4.0f, 5.0f, 4.0f}, {4.5f, 0.0f, 4.5f});
    KeyState['H'] = 1;
    frame(0.05);
    for (int x : {8, 400, 790})
        ASSERT_EQ(gl.stencil(x, 590), 129) << "under the status line at " << x;
    ASSERT_EQ(gl.stencil(400, 300), 129);

    const GlyphPicture picture;
    EXPECT_LINE(picture.row(0), statusLine("20.", "q3"));
    EXPECT_LINE(picture.row(3), expectedRow(10, "Controls:", '0'));
}
