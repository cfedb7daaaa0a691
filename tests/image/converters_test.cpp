#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/image_converters.h"
#include "image/image_readers.h"
#include "tests/image/image_files.h"

// A refused allocation is a path the converters handle; under
// AddressSanitizer a refused new (std::nothrow) must come back null, as it
// does in the program, rather than end the test.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace {

// An image that owns `bytes` (copied into a new[] buffer, as readers make them).
ImageData imageOf(int width, int height, int channels, const std::vector<int>& bytes, std::uint8_t bgr = 0)
{
    ImageData image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.bgr = bgr;
    image.pixels = new std::uint8_t[bytes.size()];
    for (std::size_t k = 0; k < bytes.size(); ++k)
        image.pixels[k] = static_cast<std::uint8_t>(bytes[k]);
    return image;
}

std::vector<int> samples(const ImageData& image)
{
    const std::string bytes = pixelBytes(image);
    return std::vector<int>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size());
}

}  // namespace

TEST(ResampleBilinear, ThreeToFourTakesTheSourceRowsAndColumnsExactly)
{
    // Target columns 0 and 1 land on source columns 0 and 1, columns 2 and 3
    // both on column 2 (the last positions reach or pass it); rows alike.
    OwnedImage source(imageOf(3, 3, 1, {10, 20, 30, 40, 50, 60, 70, 80, 90}));
    OwnedImage result(resampleBilinear(source.image, 4, 4));
    ASSERT_NE(result->pixels, nullptr);
    EXPECT_EQ(result->width, 4);
    EXPECT_EQ(result->height, 4);
    EXPECT_EQ(samples(result.image),
              (std::vector<int>{10, 20, 30, 30, 40, 50, 60, 60, 70, 80, 90, 90, 70, 80, 90, 90}));
}

TEST(ResampleBilinear, TwoToFourBlendsAllFourNeighbours)
{
    // Target positions 0, 2/3, 4/3 and 2: only target (1, 1) blends across
    // and down, from all four source pixels with weights 1/9, 2/9, 2/9 and
    // 4/9. (Two to three would land on whole positions only.)
    OwnedImage source(imageOf(2, 2, 1, {10, 41, 74, 222}));
    OwnedImage result(resampleBilinear(source.image, 4, 4));
    ASSERT_NE(result->pixels, nullptr);
    EXPECT_EQ(samples(result.image), (std::vector<int>{10, 30, 41, 41,      //
                                                       52, 125, 161, 161,   //
                                                       74, 172, 222, 222,   //
                                                       74, 172, 222, 222}));
}

TEST(ResampleBilinear, HundredToHundredTwentyEightBlendsAndTruncates)
{
    // Target 64 sits at 64 / 127 * 100 = 50.39: 0.61 of source 50 and 0.39
    // of source 51. With 0 and 200 that is 78.74, stored as 78 (rounding
    // would give 79). Targets 126 and 127 take source 99 alone.
    std::vector<int> row(100, 0);
    row[51] = 200;
    row[99] = 123;
    row[98] = 7;
    OwnedImage source(imageOf(100, 1, 1, row));
    OwnedImage result(resampleBilinear(source.image, 128, 1));
    ASSERT_NE(result->pixels, nullptr);
    const std::vector<int> out = samples(result.image);
    EXPECT_EQ(out[64], 78);
    EXPECT_EQ(out[126], 123);
    EXPECT_EQ(out[127], 123);
    EXPECT_EQ(out[0], 0);
}

TEST(ResampleBilinear, UniformStaysExactlyUniform)
{
    // A float sum would come out a hair below the value at some positions,
    // and truncation would then lose a whole step.
    for (int value : {1, 37, 128, 200, 255}) {
        OwnedImage source(imageOf(7, 5, 3, std::vector<int>(7 * 5 * 3, value)));
        OwnedImage result(resampleBilinear(source.image, 97, 61));
        ASSERT_NE(result->pixels, nullptr);
        EXPECT_EQ(samples(result.image), std::vector<int>(97 * 61 * 3, value)) << value;
    }
}

TEST(ResampleBilinear, SingleColumnBlendsOnlyDownward)
{
    OwnedImage source(imageOf(1, 3, 2, {0, 100, 90, 100, 180, 100}, 1));
    OwnedImage result(resampleBilinear(source.image, 1, 4));
    ASSERT_NE(result->pixels, nullptr);
    EXPECT_EQ(result->channels, 2);
    EXPECT_EQ(result->bgr, 1);
    // Rows at 0, 1, 2 and 3: the last two take source row 2.
    EXPECT_EQ(samples(result.image), (std::vector<int>{0, 100, 90, 100, 180, 100, 180, 100}));
}

TEST(ResampleBilinear, RefusedMemoryLeavesTheSourceAlone)
{
    OwnedImage source(imageOf(2, 2, 3, std::vector<int>(12, 9), 1));
    OwnedImage result(resampleBilinear(source.image, 0x7FFFFFFF, 0x7FFFFFFF));
    EXPECT_EQ(result->pixels, nullptr);
    EXPECT_EQ(samples(source.image), std::vector<int>(12, 9));
}

TEST(ResampleBilinear, TargetsAndCopiesPastTheReadersLimitAreRefused)
{
    // A target of 9500 x 9500 x 3 is 271 MB; a source of 4096 x 4100 x 4 is
    // 67 MB but its float copy 269 MB. Both are above the 256 MiB limit.
    OwnedImage small(imageOf(2, 2, 3, std::vector<int>(12, 9)));
    EXPECT_EQ(OwnedImage(resampleBilinear(small.image, 9500, 9500))->pixels, nullptr);
    ImageData wide;
    wide.width = 4096;
    wide.height = 4100;
    wide.channels = 4;
    wide.pixels = new std::uint8_t[4096u * 4100u * 4u]();
    OwnedImage large(wide);
    EXPECT_EQ(OwnedImage(resampleBilinear(large.image, 4096, 8192))->pixels, nullptr);
    EXPECT_EQ(large->width, 4096);
}

TEST(Halving, AveragesDropTheFraction)
{
    struct Case {
        const char* what;
        ImageData (*convert)(const ImageData&);
        int width, height, channels;
        std::vector<int> in, out;
        int outWidth, outHeight;
    };
    const std::vector<Case> cases = {
        {"width of 10 and 13", halveWidth, 2, 1, 1, {10, 13}, {11}, 1, 1},
        {"odd last column dropped", halveWidth, 3, 2, 1, {1, 2, 250, 3, 4, 250}, {1, 3}, 1, 2},
        {"width, two channels", halveWidth, 2, 1, 2, {0, 255, 255, 254}, {127, 254}, 1, 1},
        {"height", halveHeight, 2, 3, 1, {10, 20, 13, 25, 99, 99}, {11, 22}, 2, 1},
        {"both of 1, 2, 3, 4", halveBoth, 2, 2, 1, {1, 2, 3, 4}, {2}, 1, 1},
        {"both, four channels", halveBoth, 2, 2, 4, {255, 0, 1, 9, 255, 0, 1, 9, 255, 0, 2, 9, 254, 0, 1, 9},
         {254, 0, 1, 9}, 1, 1},
    };
    for (const Case& c : cases) {
        OwnedImage source(imageOf(c.width, c.height, c.channels, c.in, 1));
        OwnedImage result(c.convert(source.image));
        ASSERT_NE(result->pixels, nullptr) << c.what;
        EXPECT_EQ(result->width, c.outWidth) << c.what;
        EXPECT_EQ(result->height, c.outHeight) << c.what;
        EXPECT_EQ(result->channels, c.channels) << c.what;
        EXPECT_EQ(result->bgr, 1) << c.what;
        EXPECT_EQ(samples(result.image), c.out) << c.what;
        EXPECT_EQ(samples(source.image), c.in) << c.what;
    }
    OwnedImage narrow(imageOf(1, 2, 1, {1, 2}));
    EXPECT_EQ(OwnedImage(halveWidth(narrow.image))->pixels, nullptr);
    EXPECT_EQ(OwnedImage(halveBoth(narrow.image))->pixels, nullptr);
    OwnedImage flat(imageOf(2, 1, 1, {1, 2}));
    EXPECT_EQ(OwnedImage(halveHeight(flat.image))->pixels, nullptr);
}

TEST(FitToLimits, SidesBecomePowersOfTwoThenAtMostTheMaximum)
{
    struct Case {
        int width, height, maxSide, fittedWidth, fittedHeight;
    };
    for (const Case c : {Case{100, 64, 2048, 128, 64}, Case{640, 480, 2048, 1024, 512}, Case{256, 257, 2048, 256, 512},
                         Case{1, 3, 2048, 1, 4}, Case{2048, 4096, 1024, 1024, 1024}, Case{4096, 1, 1024, 1024, 1},
                         Case{8, 2048, 64, 8, 64}}) {
        const std::size_t bytes = static_cast<std::size_t>(c.width) * c.height * 3;
        ImageData image = imageOf(c.width, c.height, 3, std::vector<int>(bytes, 77), 1);
        ASSERT_TRUE(fitImageToLimits(image, c.maxSide)) << c.width << " x " << c.height;
        OwnedImage fitted(image);
        EXPECT_EQ(fitted->width, c.fittedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(fitted->height, c.fittedHeight) << c.width << " x " << c.height;
        EXPECT_EQ(fitted->bgr, 1);
        EXPECT_EQ(samples(fitted.image), std::vector<int>(static_cast<std::size_t>(c.fittedWidth) * c.fittedHeight * 3, 77));
    }
}

TEST(FitToLimits, APowerOfTwoWithinTheMaximumIsLeftAsItIs)
{
    ImageData image = imageOf(64, 64, 4, std::vector<int>(64 * 64 * 4, 5));
    std::uint8_t* before = image.pixels;
    ASSERT_TRUE(fitImageToLimits(image, 64));
    OwnedImage fitted(image);
    EXPECT_EQ(fitted->pixels, before);
}

TEST(FitToLimits, HalvingAveragesBlocks)
{
    // 4 x 2 with a maximum of 1: halved both ways once, then across once.
    ImageData image = imageOf(4, 2, 1, {0, 4, 8, 12, 100, 104, 108, 112});
    ASSERT_TRUE(fitImageToLimits(image, 1));
    OwnedImage fitted(image);
    EXPECT_EQ(fitted->width, 1);
    EXPECT_EQ(fitted->height, 1);
    // Blocks give 52 and 60, their average 56.
    EXPECT_EQ(samples(fitted.image), std::vector<int>{56});
    // 2 x 2 is halved both ways at once: (0 + 1 + 1 + 2) / 4 gives 1, where
    // halving across and then down would give 0.
    ImageData square = imageOf(2, 2, 1, {0, 1, 1, 2});
    ASSERT_TRUE(fitImageToLimits(square, 1));
    OwnedImage halved(square);
    EXPECT_EQ(samples(halved.image), std::vector<int>{1});
    ImageData none;
    EXPECT_FALSE(fitImageToLimits(none, 1024));
}

TEST(SwapRedBlue, TurnsBlueFirstRedFirstOnce)
{
    OwnedImage colour(imageOf(2, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8}, 1));
    swapRedBlue(colour.image);
    EXPECT_EQ(colour->bgr, 0);
    EXPECT_EQ(samples(colour.image), (std::vector<int>{3, 2, 1, 4, 7, 6, 5, 8}));
    swapRedBlue(colour.image);  // already red first: nothing
    EXPECT_EQ(samples(colour.image), (std::vector<int>{3, 2, 1, 4, 7, 6, 5, 8}));
    OwnedImage alpha(imageOf(3, 1, 1, {1, 2, 3}, 1));
    swapRedBlue(alpha.image);
    EXPECT_EQ(samples(alpha.image), (std::vector<int>{1, 2, 3}));
}

TEST(ImageReaderFor, ChoosesByTheLastExtensionInAnyCase)
{
    struct Case {
        const char* name;
        ImageReader reader;
    };
    for (const Case c : {Case{"a.bmp", readBmp}, Case{"data/FONT.BMP", readBmp}, Case{"x.TGA", readTga},
                         Case{"x.jpg", readJpeg}, Case{"x.JPEG", readJpeg}, Case{"x.jpegx", readJpeg},
                         Case{"x.bmpx", nullptr}, Case{"x.png", nullptr}, Case{"noextension", nullptr},
                         Case{"dir.bmp/file", nullptr}, Case{"dir.tga/file", nullptr}, Case{"a.jpg.tga", readTga},
                         Case{"trailing.", nullptr}, Case{"x.bm", nullptr}}) {
        EXPECT_EQ(imageReaderFor(c.name), c.reader) << c.name;
    }
}
