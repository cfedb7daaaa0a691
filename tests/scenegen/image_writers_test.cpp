// The generator's image writers, checked by reading what they write with our
// readers (which the program uses) and with stb_image (a reader that honours
// every header field, the origin bits of TGA included). The pictures have
// rows of equal pixels longer than a packet, lone pixels, pairs and short
// runs, and widths with and without row padding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <stb_image.h>

#include "image/image_readers.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tools/scenegen/bmp_writer.h"
#include "tools/scenegen/jpeg_writer.h"
#include "tools/scenegen/png_writer.h"
#include "tools/scenegen/tga_writer.h"

namespace {

// Rows of every kind that run-length packets meet, one kind per row.
Picture testPicture(int width, int channels)
{
    const int height = 6;
    Picture p(width, height, channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int key = 0;
            switch (y) {
            case 0: key = 7; break;                            // one colour: runs of 128 and the rest
            case 1: key = x; break;                            // no two neighbours equal
            case 2: key = x / 2; break;                        // pairs
            case 3: key = (x >= 10 && x < 13) || x > width - 4 ? 500 : x; break;  // short runs among lone pixels
            case 4: key = x < width - 2 ? x : 900; break;      // a pair that ends the row
            default: key = x % 3 == 0 ? x : x + 1; break;      // pairs after lone pixels
            }
            std::uint8_t* px = p.at(x, y);
            px[0] = static_cast<std::uint8_t>(key * 37 + y);
            px[1] = static_cast<std::uint8_t>(key * 11 + 3 * y);
            px[2] = static_cast<std::uint8_t>(key >> 3);
            if (channels == 4)
                px[3] = static_cast<std::uint8_t>(255 - key % 200);
        }
    }
    return p;
}

// Our reader's image against the picture: its first row is the picture's bottom row.
void expectOurs(const ImageData& image, const Picture& picture, const std::string& what)
{
    ASSERT_NE(image.pixels, nullptr) << what;
    ASSERT_EQ(image.width, picture.width) << what;
    ASSERT_EQ(image.height, picture.height) << what;
    ASSERT_EQ(image.channels, picture.channels) << what;
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* got = image.pixels + (static_cast<std::size_t>(y) * image.width + x) * image.channels;
            const std::uint8_t* want = picture.at(x, picture.height - 1 - y);
            for (int k = 0; k < picture.channels; ++k) {
                const int from = image.bgr && k < 3 ? 2 - k : k;
                wrong += got[from] != want[k];
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what;
    delete[] image.pixels;
}

// stb_image's reading against the picture: top row first.
void expectStb(const std::string& path, const Picture& picture, const std::string& what)
{
    int width = 0, height = 0, inFile = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &inFile, picture.channels);
    ASSERT_NE(data, nullptr) << what << ": " << stbi_failure_reason();
    EXPECT_EQ(width, picture.width) << what;
    EXPECT_EQ(height, picture.height) << what;
    if (width == picture.width && height == picture.height) {
        EXPECT_TRUE(std::equal(picture.bytes.begin(), picture.bytes.end(), data)) << what;
    }
    stbi_image_free(data);
}

}  // namespace

TEST(ImageWriters, TgaFilesReadBackAsTheirPicture)
{
    ScratchDirectory scratch;
    for (int channels : {3, 4}) {
        for (TgaPacking packing : {TgaPacking::Uncompressed, TgaPacking::RunLength}) {
            const Picture picture = testPicture(301, channels);
            const std::string what = std::to_string(8 * channels) + "-bit " +
                                     (packing == TgaPacking::RunLength ? "run-length" : "uncompressed");
            const std::string path = scratch.path() + "/picture.tga";
            ASSERT_TRUE(writeTga(path, picture, packing)) << what;
            expectOurs(readTga(path.c_str()), picture, what);
            expectStb(path, picture, what);
        }
    }
}

TEST(ImageWriters, RunLengthPacketsShortenFlatRows)
{
    ScratchDirectory scratch;
    Picture flat(256, 4, 3);
    for (std::size_t k = 0; k < flat.bytes.size(); ++k)
        flat.bytes[k] = static_cast<std::uint8_t>(k % 3 * 50 + 20);
    const std::string path = scratch.path() + "/flat.tga";
    ASSERT_TRUE(writeTga(path, flat, TgaPacking::RunLength));
    // Two full run packets per row: a header byte and one pixel each.
    EXPECT_EQ(scratch.read("flat.tga").size(), 18u + 4 * 2 * (1 + 3));
    expectOurs(readTga(path.c_str()), flat, "flat");
}

TEST(ImageWriters, BmpFilesReadBackAsTheirPicture)
{
    ScratchDirectory scratch;
    const std::string path = scratch.path() + "/picture.bmp";
    for (int width : {300, 301, 302, 303}) {  // every amount of row padding
        const Picture picture = testPicture(width, 3);
        const std::string what = "24-bit, " + std::to_string(width) + " wide";
        ASSERT_TRUE(writeBmp24(path, picture)) << what;
        expectOurs(readBmp(path.c_str()), picture, what);
        expectStb(path, picture, what);

        IndexedPicture indexed;
        indexed.width = width;
        indexed.height = 5;
        for (int k = 0; k < 200; ++k)
            indexed.palette.insert(indexed.palette.end(), {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k),
                                                           static_cast<std::uint8_t>(k * 7)});
        Picture expanded(width, 5, 3);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t index = static_cast<std::uint8_t>((x * 3 + y * 17) % 200);
                indexed.indices.push_back(index);
                std::copy_n(&indexed.palette[3 * index], 3, expanded.at(x, y));
            }
        }
        const std::string what8 = "8-bit, " + std::to_string(width) + " wide";
        ASSERT_TRUE(writeBmp8(path, indexed)) << what8;
        expectOurs(readBmp(path.c_str()), expanded, what8);
        expectStb(path, expanded, what8);
    }
}

TEST(ImageWriters, JpegFilesReadBackCloseToTheirPicture)
{
    ScratchDirectory scratch;
    // Smooth gradients, top row dark and bottom row light, so that a picture upside down shows.
    Picture picture(45, 27, 3);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.at(x, y);
            p[0] = static_cast<std::uint8_t>(40 + 7 * y);
            p[1] = static_cast<std::uint8_t>(60 + 3 * x);
            p[2] = static_cast<std::uint8_t>(200 - 2 * x - 2 * y);
        }
    const std::string path = scratch.path() + "/picture.jpg";
    ASSERT_TRUE(writeJpeg(path, picture, 90));
    const std::string first = scratch.read("picture.jpg");
    ASSERT_TRUE(writeJpeg(path, picture, 90));
    EXPECT_EQ(scratch.read("picture.jpg"), first) << "the same picture gives the same bytes";

    ImageData image = readJpeg(path.c_str());
    ASSERT_NE(image.pixels, nullptr);
    ASSERT_EQ(image.width, picture.width);
    ASSERT_EQ(image.height, picture.height);
    ASSERT_EQ(image.channels, 3);
    double difference = 0.0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (int k = 0; k < 3; ++k)
                difference += std::abs(image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3 + k] -
                                       picture.at(x, picture.height - 1 - y)[k]);
    EXPECT_LE(difference / (picture.width * picture.height * 3), 2.0);
    delete[] image.pixels;
}

// Read back by stb_image and by ImageMagick (libpng, which checks every
// chunk's CRC, and zlib, which checks the stream's Adler-32 sum). The large
// picture's image data spans several stored blocks.
TEST(ImageWriters, PngFilesReadBackAsTheirPicture)
{
    ScratchDirectory scratch;
    const std::string path = scratch.path() + "/picture.png";
    Picture large(300, 100, 4);
    for (std::size_t k = 0; k < large.bytes.size(); ++k)
        large.bytes[k] = static_cast<std::uint8_t>(k * 7 % 251);
    for (const Picture& picture : {testPicture(301, 3), testPicture(301, 4), large}) {
        const std::string what = std::to_string(picture.width) + " x " + std::to_string(picture.height) + " x " +
                                 std::to_string(picture.channels);
        ASSERT_TRUE(writePng(path, picture)) << what;
        expectStb(path, picture, what);
        int status = -1;
        const std::string pixels = runCommand(std::string("convert '") + path + "' -depth 8 " +
                                                  (picture.channels == 4 ? "rgba" : "rgb") + ":- 2>&1",
                                              &status);
        EXPECT_EQ(status, 0) << what << ": " << pixels;
        EXPECT_TRUE(pixels == std::string(picture.bytes.begin(), picture.bytes.end())) << what;
    }
}
