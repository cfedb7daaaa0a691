// Names that are not ASCII, as a user meets them: the program installed
// (`cmake --install --prefix`) under a folder named "jürgen inst", started
// from another folder, with its crate's texture named "wöd.tga" in the model
// file, once in UTF-8 and once in Latin-1, and missing. The box and its line
// on standard error name the file as the user would type it: the folder's
// UTF-8 as the system gives it, the model's name in UTF-8 either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/program_driver.h"

namespace fs = std::filesystem;

TEST(NonAsciiNames, AnInstalledCopyUnderAFolderNamedInUtf8NamesItsFilesAsTheyAre)
{
    ScratchDirectory base;
    const fs::path prefix = fs::path(base.path()) / "j\xC3\xBCrgen inst";
    int status = -1;
    const std::string log = runCommand(std::string(PENUMBRIX_CMAKE) + " --install '" + binaryDirectory() +
                                           "' --prefix '" + prefix.string() + "' 2>&1",
                                       &status);
    ASSERT_EQ(status, 0) << log;
    const fs::path data = fs::canonical(prefix / "share" / "penumbrix" / "data");
    std::ofstream(data / "init.txt", std::ios::trunc) << "fullscreen=n\n";
    const std::string crate = fileBytes(sourceDirectory() + "/data/kocka.3ds");
    const std::string::size_type name = crate.find(std::string("wood.tga\0", 9));
    ASSERT_NE(name, std::string::npos) << "the shipped crate's texture";

    struct Case {
        const char* encoding;
        std::string bytes;  // as long as "wood.tga", so that no chunk length changes
    };
    const Case cases[] = {
        {"UTF-8", "w\xC3\xB6" "d.tga"},
        {"Latin-1", std::string("w\xF6" "d.tga\0", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        std::string model = crate;
        model.replace(name, 8, c.bytes);
        std::ofstream(data / "kocka.3ds", std::ios::binary | std::ios::trunc) << model;

        ProgramSetup setup;
        setup.dataFolder = false;
        setup.program = (prefix / "bin" / "penumbrix").string();
        DrivenProgram program(setup);
        ASSERT_TRUE(program.answerBox("Nenájdený súbor")) << program.process().errorOutput();
        ASSERT_TRUE(program.answerBox("ERROR")) << program.process().errorOutput();
        ASSERT_TRUE(program.process().waitForExit(60));
        EXPECT_EQ(program.process().exitCode(), 1);
        const std::string errors = program.process().errorOutput();
        EXPECT_NE(errors.find("Nenájdený súbor: " + data.string() + "/wöd.tga\n"), std::string::npos) << errors;
        EXPECT_NE(errors.find("ERROR: Chyba pri vytvarani sceny.\n"), std::string::npos) << errors;
        // Nothing is read as Windows-1250 but the program's own words: "ü"
        // taken so would be "ĂĽ".
        EXPECT_EQ(errors.find("\xC4\x82"), std::string::npos) << errors;
    }
}
