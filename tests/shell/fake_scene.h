// The shell's tests run the real shell against a scene that only records
// what the shell asks of it (construction, frames, sizes, teardown) into the
// scripted platform's call list, and fails its construction when told to.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct FakeSceneScript {
    std::vector<std::string>* calls = nullptr;  // where "scene", "frame" and "~scene" are written
    int constructed = 0;
    int destroyed = 0;
    int frames = 0;
    std::vector<std::pair<int, int>> resizes;
    // Construction number n (from 1) fails when n is in this list.
    std::vector<int> failingConstructions;
    // Called inside every frame, where the real frame reads the keys.
    std::function<void()> duringFrame;
};

extern FakeSceneScript fakeScene;
