// penumbrix-inspect image on the shared images that nobody here wrote: every
// file the program refuses gets its reason, the reasons name what the
// files' manifest says they hold, and the picture of every file read is the
// texture as the program draws it (its top row first), which for a TGA file
// stored top row first is the picture that other programs show, upside down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "image/image_readers.h"
#include "tests/image/image_files.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// The tests below take status 0 as a file that was read, with its picture in `out`, and 1 as one
// that was refused, with the reason in `err`. The initial -1 is neither.
struct ImageRun {
    int status = -1;
    std::string out, err;
};

// Runs the tool in a scratch directory of its own. The directory is declared before the child, so
// it is destroyed after it, and the results are copied out before either goes.
ImageRun inspectImage(const std::string& path)
{
    ScratchDirectory dir;
    ChildProcess child({binaryDirectory() + "/tools/penumbrix-inspect", "image", path}, dir.path());
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function cannot
    // do. After a timeout the run goes on, and the callers' status checks see whatever exit code
    // there is.
    EXPECT_TRUE(child.waitForExit(120)) << path;
    return {child.exitCode(), child.output(), child.errorOutput()};
}

// Every file whose extension names one of the program's readers.
std::vector<std::string> sharedImages(const std::string& root)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string extension = entry.path().extension().string();
        // Lower case first, so that a name ending in .BMP or .TGA is collected too.
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && (extension == ".bmp" || extension == ".tga" || extension == ".jpg" ||
                                        extension == ".jpeg"))
            files.push_back(entry.path().string());
    }
    // Directory iteration has no set order; sorting makes the files run, and failures appear, in
    // the same order each time.
    std::sort(files.begin(), files.end());
    return files;
}

// The PAM's samples, rows as written (top first), or false when it is none.
bool pamSamples(const std::string& bytes, int& width, int& height, int& depth, std::string& samples)
{
    std::istringstream header(bytes);
    std::string word;
    width = height = depth = 0;
    header >> word;
    if (word != "P7")
        return false;
    // The header is read as pairs of a key and one value. A key that is not needed here, such as
    // MAXVAL, has its value read into `word` and dropped, so the value is not mistaken for the
    // next key.
    while (header >> word && word != "ENDHDR") {
        if (word == "WIDTH")
            header >> width;
        else if (word == "HEIGHT")
            header >> height;
        else if (word == "DEPTH")
            header >> depth;
        else
            header >> word;
    }
    // tellg stands just behind ENDHDR, and the 1 skips the newline that ends the header. Without
    // ENDHDR the stream has failed and tellg gives -1, so start becomes 0 and the test of `word`
    // below returns false.
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    // substr throws when its start lies past the end, hence the min; a header with nothing behind
    // it gives no samples.
    samples = bytes.substr(std::min(start, bytes.size()));
    // The size must match exactly, at one byte per sample: a 2 x 2 picture of depth 3 needs 12
    // bytes, and 11 or 13 fail.
    return word == "ENDHDR" && samples.size() == static_cast<std::size_t>(width) * height * depth;
}

// The lines of the error stream that start with "PATH: ".
std::vector<std::string> linesAbout(const std::string& err, const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(path + ": ", 0) == 0)
            lines.push_back(line.substr(path.size() + 2));
    return lines;
}

}  // namespace

// Runs the tool once for each shared image. `reasons` gives the whole message of certain refused
// files, `notes` a line that must be among those printed for certain files that are read. Files in
// neither table still have to meet the general rules for their status.
TEST(InspectorOnSharedImages, EveryRefusedFileSaysWhyAndTheReasonsNameWhatTheFilesHold)
{
    const std::string testdata = testdataDirectory();
    if (testdata.empty())
        GTEST_SKIP() << "no shared test files";
    const std::string root = testdata + "/images";
    // What the manifest says these files are, and so why the program refuses them.
    const std::map<std::string, std::string> reasons = {
        {"bmp/good/rgb16.bmp", "the reader rejects it: 16 bits per pixel"},
        {"bmp/other/image-rs/Info_X1_R5_G5_B5.bmp", "the reader rejects it: 16 bits per pixel"},
        {"bmp/good/pal8rle.bmp", "the reader rejects it: run-length compression (RLE8)"},
        {"bmp/good/pal4rle.bmp", "the reader rejects it: run-length compression (RLE4)"},
        {"bmp/questionable/rgb24rle24.bmp", "the reader rejects it: run-length compression (RLE24)"},
        {"bmp/good/rgb32bf.bmp", "the reader rejects it: bit-field compression (BI_BITFIELDS)"},
        {"bmp/good/rgb16-565.bmp", "the reader rejects it: bit-field compression (BI_BITFIELDS); 16 bits per pixel"},
        {"bmp/questionable/rgba32abf.bmp",
         "the reader rejects it: bit-field compression with alpha (BI_ALPHABITFIELDS)"},
        {"bmp/good/pal8topdown.bmp", "the reader rejects it: rows stored top row first (negative height)"},
        {"bmp/other/image-rs/Info_R8_G8_B8_Top_Down.bmp",
         "the reader rejects it: rows stored top row first (negative height)"},
        {"bmp/good/pal8os2.bmp", "the reader rejects it: the old 12-byte OS/2 header"},
        {"bmp/other/image-rs/Core_1_Bit.bmp", "the reader rejects it: the old 12-byte OS/2 header"},
        {"bmp/questionable/pal2.bmp", "the reader rejects it: 2 bits per pixel"},
        {"bmp/questionable/rgba64.bmp", "the reader rejects it: 64 bits per pixel"},
        {"bmp/questionable/rgb24png.bmp", "the reader rejects it: a PNG image inside the bitmap"},
        {"bmp/questionable/rgb24jpeg.bmp", "the reader rejects it: a JPEG image inside the bitmap"},
        {"bmp/extra/ba-bm.bmp", "the reader rejects it: an OS/2 bitmap array (\"BA\"), not a single bitmap"},
        {"bmp/bad/reallybig.bmp",
         "the reader rejects it: too large: 3000000 x 2000000 pixels is more than the 256 MiB the reader takes"},
        {"bmp/bad/badwidth.bmp", "the reader rejects it: a width of -127"},
        {"bmp/questionable/pal8oversizepal.bmp",
         "the reader rejects it: 300 palette entries, more than the 256 that 8-bit pixels can name"},
        {"tga/truevision-suite/ucm8.tga", "the reader rejects it: colour-mapped (image type 1) at 8 bits per pixel"},
        {"tga/truevision-suite/ccm8.tga",
         "the reader rejects it: colour-mapped and run-length encoded (image type 9) at 8 bits per pixel"},
        {"tga/truevision-suite/ubw8.tga", "the reader rejects it: greyscale (image type 3) at 8 bits per pixel"},
        {"tga/truevision-suite/cbw8.tga",
         "the reader rejects it: greyscale and run-length encoded (image type 11) at 8 bits per pixel"},
        {"tga/irrlicht/grey.tga", "the reader rejects it: greyscale (image type 3) at 8 bits per pixel"},
        {"tga/imagers-regression/flip-zero-height.tga", "the reader rejects it: a height of 0"},
        {"jpeg/libjpeg-turbo/testorig12.jpg",
         "the reader rejects it: libjpeg cannot decode it: Unsupported JPEG data precision 12"},
    };
    // Files the program reads, with what a user should be told of them.
    const std::map<std::string, std::string> notes = {
        {"jpeg/pillow/hopper_gray.jpg",
         "greyscale: one channel, which the program makes an alpha-only texture, drawn plain white"},
        {"jpeg/libjpeg-turbo/testimggray.jpg",
         "greyscale: one channel, which the program makes an alpha-only texture, drawn plain white"},
        {"jpeg/pillow/pil_sample_cmyk.jpg", "four colour components (CMYK): the program takes them as red, green, "
                                            "blue and alpha, so the colours are wrong"},
        {"jpeg/pillow/truncated_jpeg.jpg",
         "libjpeg warns \"Premature end of JPEG file\" and the program uses what it decoded"},
        {"tga/truevision-suite/top_left.tga", "stored top row first: the program draws it upside down"},
        {"tga/truevision-suite/bottom_right.tga", "stored right to left: the program draws it mirrored"},
        {"tga/pillow-misc/la.tga", "the file ends early: it holds 3593 of its 4096 pixels, and the program draws "
                                   "the rest black"},
        {"bmp/good/pal8.bmp", "its sides are not powers of two: the program stretches it to 128 x 64"},
    };

    const std::vector<std::string> files = sharedImages(root);
    // Stops early when the shared directory is incomplete, before any tool is started.
    ASSERT_GE(files.size(), 225u);
    std::size_t refused = 0;
    // Table entries that were met with the expected status, keyed by name; the last check compares
    // their number with the size of both tables.
    std::map<std::string, bool> seen;
    for (const std::string& path : files) {
        // The 1 drops the slash after the root, which leaves a name like "bmp/good/pal8.bmp", the
        // form of the table keys.
        const std::string name = path.substr(root.size() + 1);
        SCOPED_TRACE(name);
        const ImageRun run = inspectImage(path);
        const std::vector<std::string> lines = linesAbout(run.err, path);
        // The readers that cannot end the process decide in this process too.
        const ImageReader reader = imageReaderFor(path.c_str());
        // The reader is not null here, as sharedImages collects only extensions that
        // imageReaderFor knows. Tool and reader must agree: pixels mean status 0, none means 1.
        if (reader != readJpeg) {
            OwnedImage image(reader(path.c_str()));
            EXPECT_EQ(run.status, image->pixels ? 0 : 1) << run.err;
        }
        if (run.status != 0) {
            ++refused;
            // Any other non-zero status, such as that of a crash, is no refusal and ends the whole
            // test, not just this file.
            ASSERT_EQ(run.status, 1) << run.err;
            EXPECT_EQ(run.out, "");
            // A refusal is a single line even when it has several causes, as in rgb16-565.bmp,
            // whose two causes are joined by a semicolon.
            ASSERT_EQ(lines.size(), 1u) << run.err;
            // "verdict: why", with a why for every one.
            const std::size_t colon = lines[0].find(": ");
            ASSERT_NE(colon, std::string::npos) << lines[0];
            EXPECT_GT(lines[0].size(), colon + 2) << lines[0];
            const auto reason = reasons.find(name);
            if (reason != reasons.end()) {
                EXPECT_EQ(lines[0], reason->second);
                seen[name] = true;
            }
            // A refused file has no picture to check. It also skips the notes, so a file listed
            // there that is refused stays out of `seen` and fails the count at the end.
            continue;
        }
        int width, height, depth;
        std::string samples;
        EXPECT_TRUE(pamSamples(run.out, width, height, depth, samples)) << run.err;
        const auto note = notes.find(name);
        if (note != notes.end()) {
            // A file that is read may get several lines, so the note has to be one of them, not
            // the only one.
            EXPECT_NE(std::find(lines.begin(), lines.end(), note->second), lines.end()) << run.err;
            seen[name] = true;
        }
        // Names a file from `reasons` that was read after all; the final count would show only
        // that some entry is missing.
        EXPECT_EQ(reasons.count(name), 0u) << "read, though it should be refused";
    }
    // The 118 that the readers refuse, each with its reason.
    EXPECT_EQ(refused, 118u);
    // The sum holds because no name stands in both tables.
    EXPECT_EQ(seen.size(), reasons.size() + notes.size()) << "a file of the tables is missing or was misjudged";
}

// Compares the tool's picture with stb_image's decoding row by row, for files stored bottom row
// first and top row first.
TEST(InspectorOnSharedImages, ThePictureIsTheTextureTopRowFirstAndATopFirstTgaIsUpsideDown)
{
    const std::string testdata = testdataDirectory();
    if (testdata.empty())
        GTEST_SKIP() << "no shared test files";
    const std::string root = testdata + "/images";
    // stb_image shows each picture as it is meant to be seen, honouring the
    // TGA origin bit. The program's texture of a bottom-first file is that
    // picture; of a top-first TGA file, that picture upside down.
    struct Case {
        std::string file;
        // Decides both which reference row is compared and whether the tool must print its
        // upside-down message.
        bool upsideDown;
    };
    const Case cases[] = {
        {"bmp/good/rgb24.bmp", false},
        {"bmp/good/pal8.bmp", false},
        {"bmp/good/rgb32.bmp", false},
        {"tga/truevision-suite/bottom_left.tga", false},
        {"tga/truevision-suite/top_left.tga", true},
        {"tga/truevision-suite/utc24.tga", false},
        {"tga/pillow-common/200x32_rgb_bl_raw.tga", false},
        {"tga/pillow-common/200x32_rgb_tl_raw.tga", true},
        {"tga/pillow-common/200x32_rgba_tl_rle.tga", true},
        {"tga/irrlicht/irrlichtlogoalpha2.tga", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = root + "/" + c.file;
        const ImageRun run = inspectImage(path);
        ASSERT_EQ(run.status, 0) << run.err;
        int width, height, depth;
        std::string samples;
        ASSERT_TRUE(pamSamples(run.out, width, height, depth, samples));
        int w = 0, h = 0, inFile = 0;
        // Asking for `depth` channels gives the reference the same layout as the PAM samples, so
        // one row length serves both. The file's own channel count goes to inFile and is not used.
        stbi_uc* reference = stbi_load(path.c_str(), &w, &h, &inFile, depth);
        ASSERT_NE(reference, nullptr) << stbi_failure_reason();
        // The picture must have the file's own size. That holds for pal8.bmp too, although its
        // note above speaks of stretching to 128 x 64.
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        // Colour only: stb_image makes the fourth byte of a 32-bit bitmap
        // opaque, where the reader keeps it.
        const std::size_t row = static_cast<std::size_t>(width) * depth;
        std::size_t rowsAlike = 0;
        for (int y = 0; y < height; ++y) {
            // With 32 rows and upsideDown set, row 0 is compared with reference row 31 and row 31
            // with row 0.
            const stbi_uc* theirs = reference + (c.upsideDown ? height - 1 - y : y) * row;
            bool alike = true;
            // k % depth reaches 3 only with four channels, so three-channel pictures are compared
            // in full. The cast is needed where char is signed: a sample of 200 would otherwise be
            // -56 and differ from the reference.
            for (std::size_t k = 0; k < row; ++k)
                alike = alike && (k % depth == 3 || static_cast<stbi_uc>(samples[y * row + k]) == theirs[k]);
            // Adds 1 for a matching row. Counting gives one failure that tells how many rows
            // match, in place of one for each differing byte.
            rowsAlike += alike;
        }
        stbi_image_free(reference);
        EXPECT_EQ(rowsAlike, static_cast<std::size_t>(height));
        // Checked in both directions: a top-first file without the message fails, and so does a
        // bottom-first file that gets it.
        const bool noted = run.err.find("stored top row first: the program draws it upside down") != std::string::npos;
        EXPECT_EQ(noted, c.upsideDown) << run.err;
    }
}
