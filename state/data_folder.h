// Where the program's files are. The program chooses the folder once as it
// starts, the first of:
//
// 1. data/ in the working folder, when it holds the scene (its font image and
//    its seven models, state/scene_files.h): a folder that merely happens to
//    be called data, as in many home and project folders, is passed over, and
//    so is one that the program may not look into;
// 2. the data folder installed beside the program (../share/penumbrix/data
//    from its bin/ folder), when it exists;
// 3. the data/ folder of the source tree the program was built from, when it
//    exists;
// 4. data/ in the working folder all the same, so that the messages name the
//    files that are missing there.
//
// Screenshots are not data: they go to the working folder whatever this finds.
#pragma once

#include <string>

struct DataFolderChoice {
    std::string folder;     // as a path to put file names after
    // Why the working folder's data/ was passed over (a file of the scene that
    // it lacks, or the system's reason why it cannot be looked into); empty
    // when it was not, also when it is taken all the same.
    std::string passedOver;
};

// Looks the folder up now, without taking it.
DataFolderChoice findDataFolder();

// Takes the folder that findDataFolder gives for the rest of the run and,
// when it is not ./data, says on standard error which it is (and why ./data
// was passed over). Until this is called, the data folder is ./data.
void chooseDataFolder();

// The folder taken ("data" until chooseDataFolder).
const std::string& dataFolder();

// The path of a file of the data folder, e.g. dataFile("font.bmp").
std::string dataFile(const char* name);
