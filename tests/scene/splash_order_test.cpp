// The splash page is presented before the camera and the models are made, so
// that it is on the screen while they load. The test's platform records, in
// order, each presentation (and whether the splash page's title was in the
// buffer presented), the camera taking the cursor and each loader's box.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/scene/scene_fixture.h"

namespace {

class RecordingPlatform : public SceneTestPlatform {
public:
    RecordingPlatform(Platform& real, GlTestWindow& gl) : SceneTestPlatform(real), gl(gl) {}

    std::vector<std::string> events;
    std::function<void()> whenPresented;  // runs once, at the first presentation

    bool swapBuffers(DeviceContext dc) override
    {
        // The middle of the title "Penumbrix", 2 x 16 units tall from y 400,
        // 9 glyphs 22 units apart from x 230, in the 800 x 600 text space.
        const int x = (230 + 4 * 22 + 16) * gl.width() / 800;
        const int y = (400 + 16) * gl.height() / 600;
        events.push_back(isBlack(gl.pixel(x, y)) ? "present" : "present the splash page");
        if (whenPresented)
            std::exchange(whenPresented, nullptr)();
        return SceneTestPlatform::swapBuffers(dc);
    }
    int showCursor(bool show) override
    {
        events.push_back(show ? "show the cursor" : "hide the cursor");
        return SceneTestPlatform::showCursor(show);
    }
    int messageBox(WindowHandle owner, const MessageText& text, const MessageText& caption,
                   std::uint32_t type) override
    {
        events.push_back("box: " + text.utf8());
        return SceneTestPlatform::messageBox(owner, text, caption, type);
    }

private:
    GlTestWindow& gl;
};

class SplashOrder : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        if (HasFatalFailure())
            return;
        auto recording = std::make_unique<RecordingPlatform>(gl.realPlatform(), gl);
        record = recording.get();
        recording->focus = test->focus;  // the camera takes the cursor only with the focus
        setPlatform(recording.get());
        test = std::move(recording);
    }

    RecordingPlatform* record = nullptr;
};

}  // namespace

TEST_F(SplashOrder, ThePageIsPresentedBeforeTheCameraAndTheModels)
{
    // The first and the last model missing: their boxes mark when each was read.
    SceneFiles files = smallScene();
    files.okolie.clear();
    files.kocka.clear();
    build(files);
    EXPECT_TRUE(sceneFailed);
    const std::vector<std::string> expected = {
        "present the splash page",
        "hide the cursor",
        "box: Unable to find the file: data/26_okolie.3ds!",
        "box: Unable to find the file: data/kocka.3ds!",
    };
    EXPECT_EQ(record->events, expected);
}

TEST_F(SplashOrder, TheModelsAreReadWhileThePageIsUp)
{
    // The model files only come into being once the page is on the screen.
    SceneFiles page = smallScene();
    SceneFiles models = page;
    page.okolie = page.fontana = page.stlpy = page.stred = page.vrch = page.anuloid = page.kocka = "";
    models.settings = models.font = "";
    record->whenPresented = [&] { writeSceneFiles(directory, models); };
    build(page);
    EXPECT_FALSE(sceneFailed);
    const std::vector<std::string> expected = {"present the splash page", "hide the cursor"};
    EXPECT_EQ(record->events, expected);
}
