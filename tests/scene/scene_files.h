// A small scene's data folder for tests that build a real Scene: a floor as
// the surroundings, a cube for each of the six casters at a known place, a
// white font image and the settings file. Each file can be replaced.
#pragma once

#include <string>

#include "camera/vector3.h"

class ScratchDirectory;

constexpr float FLOOR_HALF = 20.0f;   // the floor spans -20..20 in x and z at y = 0
constexpr float CUBE_HALF = 0.5f;     // each caster is a cube of side 1

// Where each caster's cube stands (its centre); all rest on the floor.
constexpr Vector3 FONTANA_CENTRE{0.0f, 1.0f, 0.0f};
constexpr Vector3 STLPY_CENTRE{-4.0f, 1.0f, 0.0f};
constexpr Vector3 STRED_CENTRE{4.0f, 1.0f, 0.0f};
constexpr Vector3 VRCH_CENTRE{0.0f, 1.0f, -4.0f};
constexpr Vector3 ANULOID_CENTRE{0.0f, 1.0f, 4.0f};
constexpr Vector3 KOCKA_CENTRE{4.0f, 1.0f, 4.0f};

struct SceneFiles {
    std::string settings;   // data/init.txt
    std::string font;       // data/font.bmp
    std::string okolie;
    std::string fontana;
    std::string stlpy;
    std::string stred;
    std::string vrch;
    std::string anuloid;
    std::string kocka;
};

// The floor and the six cubes, a 32 x 32 white font and the given settings.
SceneFiles smallScene(const std::string& settings = "fullscreen=n\n");

// Writes the files below data/; an empty entry writes no file.
void writeSceneFiles(const ScratchDirectory& directory, const SceneFiles& files);

std::string cubeModel(Vector3 centre, float half);
std::string floorModel(float half);
