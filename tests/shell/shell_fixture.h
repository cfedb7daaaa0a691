// Every shell test starts from the program's start state, with a scripted
// platform installed and the fake scene writing into its call list.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "scene/scene.h"
#include "state/extensions.h"
#include "shell/gl_window.h"
#include "state/key_state.h"
#include "state/scene_failed.h"
#include "state/settings.h"
#include "shell/win_main.h"
#include "tests/shell/fake_scene.h"
#include "tests/support/scripted_platform.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(KeyState, 0, sizeof KeyState);
        releaseTappedKeys();  // no key went down since a frame
        sceneFailed = false;
        settings = Settings{};
        glExtensions = GlExtensions{};
        active = true;
        scene = nullptr;
        instance = nullptr;
        window = nullptr;
        deviceContext = nullptr;
        renderingContext = nullptr;
        pixelFormat = PixelFormatRequest{};
        fakeScene = FakeSceneScript{};
        fakeScene.calls = &platform.calls;
        platform.install();
    }

    // The boxes shown, as "caption|text".
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const ShownBox& box : platform.boxes)
            texts.push_back(box.caption + "|" + box.text);
        return texts;
    }

    ScriptedPlatform platform;
};
