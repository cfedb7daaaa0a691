// The parts of the scene's data folder, each written by its own file of the
// generator. Every writer is deterministic: the same program writes the same
// bytes. Each returns false (after saying why on stderr) when a file cannot
// be written.
#pragma once

#include <string>

// The seven 3DS models: 26_okolie, 26_fontana, 26_stlpy, 26_stred, 26_vrch,
// 3anuloid and kocka.
bool writeModels(const std::string& folder);

// The textures the models name: paving.bmp (24-bit BMP), plaster.bmp (8-bit
// palette BMP), wood.tga (uncompressed 24-bit TGA), stone.tga (run-length
// 24-bit TGA), water.tga (32-bit TGA with alpha), marble.jpg (JPEG, sides
// that are not powers of two).
bool writeTextures(const std::string& folder);

// font.bmp: 256 x 256, 16 x 16 cells, a bold set in glyphs 0 to 95 and a
// regular set in glyphs 128 to 223.
bool writeFontImage(const std::string& folder);

// init.txt: the shipped settings.
bool writeSettingsFile(const std::string& folder);
