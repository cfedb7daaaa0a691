// penumbrix-inspect image, run as its users run it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "tests/image/image_files.h"
#include "tests/image/jpeg_file.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

// What a finished run leaves behind. The two streams are kept apart because the picture goes to
// standard output and the remarks to standard error, and the tests compare each on its own.
struct InspectorRun {
    int status;
    std::string out, err;
};

// Runs the tool to its end inside the scratch directory, so the bare file names in `arguments`
// resolve to what the test wrote there. A run that takes too long is reported with EXPECT, since
// ASSERT cannot be used in a function that returns a value.
InspectorRun inspect(const ScratchDirectory& dir, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {binaryDirectory() + "/tools/penumbrix-inspect", "image"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess child(argv, dir.path());
    EXPECT_TRUE(child.waitForExit(120));
    return {child.exitCode(), child.output(), child.errorOutput()};
}

// The exact header text expected before the samples. Pixel data start right after the newline of
// ENDHDR, one byte per sample (MAXVAL 255), so a test appends the raw bytes and compares the whole
// output at once.
std::string pamHeader(int width, int height, int depth, const char* type)
{
    return "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) + "\nDEPTH " +
           std::to_string(depth) + "\nMAXVAL 255\nTUPLTYPE " + type + "\nENDHDR\n";
}

// The literal is split before "bor" because a hex escape swallows every hex digit after it:
// written in one piece, \xBA would take the b along.
const std::string notFound = "Nen\xC3\xA1jden\xC3\xBD s\xC3\xBA" "bor: ";

}  // namespace

TEST(Inspector, WritesTheTopRowFirstSoThePictureIsTheTextureAsDrawn)
{
    ScratchDirectory dir;
    BmpShape bmp;
    bmp.width = 4;  // unpadded rows: the reader keeps them blue first
    bmp.height = 2;
    bmp.rows = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C"   // bottom row
               "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C";  // top row
    dir.write("wall.BMP", bmpFile(bmp));
    InspectorRun run = inspect(dir, {"wall.BMP"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, pamHeader(4, 2, 3, "RGB") +
                           "\x13\x12\x11\x16\x15\x14\x19\x18\x17\x1C\x1B\x1A"
                           "\x03\x02\x01\x06\x05\x04\x09\x08\x07\x0C\x0B\x0A");

    // A TGA file stored bottom row first shows its top row (its last) first;
    // one stored top row first is kept in file order by the reader, so it
    // comes out upside down, and says so.
    TgaShape tga;
    tga.width = 1;
    tga.height = 2;
    tga.depth = 24;
    tga.afterHeader = "\x01\x02\x03\x05\x06\x07";
    dir.write("upright.tga", tgaFile(tga));
    run = inspect(dir, {"upright.tga"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, pamHeader(1, 2, 3, "RGB") + "\x07\x06\x05\x03\x02\x01");

    tga.descriptor = 0x20;  // the same bytes, stored top row first
    dir.write("glow.tga", tgaFile(tga));
    run = inspect(dir, {"glow.tga"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "glow.tga: stored top row first: the program draws it upside down\n");
    EXPECT_EQ(run.out, pamHeader(1, 2, 3, "RGB") + "\x07\x06\x05\x03\x02\x01");

    tga.descriptor = 0x10;
    dir.write("mirror.tga", tgaFile(tga));
    EXPECT_EQ(inspect(dir, {"mirror.tga"}).err, "mirror.tga: stored right to left: the program draws it mirrored\n");
}

// The program draws its textures without blending, so the fourth bytes of a
// 32-bit file show nowhere: the picture is opaque, and says why.
TEST(Inspector, A32BitPictureIsOpaqueAsTheProgramDrawsIt)
{
    ScratchDirectory dir;
    const std::string note =
        ": 32 bits per pixel: the program does not use the file's alpha and draws the texture opaque\n";
    TgaShape tga;
    tga.width = 1;
    tga.height = 2;
    tga.depth = 32;
    tga.afterHeader = std::string("\x01\x02\x03\x00\x05\x06\x07\x80", 8);
    tga.descriptor = 0x08;
    dir.write("glow.tga", tgaFile(tga));
    InspectorRun run = inspect(dir, {"glow.tga"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "glow.tga" + note);
    EXPECT_EQ(run.out, pamHeader(1, 2, 4, "RGB_ALPHA") + "\x07\x06\x05\xFF\x03\x02\x01\xFF");

    tga.imageType = 10;  // run-length: one raw packet of the two pixels
    tga.afterHeader = "\x01" + tga.afterHeader;
    dir.write("packed.tga", tgaFile(tga));
    run = inspect(dir, {"packed.tga"});
    EXPECT_EQ(run.err, "packed.tga" + note);
    EXPECT_EQ(run.out, pamHeader(1, 2, 4, "RGB_ALPHA") + "\x07\x06\x05\xFF\x03\x02\x01\xFF");

    BmpShape bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.depth = 32;
    bmp.rows = std::string("\x01\x02\x03\x00\x04\x05\x06\x00", 8);
    dir.write("clear.bmp", bmpFile(bmp));
    run = inspect(dir, {"clear.bmp"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "clear.bmp" + note);
    EXPECT_EQ(run.out, pamHeader(2, 1, 4, "RGB_ALPHA") + "\x03\x02\x01\xFF\x06\x05\x04\xFF");
}

// The picture is binary: on a terminal it is not written, and the user is
// told to redirect it. The terminal is a pseudo-terminal that script(1)
// gives the command.
TEST(Inspector, APictureIsNotWrittenToATerminal)
{
    ScratchDirectory dir;
    BmpShape bmp;
    bmp.width = 4;
    dir.write("data/wall.bmp", (bmp.rows = std::string(12, '\x20'), bmpFile(bmp)));
    const std::string inspector = "'" + binaryDirectory() + "/tools/penumbrix-inspect' image data/wall.bmp";
    ChildProcess onTerminal({"/usr/bin/script", "-qec", inspector, "/dev/null"}, dir.path());
    ASSERT_TRUE(onTerminal.waitForExit(60));
    EXPECT_EQ(onTerminal.exitCode(), 2);
    EXPECT_EQ(onTerminal.output(), "penumbrix-inspect image: standard output is a terminal, and the picture is binary: "
                                   "redirect it to a file, for example\r\n"
                                   "  penumbrix-inspect image data/wall.bmp > wall.pam\r\n");
    // Redirected, from the same terminal, it is written.
    ChildProcess redirected({"/usr/bin/script", "-qec", inspector + " > wall.pam", "/dev/null"}, dir.path());
    ASSERT_TRUE(redirected.waitForExit(60));
    EXPECT_EQ(redirected.exitCode(), 0) << redirected.output();
    EXPECT_EQ(fileBytes(dir.path() + "/wall.pam").substr(0, 3), "P7\n");
}

TEST(Inspector, FitShowsWhatTheTextureWouldHold)
{
    ScratchDirectory dir;
    BmpShape bmp;
    bmp.width = 3;  // to 4 wide, then halved twice to 1
    bmp.height = 1;
    // Three pixels make 9 bytes, padded with zeros to the 12 that a row must take. The length is
    // given because the string would otherwise stop at the first zero.
    bmp.rows = std::string("\x50\x50\x50\x50\x50\x50\x50\x50\x50\x00\x00\x00", 12);
    dir.write("a.bmp", bmpFile(bmp));
    const InspectorRun run = inspect(dir, {"a.bmp", "--fit", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "a.bmp: its sides are not powers of two: the program stretches it to 4 x 1\n");
    // Every pixel has the same grey, so stretching and halving must give it back unchanged. A
    // padding byte mixed in as a sample would darken it.
    EXPECT_EQ(run.out, pamHeader(1, 1, 3, "RGB") + "\x50\x50\x50");
}

TEST(Inspector, ARefusedFileGivesTheProgramsMessageAndWhy)
{
    ScratchDirectory dir;
    const char pngStart[] = "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";
    const std::string png(pngStart, sizeof pngStart - 1);
    auto bmp = [](std::int32_t width, std::int32_t height, unsigned depth, std::uint32_t compression,
                  std::uint32_t colorsUsed = 0) {
        BmpShape shape;
        shape.width = width;
        shape.height = height;
        shape.depth = depth;
        shape.compression = compression;
        shape.colorsUsed = colorsUsed;
        shape.rows = std::string(64, '\0');
        return bmpFile(shape);
    };
    auto tga = [](unsigned type, unsigned depth, unsigned width = 2) {
        TgaShape shape;
        shape.imageType = type;
        shape.depth = depth;
        shape.width = width;
        shape.afterHeader = std::string(16, '\0');
        return tgaFile(shape);
    };
    // The 12-byte header of OS/2 1.x: 16-bit sides, planes and depth.
    Bytes os2;
    os2.raw("BM").u32(38).u32(0).u32(26).u32(12).u16(2).u16(2).u16(1).u16(24).fill(12, 0);
    TgaShape large;  // read, but its stretch to 16384 x 16384 is refused
    large.width = large.height = 9000;
    const std::string tooLarge = tgaFile(large);

    struct Case {
        std::string name;
        std::string bytes;  // none: no file
        std::string verdict;
        bool message;       // the loader shows its message
    };
    const Case cases[] = {
        {"picture.png", "whatever", "no reader for its extension: the program reads .bmp, .jpg, .jpeg and .tga files",
         true},
        {"shown.png", bmp(1, 1, 24, 0),
         "no reader for its extension: the program reads .bmp, .jpg, .jpeg and .tga files; this one holds a BMP image",
         true},
        {"missing.tga", "", "no such file", true},
        {"cut.bmp", bmp(1, 1, 24, 0).substr(0, 30),
         "the reader rejects it: too short: 30 bytes, less than the 54 of its two headers", true},
        {"rgb16.bmp", bmp(2, 2, 16, 0), "the reader rejects it: 16 bits per pixel", true},
        {"rle.bmp", bmp(2, 2, 8, 1), "the reader rejects it: run-length compression (RLE8)", true},
        {"rle4.bmp", bmp(2, 2, 4, 2), "the reader rejects it: run-length compression (RLE4)", true},
        {"fields.bmp", bmp(2, 2, 32, 3), "the reader rejects it: bit-field compression (BI_BITFIELDS)", true},
        {"fields16.bmp", bmp(2, 2, 16, 3),
         "the reader rejects it: bit-field compression (BI_BITFIELDS); 16 bits per pixel", true},
        {"topdown.bmp", bmp(2, -2, 24, 0), "the reader rejects it: rows stored top row first (negative height)", true},
        {"os2.bmp", os2.data, "the reader rejects it: the old 12-byte OS/2 header", true},
        {"huge.bmp", bmp(20000, 20000, 24, 0),
         "the reader rejects it: too large: 20000 x 20000 pixels is more than the 256 MiB the reader takes", true},
        {"palette.bmp", bmp(2, 2, 8, 0, 300),
         "the reader rejects it: 300 palette entries, more than the 256 that 8-bit pixels can name", true},
        {"short.bmp", bmp(2, 2, 24, 0).substr(0, 54 + 12),
         "the reader rejects it: the pixel rows end early: they need 16 bytes and the file holds 12 after its headers",
         true},
        {"png.bmp", png, "the reader rejects it: not a BMP file: it holds a PNG image", true},
        {"mapped.tga", tga(1, 8), "the reader rejects it: colour-mapped (image type 1) at 8 bits per pixel", true},
        {"grey.tga", tga(3, 8), "the reader rejects it: greyscale (image type 3) at 8 bits per pixel", true},
        {"greyruns.tga", tga(11, 8),
         "the reader rejects it: greyscale and run-length encoded (image type 11) at 8 bits per pixel", true},
        {"runs16.tga", tga(10, 16),
         "the reader rejects it: run-length encoded at 16 bits per pixel, where the reader takes 24 and 32", true},
        {"zero.tga", tga(2, 24, 0), "the reader rejects it: a width of 0", true},
        {"png.tga", png, "the reader rejects it: not a TGA file: it holds a PNG image", true},
        {"huge.tga", tooLarge,
         "too large to fit: 9000 x 9000 stretched to 16384 x 16384 needs more than the 256 MiB the program allows",
         true},
        // libjpeg's message is named in the verdict.
        {"texture.jpg", bmp(1, 1, 24, 0),
         "the reader rejects it: not a JPEG file: it holds a BMP image (libjpeg: Not a JPEG file: starts with 0x42 "
         "0x4d)",
         true},
        {"empty.jpeg", std::string(), "the reader rejects it: libjpeg cannot decode it: Empty input file", true},
        {"empty.bmp", std::string(), "the reader rejects it: an empty file", true},
        {"empty.tga", std::string(), "the reader rejects it: an empty file", true},
        // The system's reason, where there is a name but no file to read.
        {"folder.bmp", std::string(), "is a directory", true},
        {"loop.tga", std::string(), "too many levels of symbolic links", true},
    };
    for (const char* empty : {"empty.jpeg", "empty.bmp", "empty.tga"})
        dir.write(empty, "");
    dir.write("folder.bmp/inside.bmp", "");
    ASSERT_EQ(symlink("loop.tga", (dir.path() + "/loop.tga").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty())
            dir.write(c.name, c.bytes);
        const InspectorRun run = inspect(dir, {c.name});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, (c.message ? notFound + c.name + "\n" : "") + c.name + ": " + c.verdict + "\n");
    }
    EXPECT_EQ(inspect(dir, {}).status, 2);
    EXPECT_EQ(inspect(dir, {"a.bmp", "--fit", "0"}).status, 2);
}

// A wrong argument is named with what is wrong about it, before the usage
// line, and nothing is written: --fit's number is the largest texture side.
TEST(Inspector, AWrongArgumentIsNamedBeforeTheUsage)
{
    ScratchDirectory dir;
    const std::string usage = "usage: penumbrix-inspect image FILE [--fit MAX]\n";
    const std::string fit = "--fit takes the largest texture side, a whole number from 1 to 1073741824, not ";
    const struct {
        std::vector<std::string> arguments;
        std::string why;
    } cases[] = {
        {{}, "no FILE given"},
        {{"a.bmp", "--fit", "0"}, fit + "'0'"},
        {{"a.bmp", "--fit", "-1"}, fit + "'-1'"},
        {{"a.bmp", "--fit", "abc"}, fit + "'abc'"},
        {{"a.bmp", "--fit", "12px"}, fit + "'12px'"},
        {{"a.bmp", "--fit", ""}, fit + "''"},
        {{"a.bmp", "--fit", "1073741825"}, fit + "'1073741825'"},
        {{"a.bmp", "--fit", "99999999999999999999999"}, fit + "'99999999999999999999999'"},
        {{"a.bmp", "--fit"}, "--fit needs the largest texture side, a whole number from 1 to 1073741824"},
        {{"--fit", "256"}, "no FILE given"},
        {{"a.bmp", "--fits", "256"}, "unknown option '--fits'"},
        {{"a.bmp", "b.bmp"}, "one FILE at a time: 'b.bmp' is a second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const InspectorRun run = inspect(dir, c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "penumbrix-inspect image: " + c.why + "\n" + usage);
    }
}

TEST(Inspector, AFileTheTgaReaderTakesThoughItIsSomethingElseIsCalledGarbage)
{
    ScratchDirectory dir;
    // A bitmap's first bytes, as TGA: an image ID of 0x42 bytes, image type
    // 0x46 (read as uncompressed), a side of 1 pixel each and 24 bits.
    Bytes bitmap;
    // The fields land where a TGA header has its own: 0x46 at byte 2, the sides at bytes 12 and
    // 14, the depth at byte 16. The 128 zeros cover the 66 bytes skipped as image ID and the 3 of
    // the one pixel.
    bitmap.raw("BM").u32(0x46).u32(0).u16(0).u16(1).u16(1).u8(24).u8(0).fill(128, 0);
    dir.write("bitmap.tga", bitmap.data);
    const InspectorRun run = inspect(dir, {"bitmap.tga"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Searched for rather than compared whole, so other remarks about the same file may stand
    // beside it.
    EXPECT_NE(run.err.find("bitmap.tga: it holds a BMP image, which the TGA reader reads as pixels: the picture is "
                           "garbage\n"),
              std::string::npos)
        << run.err;
}

TEST(Inspector, ATgaFileThatEndsEarlySaysHowManyPixelsItHolds)
{
    ScratchDirectory dir;
    struct Case {
        const char* name;
        unsigned type;
        std::string data;
        // Whole pixels only. For raw.tga, 11 bytes are three pixels of 3 bytes and 2 bytes over.
        // For runs.tga, 0x81 repeats one pixel twice and 0x03 announces four, of which one is
        // complete: 2 + 1 = 3.
        int held;
    };
    const Case cases[] = {
        {"raw.tga", 2, std::string(3 * 3 + 2, '\x10'), 3},
        // A run of two, then a raw packet of four whose data ends after one
        // pixel and a byte.
        {"runs.tga", 10, std::string("\x81\x10\x20\x30\x03\x40\x50\x60\x70", 9), 3},
        // A run whose one pixel is cut.
        {"cut.tga", 10, std::string("\x01\x10\x20\x30\x40\x50\x60\x83\x70\x80", 10), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TgaShape tga;
        tga.imageType = c.type;
        tga.width = 4;
        tga.height = 1;
        tga.afterHeader = c.data;
        dir.write(c.name, tgaFile(tga));
        const InspectorRun run = inspect(dir, {c.name});
        // An early end is a remark and not a refusal, so the status stays 0.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, std::string(c.name) + ": the file ends early: it holds " + std::to_string(c.held) +
                               " of its 4 pixels, and the program draws the rest black\n");
    }
}

// A progressive JPEG whose header claims 65000 x 65000 pixels: judged from
// the header, before libjpeg takes 12 GB for its coefficients. Held to 1 GiB
// of address space, an inspector that let the library start would report
// libjpeg's "Insufficient memory" instead of the size.
TEST(Inspector, AProgressiveJpegClaimingAHugePictureIsJudgedFromItsHeader)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
    ScratchDirectory dir;
    // The name is relative, so the scratch directory must exist before this call: it is the
    // current directory while `dir` lives.
    ASSERT_TRUE(writeHugeProgressiveJpeg("huge.jpg"));

    // ulimit counts in KiB, so 1048576 is 1 GiB. It is set in a shell of its own to leave the test
    // process unlimited, and it survives exec, which also makes the exit code the inspector's. The
    // argument after the script becomes $0, here the tool's path.
    ChildProcess child({"/bin/sh", "-c", "ulimit -v 1048576 && exec \"$0\" image huge.jpg",
                        binaryDirectory() + "/tools/penumbrix-inspect"},
                       dir.path());
    ASSERT_TRUE(child.waitForExit(120));
    EXPECT_EQ(child.exitCode(), 1) << child.errorOutput();
    EXPECT_NE(child.errorOutput().find("too large"), std::string::npos) << child.errorOutput();
    EXPECT_EQ(child.errorOutput().find("Insufficient memory"), std::string::npos) << child.errorOutput();
#endif
}
