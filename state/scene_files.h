// The files that make the scene, by their names in the data folder: the font
// image and the seven models (the models name their textures themselves).
#pragma once

constexpr const char* FONT_FILE = "font.bmp";
constexpr const char* OKOLIE_FILE = "26_okolie.3ds";
constexpr const char* FONTANA_FILE = "26_fontana.3ds";
constexpr const char* STLPY_FILE = "26_stlpy.3ds";
constexpr const char* STRED_FILE = "26_stred.3ds";
constexpr const char* VRCH_FILE = "26_vrch.3ds";
constexpr const char* ANULOID_FILE = "3anuloid.3ds";
constexpr const char* KOCKA_FILE = "kocka.3ds";

// A data folder holds the scene when it has all of these.
constexpr const char* SCENE_FILES[] = {FONT_FILE,  OKOLIE_FILE, FONTANA_FILE, STLPY_FILE,
                                       STRED_FILE, VRCH_FILE,   ANULOID_FILE, KOCKA_FILE};
