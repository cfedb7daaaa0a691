// penumbrix-inspect image, run as its users run it.
#include <gtest/gtest.h>

#include <string>

#include "tests/image/image_files.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

struct InspectorRun {
    int status;
    std::string out, err;
};

InspectorRun inspect(const ScratchDirectory& dir, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {binaryDirectory() + "/tools/penumbrix-inspect", "image"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess child(argv, dir.path());
    EXPECT_TRUE(child.waitForExit(60));
    return {child.exitCode(), child.output(), child.errorOutput()};
}

std::string pamHeader(int width, int height, int depth, const char* type)
{
    return "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) + "\nDEPTH " +
           std::to_string(depth) + "\nMAXVAL 255\nTUPLTYPE " + type + "\nENDHDR\n";
}

}  // namespace

TEST(Inspector, WritesTheDecodedImageRedFirstInMemoryOrder)
{
    ScratchDirectory dir;
    BmpShape bmp;
    bmp.width = 4;  // unpadded rows: the reader keeps them blue first
    bmp.height = 2;
    bmp.rows = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C"
               "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C";
    dir.write("wall.BMP", bmpFile(bmp));
    InspectorRun run = inspect(dir, {"wall.BMP"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, pamHeader(4, 2, 3, "RGB") +
                           "\x03\x02\x01\x06\x05\x04\x09\x08\x07\x0C\x0B\x0A"
                           "\x13\x12\x11\x16\x15\x14\x19\x18\x17\x1C\x1B\x1A");

    TgaShape tga;
    tga.width = 1;
    tga.height = 2;
    tga.depth = 32;
    tga.descriptor = 0x28;  // top row first: kept in file order all the same
    tga.afterHeader = "\x01\x02\x03\x04\x05\x06\x07\x08";
    dir.write("glow.tga", tgaFile(tga));
    run = inspect(dir, {"glow.tga"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, pamHeader(1, 2, 4, "RGB_ALPHA") + "\x03\x02\x01\x04\x07\x06\x05\x08");
}

TEST(Inspector, FitShowsWhatTheTextureWouldHold)
{
    ScratchDirectory dir;
    BmpShape bmp;
    bmp.width = 3;  // to 4 wide, then halved twice to 1
    bmp.height = 1;
    bmp.rows = std::string("\x50\x50\x50\x50\x50\x50\x50\x50\x50\x00\x00\x00", 12);
    dir.write("a.bmp", bmpFile(bmp));
    const InspectorRun run = inspect(dir, {"a.bmp", "--fit", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, pamHeader(1, 1, 3, "RGB") + "\x50\x50\x50");
}

TEST(Inspector, AFileTheProgramRejectsEndsWithTheProgramsMessage)
{
    ScratchDirectory dir;
    dir.write("picture.png", "whatever");
    dir.write("cut.bmp", bmpFile(BmpShape{}).substr(0, 30));
    for (const char* name : {"picture.png", "cut.bmp", "missing.tga"}) {
        const InspectorRun run = inspect(dir, {name});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_EQ(run.err, std::string("Nen\xC3\xA1jden\xC3\xBD s\xC3\xBA" "bor: ") + name + "\n");
    }
    // A bitmap named .jpg reaches libjpeg, whose own line comes first.
    dir.write("texture.jpg", bmpFile(BmpShape{}));
    const InspectorRun run = inspect(dir, {"texture.jpg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Not a JPEG file: starts with 0x42 0x4d\n"
                       "Nen\xC3\xA1jden\xC3\xBD s\xC3\xBA" "bor: texture.jpg\n");
}
