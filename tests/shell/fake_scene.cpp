/*
 * Stands in for the real Scene in the shell's tests: its calls are noted in fakeScene, and chosen
 * constructions raise sceneFailed.
 */
#include "tests/shell/fake_scene.h"

#include <algorithm>

#include "scene/scene.h"
#include "state/scene_failed.h"

FakeSceneScript fakeScene;

namespace {

void record(const char* what)
{
    if (fakeScene.calls)
        fakeScene.calls->push_back(what);
}

}  // namespace

Scene::Scene()
{
    ++fakeScene.constructed;
    record("scene");
    const auto& failing = fakeScene.failingConstructions;
    if (std::find(failing.begin(), failing.end(), fakeScene.constructed) != failing.end())
        sceneFailed = true;
}

Scene::~Scene()
{
    ++fakeScene.destroyed;
    record("~scene");
}

void Scene::frame()
{
    ++fakeScene.frames;
    record("frame");
    if (fakeScene.duringFrame)
        fakeScene.duringFrame();
}

void Scene::resize(std::int32_t width, std::int32_t height)
{
    // Sizes stay out of the call list, so tests comparing exact calls see no entry for them.
    fakeScene.resizes.emplace_back(width, height);
}
