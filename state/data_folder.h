// Where the program's files are: the data/ folder in the working folder when
// there is one, else the data folder installed beside the program (in
// ../share/penumbrix/data from its bin/ folder), else the data/ folder of the
// source tree the program was built from. Screenshots are not data: they go
// to the working folder whatever this finds.
#pragma once

#include <string>

// The folder, as a path to put file names after ("data" when none exists).
std::string dataFolder();

// The path of a file of the data folder, e.g. dataFile("font.bmp").
std::string dataFile(const char* name);
