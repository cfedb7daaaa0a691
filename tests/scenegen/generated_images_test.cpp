// The textures and the settings file that the generator writes: the
// committed files are what the generator makes today, each texture is the
// kind of file the models rely on, and every texel is bright enough that a
// lit surface never looks like a shadow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "state/settings.h"
#include "tests/scenegen/generated_files.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

// Each byte goes through uint8_t first, since a plain char may be signed and 0x80 or more would
// then smear ones over the higher bits. Bytes 0x18 0x00 give 24. The index is unchecked, so
// callers first assert that the file holds at + 2 bytes.
std::uint32_t le16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

// Joins two 16-bit halves, the low one first: bytes 00 01 00 00 give 256 + 0 = 256. The halves are
// unsigned, so shifting a high half of 0x8000 or more stays defined.
std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

// side & (side - 1) clears the lowest set bit, which leaves 0 only if there was just one: 256 &
// 255 is 0, but 96 & 95 is 64. The test for side > 0 comes first because 0 would pass the bit test
// too.
bool powerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

// The weights add up to 1, so a grey of 100 gives 100 and the result stays within 0 to 255. Needs
// at least three channels; alpha plays no part.
double luminance(const DecodedImage& decoded, int x, int y)
{
    return 0.299 * decoded.sample(x, y, 0) + 0.587 * decoded.sample(x, y, 1) + 0.114 * decoded.sample(x, y, 2);
}

}  // namespace

TEST(GeneratedData, RegeneratingGivesTheCommittedFiles)
{
    ScratchDirectory scratch;
    const std::string folder = scratch.path() + "/data";
    ChildProcess generator({binaryDirectory() + "/tools/scenegen/scenegen", folder}, scratch.path());
    // The exit code means something only once the process has ended, and without a clean exit
    // there is nothing to compare, so both checks end the test.
    ASSERT_TRUE(generator.waitForExit(100));
    ASSERT_EQ(generator.exitCode(), 0) << generator.errorOutput();

    // Our own writers: the same bytes every time.
    for (const char* name : {"paving.bmp", "plaster.bmp", "wood.tga", "stone.tga", "water.tga", "init.txt"}) {
        const std::string fresh = fileBytes(folder + "/" + name);
        const std::string committed = fileBytes(committedFile(name));
        // Two empty strings would compare equal, so emptiness is checked on its own.
        EXPECT_FALSE(fresh.empty()) << name;
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, which would print both files' binary
        // contents on a mismatch.
        EXPECT_TRUE(fresh == committed) << name << " differs from the committed file (scripts/scenegen rewrites it)";
    }

    // The JPEG compressor and the font rasteriser are libraries whose output
    // may move a little between versions: compare what our readers decode.
    struct Decoded {
        const char* name;
        // The allowed mean difference per sample, in levels of 0 to 255.
        double meanTolerance;
    };
    for (const Decoded& d : {Decoded{"marble.jpg", 2.0}, Decoded{"font.bmp", 4.0}}) {
        DecodedImage fresh(folder + "/" + d.name);
        DecodedImage committed(committedFile(d.name));
        ASSERT_TRUE(fresh.loaded() && committed.loaded()) << d.name;
        // Width, height and channels must agree before the loops below, which index both images by
        // the fresh one's dimensions.
        ASSERT_EQ(fresh.image.width, committed.image.width) << d.name;
        ASSERT_EQ(fresh.image.height, committed.image.height) << d.name;
        ASSERT_EQ(fresh.image.channels, committed.image.channels) << d.name;
        double difference = 0.0;
        for (int y = 0; y < fresh.image.height; ++y)
            for (int x = 0; x < fresh.image.width; ++x)
                for (int c = 0; c < fresh.image.channels; ++c)
                    difference += std::abs(fresh.sample(x, y, c) - committed.sample(x, y, c));
        // A mean, so a few samples may differ widely if the rest agree: a 256 x 256 font image
        // with 3 channels has 196608 samples, and a tolerance of 4.0 allows a total of 786432.
        EXPECT_LE(difference / static_cast<double>(fresh.size()), d.meanTolerance) << d.name;
    }
}

TEST(GeneratedData, EachTextureIsItsKindOfFile)
{
    const std::string paving = fileBytes(committedFile("paving.bmp"));
    ASSERT_GE(paving.size(), 54u);
    EXPECT_EQ(paving.substr(0, 2), "BM");
    EXPECT_EQ(le16(paving, 28), 24u) << "paving.bmp: 24-bit";
    EXPECT_EQ(le32(paving, 30), 0u) << "paving.bmp: uncompressed";

    const std::string plaster = fileBytes(committedFile("plaster.bmp"));
    ASSERT_GE(plaster.size(), 54u);
    EXPECT_EQ(plaster.substr(0, 2), "BM");
    EXPECT_EQ(le16(plaster, 28), 8u) << "plaster.bmp: 8-bit palette";
    EXPECT_EQ(le32(plaster, 30), 0u) << "plaster.bmp: uncompressed";
    // The header's own count of palette entries. BMP lets 0 stand for a full palette, but here the
    // count must be written out.
    EXPECT_GE(le32(plaster, 46), 2u);
    EXPECT_LE(le32(plaster, 46), 256u);

    struct Tga {
        const char* name;
        unsigned imageType;
        unsigned depth;
    };
    // Image type 2 is plain true colour, 10 the same with run-length packets, so between them the
    // files exercise both ways of reading.
    for (const Tga& t : {Tga{"wood.tga", 2, 24}, Tga{"stone.tga", 10, 24}, Tga{"water.tga", 2, 32}}) {
        const std::string bytes = fileBytes(committedFile(t.name));
        ASSERT_GE(bytes.size(), 18u) << t.name;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[2]), t.imageType) << t.name;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[16]), t.depth) << t.name;
        // Only the two origin bits count; the low four bits hold the alpha depth and may be set.
        // 0x08 passes, 0x28 (top row first) fails.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[17]) & 0x30, 0) << t.name << ": stored bottom row first";
    }
    DecodedImage water(committedFile("water.tga"));
    ASSERT_TRUE(water.loaded());
    ASSERT_EQ(water.image.channels, 4);
    // Starts at fully opaque, so the check below fails unless some texel is lower.
    int lowestAlpha = 255;
    for (int y = 0; y < water.image.height; ++y)
        for (int x = 0; x < water.image.width; ++x)
            lowestAlpha = std::min<int>(lowestAlpha, water.sample(x, y, 3));
    EXPECT_LT(lowestAlpha, 255) << "water.tga carries an alpha channel that is not all opaque";

    const std::string marbleBytes = fileBytes(committedFile("marble.jpg"));
    ASSERT_GE(marbleBytes.size(), 2u);
    EXPECT_EQ(marbleBytes.substr(0, 2), "\xFF\xD8");
    DecodedImage marble(committedFile("marble.jpg"));
    ASSERT_TRUE(marble.loaded());
    EXPECT_EQ(marble.image.channels, 3);
    // Together with the bounds of 128 and 256 that the next test sets, this puts each side between
    // 129 and 255.
    EXPECT_FALSE(powerOfTwo(marble.image.width)) << "marble.jpg is there to make the loader rescale";
    EXPECT_FALSE(powerOfTwo(marble.image.height));
}

TEST(GeneratedData, EveryTexelIsBrightAndEachTextureShowsDetail)
{
    // font.bmp is left out: its background is black by design.
    for (const char* name : {"paving.bmp", "plaster.bmp", "wood.tga", "stone.tga", "water.tga", "marble.jpg"}) {
        DecodedImage texture(committedFile(name));
        ASSERT_TRUE(texture.loaded()) << name;
        EXPECT_GE(std::min(texture.image.width, texture.image.height), 128) << name;
        EXPECT_LE(std::max(texture.image.width, texture.image.height), 256) << name;
        double darkest = 255.0, sum = 0.0, squares = 0.0;
        const int count = texture.image.width * texture.image.height;
        for (int y = 0; y < texture.image.height; ++y) {
            for (int x = 0; x < texture.image.width; ++x) {
                const double l = luminance(texture, x, y);
                darkest = std::min(darkest, l);
                sum += l;
                squares += l * l;
            }
        }
        const double mean = sum / count;
        // Standard deviation in one pass, as the root of the mean square less the squared mean.
        // Half the texels at 100 and half at 120 give 12200 - 110 * 110 = 100, so a spread of 10,
        // which passes.
        const double spread = std::sqrt(squares / count - mean * mean);
        // The minimum, not the mean: a single dark texel fails the texture.
        EXPECT_GE(darkest, 70.0) << name << ": a lit texel must stay far from the black of a shadow";
        EXPECT_GE(spread, 8.0) << name << ": too flat to tell from a plain colour";
    }
}

TEST(GeneratedData, TheSettingsFileStartsAWindowInEnglishWithTrilinearMipmaps)
{
    ScratchDirectory scratch;
    scratch.write("data/init.txt", fileBytes(committedFile("init.txt")));
    // The settings are global, so they are reset here to keep an earlier test's values from
    // passing for the file's, and again at the end for the tests that follow.
    settings = Settings{};
    EXPECT_FALSE(readSettings()) << "no start-up question";
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_EQ(settings.colorBits, 32);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(settings.english);

    // The scene's own key, matched with its capitals.
    std::FILE* file = std::fopen("data/init.txt", "rb");
    ASSERT_NE(file, nullptr);
    char line[SETTINGS_LINE_SIZE], key[SETTINGS_LINE_SIZE], value[SETTINGS_LINE_SIZE];
    // -1 stays if the key is missing, so the check below fails; if the key came twice, the last
    // value would count.
    int filter = -1, comments = 0;
    while (readSettingsLine(line, file, key, value, SETTINGS_LINE_SIZE)) {
        if (std::strcmp(key, "filterForTexture") == 0)
            filter = settingsNumber(value);
        // Counts lines, not slashes: a line with "//" adds one, as does a setting with a comment
        // after it.
        if (std::strchr(line, '/'))
            ++comments;
    }
    std::fclose(file);
    EXPECT_EQ(filter, 3);
    EXPECT_GE(comments, 5) << "the shipped file explains its keys";
    settings = Settings{};
}

// The program's icon, made by the generator like the data: the committed
// file is what it writes today, and it shows the light's white star and a
// black shadow on an opaque tile with transparent corners.
TEST(GeneratedData, TheIconIsTheGeneratorsTile)
{
    ScratchDirectory scratch;
    ChildProcess generator({binaryDirectory() + "/tools/scenegen/scenegen", "--icon", scratch.path() + "/icon.png"},
                           scratch.path());
    ASSERT_TRUE(generator.waitForExit(100));
    ASSERT_EQ(generator.exitCode(), 0) << generator.errorOutput();
    const std::string committed = sourceDirectory() + "/desktop/penumbrix.png";
    EXPECT_TRUE(scratch.read("icon.png") == fileBytes(committed))
        << "the committed icon differs from what the generator writes (scripts/scenegen rewrites it)";

    int status = -1;
    // Error output is merged in so that a failure shows the tool's message. The "srgba" expected
    // below also proves that the file has an alpha channel.
    const std::string size = runCommand("identify -format '%w %h %[channels]' '" + committed + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << size;
    EXPECT_EQ(size, "64 64 srgba");
    // Here error output stays apart, as text among the raw samples would shift every pixel after
    // it.
    const std::string pixels = runCommand("convert '" + committed + "' -depth 8 rgba:-");
    ASSERT_EQ(pixels.size(), 64u * 64 * 4);
    // Rows run from the top, four bytes a pixel: the alpha at (0, 63) is byte 63 * 64 * 4 + 3 =
    // 16131. Without the cast an alpha of 255 could read as -1.
    auto at = [&](int x, int y, int channel) { return static_cast<std::uint8_t>(pixels[(y * 64 + x) * 4 + channel]); };
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(at(x, y, 3), 0) << "a corner at " << x << ", " << y;
    int opaque = 0, black = 0, white = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Skips transparent pixels, whose hidden colour may well be black and would count as
            // shadow, and half-transparent edges.
            if (at(x, y, 3) != 255)
                continue;
            ++opaque;
            const int brightest = std::max({at(x, y, 0), at(x, y, 1), at(x, y, 2)});
            black += brightest == 0;
            // The dimmest channel decides, so a strong tint such as 255, 255, 200 is not white;
            // for black the brightest one must be 0.
            white += std::min({at(x, y, 0), at(x, y, 1), at(x, y, 2)}) >= 245;
        }
    // Integer arithmetic: 32768 / 10 is 3276, so at least 3277 of the 4096 pixels must be opaque.
    EXPECT_GT(opaque, 64 * 64 * 8 / 10);
    EXPECT_GT(black, 100) << "the shadow";
    EXPECT_GT(white, 30) << "the light";
}
