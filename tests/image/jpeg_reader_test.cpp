#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <jpeglib.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "image/image_readers.h"
#include "tests/image/image_files.h"
#include "tests/image/jpeg_file.h"
#include "tests/support/scratch_directory.h"

namespace {

void expectNear(const ImageData& image, int x, int y, const std::vector<int>& colour, const char* what)
{
    const std::uint8_t* p =
        image.pixels + (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * image.channels;
    for (std::size_t k = 0; k < colour.size(); ++k)
        EXPECT_NEAR(p[k], colour[k], 3) << what << ", pixel " << x << "," << y << " sample " << k;
}

// Under AddressSanitizer: whether LeakSanitizer finds memory that nothing
// points to any more (and reports it); always false in other builds.
bool leaksFound()
{
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

}  // namespace

TEST(JpegReader, ColourComesBackRedFirstWithThePicturesBottomRowFirst)
{
    ScratchDirectory dir;
    writeJpeg("c.jpg", 16, 16, 3, {255, 0, 0}, {0, 0, 255});
    OwnedImage image(readJpeg("c.jpg"));
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->channels, 3);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 16);
    EXPECT_EQ(image->bgr, 0);
    expectNear(image.image, 3, 0, {0, 0, 255}, "first row in memory: the picture's bottom, blue");
    expectNear(image.image, 3, 15, {255, 0, 0}, "last row in memory: the picture's top, red");
}

TEST(JpegReader, GreyscaleHasOneChannel)
{
    ScratchDirectory dir;
    writeJpeg("g.jpeg", 8, 16, 1, {255}, {0});
    OwnedImage image(readJpeg("g.jpeg"));
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->channels, 1);
    expectNear(image.image, 0, 0, {0}, "bottom");
    expectNear(image.image, 7, 15, {255}, "top");
}

TEST(JpegReader, AMissingFileGivesNoPixelsAndTheProcessGoesOn)
{
    ScratchDirectory dir;
    OwnedImage image(readJpeg("missing.jpg"));
    EXPECT_EQ(image->pixels, nullptr);
}

TEST(JpegReader, AnImageAboveTheSizeLimitGivesNoPixelsAndTheProcessGoesOn)
{
    // The frame header of a small file says 65000 x 65000: 12 GB of
    // samples, refused before any row is decoded.
    ScratchDirectory dir;
    writeJpeg("huge.jpg", 16, 16, 3, {1, 2, 3}, {4, 5, 6});
    std::string bytes = dir.read("huge.jpg");
    const std::size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    bytes.replace(frame + 5, 4, "\xFD\xE8\xFD\xE8");
    dir.write("huge.jpg", bytes);
    OwnedImage image(readJpeg("huge.jpg"));
    EXPECT_EQ(image->pixels, nullptr);
}

// A progressive file is where the size must be judged from the header:
// starting its decompression is where libjpeg takes the memory for all of
// its coefficients, 12 GB here. Read in a child held to 1 GiB of address
// space, a reader that started first would get libjpeg's "Insufficient
// memory" on standard error; one that judges first refuses it quietly.
TEST(JpegReader, AProgressiveImageAboveTheSizeLimitIsRefusedBeforeTheLibraryTakesItsMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
    ScratchDirectory dir;
    ASSERT_TRUE(writeHugeProgressiveJpeg("huge.jpg"));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{1u << 30, 1u << 30};
        const int errors = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (setrlimit(RLIMIT_AS, &limit) != 0 || errors < 0 || dup2(errors, 2) < 0)
            _exit(2);
        const ImageData image = readJpeg("huge.jpg");
        _exit(image.pixels ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no pixels";
    EXPECT_EQ(dir.read("stderr.txt"), "") << "refused before the library asked for memory";
#endif
}

// What the library cannot decode is refused like any unreadable file: no
// pixels, the library's own message on standard error, and the process goes
// on. Under AddressSanitizer, LeakSanitizer looks after each file for
// memory left behind: leaving the library in the middle of a decoding (the
// second scan comes after the reader has made its pixels) must release
// everything that it and the reader held.
TEST(JpegReader, AFileTheLibraryCannotDecodeGivesNoPixelsAfterTheLibrarysMessage)
{
    ScratchDirectory dir;
    writeJpeg("good.jpg", 32, 32, 3, {200, 10, 10}, {10, 10, 200});
    const std::string good = dir.read("good.jpg");
    const std::size_t scan = good.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    BmpShape shape;
    shape.rows = std::string(4, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // A frame header whose component count (byte 9 of the segment) says
    // none: the library refuses it while reading the header.
    std::string noComponents = good;
    const std::size_t frame = good.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    noComponents[frame + 9] = '\0';
    // The scan header names a component that the frame does not have.
    std::string badScan = good;
    badScan[scan + 5] = '\x5D';
    // A second scan in a file of one: the library meets it after the last
    // rows, when the reader holds its buffers and the library its own.
    const std::string scanToEnd = good.substr(scan, good.size() - 2 - scan);
    const std::string twoScans = good.substr(0, good.size() - 2) + scanToEnd + "\xFF\xD9";
    bool leaked = false;
    const Case cases[] = {
        {"empty.jpg", "", "Empty input file\n"},
        {"texture.jpg", bmpFile(shape), "Not a JPEG file: starts with 0x42 0x4d\n"},
        {"no-components.jpg", noComponents, "Empty JPEG image (DNL not supported)\n"},
        {"bad-scan.jpg", badScan, "Invalid component ID 93 in SOS\n"},
        {"two-scans.jpg", twoScans, "Didn't expect more than one scan\n"},
        {"header-only.jpg", good.substr(0, 2), "Premature end of JPEG file\nJPEG datastream contains no image\n"},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        testing::internal::CaptureStderr();
        OwnedImage image(readJpeg(c.name));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image->pixels, nullptr) << c.name;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.name << ": " << errors;
        if (!leaked) {
            leaked = leaksFound();
            EXPECT_FALSE(leaked) << c.name << ": memory of the decoding left behind";
        }
    }
    // And the next file decodes as if nothing had happened.
    OwnedImage image(readJpeg("good.jpg"));
    ASSERT_NE(image->pixels, nullptr);
    expectNear(image.image, 3, 31, {200, 10, 10}, "top row");
}

// Data that end early are only warned about: the rows the library made of
// them are kept, the rest is what it fills in, and the picture is whole.
TEST(JpegReader, AFileCutShortLoadsWithTheRowsItHas)
{
    ScratchDirectory dir;
    writeJpeg("whole.jpg", 64, 64, 3, {250, 250, 250}, {0, 0, 250});
    const std::string whole = dir.read("whole.jpg");
    const std::size_t scan = whole.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // The headers and the first half of the scan's data.
    dir.write("cut.jpg", whole.substr(0, scan + (whole.size() - scan) / 2));
    testing::internal::CaptureStderr();
    OwnedImage image(readJpeg("cut.jpg"));
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_NE(image->pixels, nullptr) << errors;
    EXPECT_EQ(errors, "Premature end of JPEG file\n");
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 64);
    expectNear(image.image, 5, 63, {250, 250, 250}, "the picture's top, in the file");
}

TEST(FlipVertical, ReversesTheRowsAndLeavesOneRowAlone)
{
    ImageData three;
    three.width = 2;
    three.height = 3;
    three.channels = 1;
    three.pixels = new std::uint8_t[6]{1, 2, 3, 4, 5, 6};
    flipVertical(three);
    OwnedImage flipped(three);
    EXPECT_EQ(pixelBytes(three), "\x05\x06\x03\x04\x01\x02");

    ImageData one;
    one.width = 3;
    one.height = 1;
    one.channels = 3;
    one.pixels = new std::uint8_t[9]{1, 2, 3, 4, 5, 6, 7, 8, 9};
    flipVertical(one);
    OwnedImage kept(one);
    EXPECT_EQ(pixelBytes(one), "\x01\x02\x03\x04\x05\x06\x07\x08\x09");

    ImageData none;
    flipVertical(none);
    EXPECT_EQ(none.pixels, nullptr);
}
