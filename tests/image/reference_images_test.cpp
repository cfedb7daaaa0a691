// The readers against real files that nobody here wrote (the shared test
// images: the BMP suite, TGA and JPEG files from other projects), compared
// with stb_image reading the same files. Every file must either be rejected
// cleanly or decode to the reference's pixels; the files the program's
// formats cover must be accepted. Under AddressSanitizer this also shows
// that no file makes a reader leave its buffers.
//
// BMP images are compared with the picture's bottom row first, as the
// readers store them. TGA images are compared in file order, since the
// reader ignores the origin bits (stb_image honours the top/bottom bit).
// JPEG files are decoded in a child process (the inspector), as a fatal
// libjpeg error ends the process that meets it; the inspector writes the
// top row first, as stb_image gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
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

// A decoded picture in one common form: red first, `channels` samples per
// pixel, rows in the order the comparison uses.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<int> samples;
    int at(int x, int y, int k) const { return samples[(static_cast<std::size_t>(y) * width + x) * channels + k]; }
};

Picture fromOurs(const ImageData& image)
{
    Picture p{image.width, image.height, image.channels, {}};
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height * image.channels;
    p.samples.assign(image.pixels, image.pixels + count);
    if (image.bgr && image.channels >= 3)
        for (std::size_t k = 0; k + 2 < count; k += static_cast<std::size_t>(image.channels))
            std::swap(p.samples[k], p.samples[k + 2]);
    return p;
}

// stb_image's reading, `channels` per pixel; `flip` turns its top-first rows
// over. Null when stb_image refuses the file.
bool stbPicture(const std::string& path, int channels, bool flip, Picture& out)
{
    int width = 0, height = 0, inFile = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &inFile, channels);
    if (!data)
        return false;
    out = Picture{width, height, channels, {}};
    out.samples.resize(static_cast<std::size_t>(width) * height * channels);
    const std::size_t row = static_cast<std::size_t>(width) * channels;
    for (int y = 0; y < height; ++y) {
        const stbi_uc* from = data + static_cast<std::size_t>(flip ? height - 1 - y : y) * row;
        std::copy(from, from + row, out.samples.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    stbi_image_free(data);
    return true;
}

// How far two pictures are apart: the largest difference of one sample and
// the mean difference, over the first `channels` samples of each pixel.
struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference compare(const Picture& ours, const Picture& reference, int channels,
                   int (*adjust)(const Picture&, int, int, int) = nullptr)
{
    Difference d;
    double sum = 0;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x)
            for (int k = 0; k < channels; ++k) {
                const int mine = adjust ? adjust(ours, x, y, k) : ours.at(x, y, k);
                const int diff = std::abs(mine - reference.at(x, y, k));
                d.largest = std::max(d.largest, diff);
                sum += diff;
            }
    d.mean = sum / (static_cast<double>(ours.width) * ours.height * channels);
    return d;
}

std::vector<std::string> filesUnder(const std::string& folder, const std::set<std::string>& extensions)
{
    std::vector<std::string> files;
    if (!fs::is_directory(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && extensions.count(extension) &&
            entry.path().string().find("/reference/") == std::string::npos)
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string relative(const std::string& path, const std::string& root)
{
    return path.substr(root.size() + 1);
}

std::string imagesFolder()
{
    const std::string root = testdataDirectory();
    return root.empty() ? "" : root + "/images";
}

bool allEqual(const Picture& p, int channel, int value)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y, channel) != value)
                return false;
    return true;
}

}  // namespace

// Files that stb_image refuses (it checks the planes, knows only the usual
// header sizes and is strict about where the pixels start) but whose picture
// is one of the suite's own renderings.
const std::map<std::string, std::string> suiteRenderings = {
    {"bmp/bad/badheadersize.bmp", "bmp/reference/pal1.png"},
    {"bmp/bad/badplanes.bmp", "bmp/reference/pal1.png"},
    {"bmp/good/rgb24pal.bmp", "bmp/reference/rgb24.png"},
    {"bmp/questionable/rgb24largepal.bmp", "bmp/reference/rgb24.png"},
    {"bmp/questionable/pal8offs.bmp", "bmp/reference/pal8.png"},
    {"bmp/questionable/pal8os2v2.bmp", "bmp/reference/pal8.png"},
    {"bmp/questionable/pal8os2v2-sz.bmp", "bmp/reference/pal8.png"},
};

TEST(ReferenceImages, BmpFilesDecodeLikeStbImageOrAreRejected)
{
    const std::string root = imagesFolder();
    if (root.empty())
        GTEST_SKIP() << "no shared test files";
    const std::vector<std::string> files = filesUnder(root + "/bmp", {".bmp"});
    ASSERT_GT(files.size(), 100u);
    std::set<std::string> accepted;
    for (const std::string& path : files) {
        const std::string name = relative(path, root);
        OwnedImage image(readBmp(path.c_str()));
        if (!image->pixels)
            continue;
        accepted.insert(name);
        const Picture ours = fromOurs(image.image);
        Picture reference;
        const auto rendering = suiteRenderings.find(name);
        const std::string referencePath = rendering == suiteRenderings.end() ? path : root + "/" + rendering->second;
        if (!stbPicture(referencePath, ours.channels, true, reference)) {
            ADD_FAILURE() << name << ": stb_image refuses it";
            continue;
        }
        if (reference.width != ours.width || reference.height != ours.height) {
            ADD_FAILURE() << name << ": " << ours.width << " x " << ours.height << ", stb_image " << reference.width
                          << " x " << reference.height;
            continue;
        }
        int channels = ours.channels;
        // stb_image makes a 32-bit file whose fourth bytes are all 0 opaque.
        if (channels == 4 && allEqual(ours, 3, 0) && allEqual(reference, 3, 255))
            channels = 3;
        if (name == "bmp/bad/pal8badindex.bmp") {
            // Indices past the file's palette have no defined colour: ours
            // are black, stb_image's whatever its table held.
            int matching = 0;
            for (int y = 0; y < ours.height; ++y)
                for (int x = 0; x < ours.width; ++x) {
                    const bool black = ours.at(x, y, 0) == 0 && ours.at(x, y, 1) == 0 && ours.at(x, y, 2) == 0;
                    const bool same = ours.at(x, y, 0) == reference.at(x, y, 0) &&
                                      ours.at(x, y, 1) == reference.at(x, y, 1) &&
                                      ours.at(x, y, 2) == reference.at(x, y, 2);
                    EXPECT_TRUE(black || same) << name << " at " << x << "," << y;
                    matching += same && !black;
                }
            EXPECT_GT(matching, 0) << name;
            continue;
        }
        const Difference d = compare(ours, reference, channels);
        EXPECT_EQ(d.largest, 0) << name << ": mean difference " << d.mean;
    }
    for (const char* name :
         {"bmp/good/pal1.bmp", "bmp/good/pal1bg.bmp", "bmp/good/pal1wb.bmp", "bmp/good/pal4.bmp",
          "bmp/good/pal4gs.bmp", "bmp/good/pal8.bmp", "bmp/good/pal8-0.bmp", "bmp/good/pal8gs.bmp",
          "bmp/good/pal8nonsquare.bmp", "bmp/good/pal8v4.bmp", "bmp/good/pal8v5.bmp", "bmp/good/pal8w124.bmp",
          "bmp/good/pal8w125.bmp", "bmp/good/pal8w126.bmp", "bmp/good/rgb24.bmp", "bmp/good/rgb24pal.bmp",
          "bmp/good/rgb32.bmp", "bmp/questionable/pal1p1.bmp", "bmp/questionable/pal8offs.bmp",
          "bmp/questionable/rgb24largepal.bmp", "bmp/questionable/rgb32fakealpha.bmp",
          "bmp/other/image-rs/Info_1_Bit.bmp", "bmp/other/image-rs/Info_4_Bit.bmp",
          "bmp/other/image-rs/Info_8_Bit.bmp", "bmp/other/image-rs/Info_R8_G8_B8.bmp",
          "bmp/other/image-rs/Info_A8_R8_G8_B8.bmp", "bmp/other/irrlicht/fireball.bmp",
          "bmp/other/irrlicht/irrlichtlogo.BMP", "bmp/other/irrlicht/particle.bmp",
          "bmp/other/irrlicht/sydney.bmp"}) {
        EXPECT_TRUE(accepted.count(name)) << name << " is in the supported set but was rejected";
    }
    for (const char* name : {"bmp/good/pal8topdown.bmp", "bmp/good/rgb16.bmp", "bmp/good/pal8rle.bmp",
                             "bmp/good/rgb32bf.bmp", "bmp/bad/reallybig.bmp", "bmp/bad/shortfile.bmp",
                             "bmp/bad/badpalettesize.bmp", "bmp/other/image-rs-bad/Bad_width.bmp"}) {
        EXPECT_FALSE(accepted.count(name)) << name << " is outside the supported set but was accepted";
    }
}

namespace {

// The origin bit that puts the top row first in the file.
bool storedTopFirst(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    unsigned char header[18] = {};
    const std::size_t got = file ? std::fread(header, 1, sizeof header, file) : 0;
    if (file)
        std::fclose(file);
    return got == sizeof header && (header[17] & 0x20) != 0;
}

int tgaHeaderByte(const std::string& path, int at)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    unsigned char header[18] = {};
    const std::size_t got = file ? std::fread(header, 1, sizeof header, file) : 0;
    if (file)
        std::fclose(file);
    return got == sizeof header ? header[at] : -1;
}

// 16-bit pixels: ours keep 5 bits shifted up (248 at most); references scale
// them to 255. Ours in the reference's scale, to within 1.
int scaledFiveBits(const Picture& p, int x, int y, int k)
{
    return (p.at(x, y, k) >> 3) * 255 / 31;
}

}  // namespace

// stb_image reads a colour map of a true-colour file as pixels; Truevision's
// rendering of that file is the reference instead.
const std::map<std::string, std::string> tgaRenderings = {
    {"tga/truevision-suite/b5-unused-cmap.tga", "tga/truevision-suite/reference/b5-unused-cmap.tga.png"},
};

// Fuzzer-found files whose run-length data end before their first pixel.
const std::set<std::string> cutShort = {
    "tga/imagers-regression/overfull-image.tga",
    "tga/imagers-regression/slice-copy-length.tga",
};

TEST(ReferenceImages, TgaFilesDecodeLikeStbImageInFileOrderOrAreRejected)
{
    const std::string root = imagesFolder();
    if (root.empty())
        GTEST_SKIP() << "no shared test files";
    const std::vector<std::string> files = filesUnder(root + "/tga", {".tga"});
    ASSERT_GT(files.size(), 50u);
    std::set<std::string> accepted;
    for (const std::string& path : files) {
        const std::string name = relative(path, root);
        OwnedImage image(readTga(path.c_str()));
        if (!image->pixels)
            continue;
        accepted.insert(name);
        const int imageType = tgaHeaderByte(path, 2);
        if (imageType != 2 && imageType != 10)
            continue;  // read as true colour by rule; stb_image reads what the type says
        const Picture ours = fromOurs(image.image);
        if (cutShort.count(name)) {
            // The data end before the first whole pixel: ours are all zero,
            // stb_image's are whatever its reader yields past the end.
            for (int k = 0; k < ours.channels; ++k)
                EXPECT_TRUE(allEqual(ours, k, 0)) << name;
            continue;
        }
        const auto rendering = tgaRenderings.find(name);
        const std::string referencePath = rendering == tgaRenderings.end() ? path : root + "/" + rendering->second;
        Picture reference;
        // stb_image gives the top row first; the file order is that only when
        // the file says its top row comes first.
        if (!stbPicture(referencePath, ours.channels, !storedTopFirst(path), reference)) {
            ADD_FAILURE() << name << ": stb_image refuses it";
            continue;
        }
        if (reference.width != ours.width || reference.height != ours.height) {
            ADD_FAILURE() << name << ": " << ours.width << " x " << ours.height << ", stb_image " << reference.width
                          << " x " << reference.height;
            continue;
        }
        const bool sixteen = tgaHeaderByte(path, 16) == 16;
        const Difference d = compare(ours, reference, ours.channels, sixteen ? scaledFiveBits : nullptr);
        EXPECT_LE(d.largest, sixteen ? 1 : 0) << name << ": mean difference " << d.mean;
    }
    for (const char* name :
         {"tga/truevision-suite/utc16.tga", "tga/truevision-suite/utc24.tga", "tga/truevision-suite/utc32.tga",
          "tga/truevision-suite/ctc24.tga", "tga/truevision-suite/b5-attrib.tga",
          "tga/truevision-suite/b5-noattrib.tga", "tga/truevision-suite/b5-unused-cmap.tga",
          "tga/truevision-suite/top_left.tga", "tga/truevision-suite/bottom_right.tga",
          "tga/pillow-common/200x32_rgb_bl_raw.tga", "tga/pillow-common/200x32_rgb_bl_rle.tga",
          "tga/pillow-common/200x32_rgba_tl_raw.tga", "tga/pillow-common/200x32_rgba_tl_rle.tga",
          "tga/pillow-misc/rgb32rle.tga", "tga/pillow-misc/rgba16.tga", "tga/pillow-misc/tga_id_field.tga",
          "tga/irrlicht/Particle.tga", "tga/irrlicht/irrlichtlogoalpha.tga", "tga/irrlicht/irrlichtlogoalpha2.tga",
          "tga/assimp/X_top.tga"}) {
        EXPECT_TRUE(accepted.count(name)) << name << " is in the supported set but was rejected";
    }
    for (const char* name : {"tga/truevision-suite/ubw8.tga", "tga/truevision-suite/ucm8.tga",
                             "tga/truevision-suite/cbw8.tga", "tga/pillow-misc/p_8.tga",
                             "tga/imagers-regression/flip-zero-height.tga", "tga/irrlicht/grey.tga"}) {
        EXPECT_FALSE(accepted.count(name)) << name << " is outside the supported set but was accepted";
    }
}

namespace {

// A PAM file as the inspector writes it.
bool parsePam(const std::string& bytes, Picture& out)
{
    std::istringstream header(bytes);
    std::string word;
    int width = 0, height = 0, depth = 0;
    header >> word;
    if (word != "P7")
        return false;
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
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    const std::size_t count = static_cast<std::size_t>(width) * height * depth;
    if (word != "ENDHDR" || bytes.size() != start + count)
        return false;
    out = Picture{width, height, depth, {}};
    out.samples.assign(reinterpret_cast<const std::uint8_t*>(bytes.data()) + start,
                       reinterpret_cast<const std::uint8_t*>(bytes.data()) + start + count);
    return true;
}

std::string inspector()
{
    return binaryDirectory() + "/tools/penumbrix-inspect";
}

// A four-component file comes out as the library's CMYK samples (inverted,
// as Adobe writes them); stb_image gives their RGB product with K.
Picture cmykAsRgb(const Picture& cmyk)
{
    Picture rgb{cmyk.width, cmyk.height, 3, {}};
    for (int y = 0; y < cmyk.height; ++y)
        for (int x = 0; x < cmyk.width; ++x)
            for (int k = 0; k < 3; ++k)
                rgb.samples.push_back((cmyk.at(x, y, k) * cmyk.at(x, y, 3) + 127) / 255);
    return rgb;
}

}  // namespace

// What libjpeg makes of the files that need more than a comparison with
// stb_image.
const std::map<std::string, std::string> jpegFatal = {
    {"jpeg/image-rs/oss-fuzz-36829.jpeg", "Invalid component ID 93 in SOS\n"},
    {"jpeg/libjpeg-turbo/monkey12.jpg", "Unsupported JPEG data precision 12\n"},
    {"jpeg/libjpeg-turbo/testorig12.jpg", "Unsupported JPEG data precision 12\n"},
};
// stb_image refuses these; libjpeg decodes them after its first warning.
const std::map<std::string, std::string> jpegWarned = {
    {"jpeg/pillow/jpeg_ff00_header.jpg", "Corrupt JPEG data: 4 extraneous bytes before marker 0xdb\n"},
    {"jpeg/pillow/truncated_jpeg.jpg", "Premature end of JPEG file\n"},
};
// The arithmetic-coded file holds the same coefficients as its Huffman-coded
// twin, which stb_image reads.
const std::map<std::string, std::string> jpegTwins = {
    {"jpeg/libjpeg-turbo/testimgari.jpg", "jpeg/libjpeg-turbo/testimgint.jpg"},
};
// A 4 x 4 picture inside one 16 x 16 block: the two decoders' chroma
// upsampling differs over the whole of it, so it shows nothing of ours.
const std::set<std::string> jpegUncomparable = {"jpeg/pillow/app13.jpg"};

TEST(ReferenceImages, JpegFilesDecodeCloseToStbImageOrEndTheProcessAsTheLibrarySays)
{
    // Two decoders of one JPEG differ in their inverse transforms and
    // upsampling, so the pictures agree only to within a few levels; a
    // wrong channel order, a missing flip or a shifted row is far outside.
    const std::string root = imagesFolder();
    if (root.empty())
        GTEST_SKIP() << "no shared test files";
    const std::vector<std::string> files = filesUnder(root + "/jpeg", {".jpg", ".jpeg"});
    ASSERT_GT(files.size(), 20u);
    ScratchDirectory dir;
    std::set<std::string> fatal;
    for (const std::string& path : files) {
        const std::string name = relative(path, root);
        ChildProcess child({inspector(), "image", path}, dir.path());
        ASSERT_TRUE(child.waitForExit(60)) << name;
        if (child.exitCode() != 0) {
            EXPECT_EQ(child.exitCode(), 1) << name << ": " << child.errorOutput();
            const auto message = jpegFatal.find(name);
            EXPECT_TRUE(message != jpegFatal.end() && child.errorOutput().find(message->second) != std::string::npos)
                << name << " ended the process: " << child.errorOutput();
            EXPECT_EQ(child.output(), "") << name;
            fatal.insert(name);
            continue;
        }
        Picture ours;
        ASSERT_TRUE(parsePam(child.output(), ours)) << name;
        const auto warned = jpegWarned.find(name);
        if (warned != jpegWarned.end()) {
            EXPECT_EQ(child.errorOutput().rfind(warned->second, 0), 0u) << name << ": " << child.errorOutput();
            continue;
        }
        if (jpegUncomparable.count(name))
            continue;
        const auto twin = jpegTwins.find(name);
        const std::string referencePath = twin == jpegTwins.end() ? path : root + "/" + twin->second;
        Picture reference;
        if (!stbPicture(referencePath, ours.channels == 4 ? 3 : ours.channels, false, reference)) {
            ADD_FAILURE() << name << ": stb_image refuses it";
            continue;
        }
        ASSERT_EQ(reference.width, ours.width) << name;
        ASSERT_EQ(reference.height, ours.height) << name;
        const Picture compared = ours.channels == 4 ? cmykAsRgb(ours) : ours;
        const Difference d = compare(compared, reference, compared.channels);
        EXPECT_LE(d.largest, 4) << name << ": mean difference " << d.mean;
        EXPECT_LE(d.mean, 0.2) << name << ": largest difference " << d.largest;
    }
    std::set<std::string> expectedFatal;
    for (const auto& entry : jpegFatal)
        expectedFatal.insert(entry.first);
    EXPECT_EQ(fatal, expectedFatal);
}
