// The texture on real Mesa: what OpenGL holds after an upload is read back
// with glGetTexImage and glGetTexParameter, for every pixel-format path.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/texture.h"
#include "state/extensions.h"
#include "shell/gl_window.h"
#include "state/scene_failed.h"
#include "tests/image/image_files.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/peak_memory.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_platform.h"

namespace {

// Drives Texture against a live OpenGL context and checks what OpenGL and the globals hold
// afterwards. Some tests fill the image by hand with give() and call upload directly; the others
// go through load, most of them with image files written to a scratch directory. level() and
// parameter() read whatever texture is bound, so they rely on upload leaving its texture bound.
// Tests overwrite fields of the global glExtensions to choose a path, and SetUp and TearDown save
// and restore it together with window and sceneFailed.
class TextureGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context has to be ready first, since queryExtensions asks the driver behind it.
        ASSERT_GL_READY(gl);
        queryExtensions();
        // The driver's real answers are kept apart from glExtensions, so a test can pretend that
        // an extension is absent and still skip what the driver truly cannot do.
        found = glExtensions;
        // The message box of a failed load is expected to have this window as its owner.
        window = gl.handle();
        sceneFailed = false;
    }
    void TearDown() override
    {
        glExtensions = found;
        window = nullptr;
        sceneFailed = false;
    }

    // Hands `bytes` to the texture as the image of a load in progress.
    static void give(Texture& texture, int width, int height, int channels, std::uint8_t bgr, const std::string& bytes)
    {
        texture.image.width = width;
        texture.image.height = height;
        texture.image.channels = channels;
        texture.image.bgr = bgr;
        // The array is as long as `bytes`, which must be width * height * channels with no padding
        // between rows: 4 x 2 RGB is 24 bytes. The calling test releases it after upload.
        texture.image.pixels = new std::uint8_t[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), texture.image.pixels);
    }

    // Takes the size from OpenGL and not from the caller, so a level stretched by the fit is read
    // whole, and a level that does not exist has width 0 and gives an empty string.
    static std::string level(int lod, GLenum format, int channels)
    {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, lod, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, lod, GL_TEXTURE_HEIGHT, &height);
        std::string out(static_cast<std::size_t>(width * height * channels), '\0');
        // With OpenGL's default pack alignment of 4, a row of one RGB pixel would take 4 bytes
        // instead of 3. The fourth row of a 1 x 4 image would then start at byte 12, past the end
        // of a 12-byte string.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, lod, format, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    static GLint parameter(GLenum name)
    {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    // GoogleTest makes a new fixture object for each test, so each has its own window and context,
    // and no texture carries over.
    GlTestWindow gl{32, 32};
    GlExtensions found;
};

// Distinct bytes, so that a swapped or shifted sample shows.
std::string pattern(std::size_t bytes)
{
    std::string out;
    // The values run 17, 30, 43 and wrap at 256. As 13 is odd they repeat only after 256 bytes,
    // which is just the longest pattern asked for here (8 x 8 x 4).
    for (std::size_t k = 0; k < bytes; ++k)
        out.push_back(static_cast<char>(17 + 13 * k));
    return out;
}

// Red first from blue first, for `channels` of 3 or 4.
std::string swapped(std::string bytes, int channels)
{
    // Swaps the first and third byte of each pixel and leaves green and any alpha alone: 17 30 43
    // becomes 43 30 17. The bound k + 2 keeps the swap inside the string.
    for (std::size_t k = 0; k + 2 < bytes.size(); k += static_cast<std::size_t>(channels))
        std::swap(bytes[k], bytes[k + 2]);
    return bytes;
}

}  // namespace

TEST_F(TextureGl, UploadHoldsTheImageForEveryPixelFormatPath)
{
    // `bgr` says how the bytes given are ordered, and `bgraExtension` decides which of two paths
    // must cope with it. The expected pixels depend on `bgr` alone, so both paths have to end in
    // the same texture.
    struct Case {
        const char* what;
        int width, height, channels;
        std::uint8_t bgr;
        int bgraExtension;
    };
    // The narrow images have rows of 1, 2, 3 or 6 bytes, which are not multiples of 4. They come
    // out skewed if upload leaves the unpack alignment at its default of 4.
    const std::vector<Case> cases = {
        {"RGB", 4, 2, 3, 0, 1},
        {"BGR with GL_EXT_bgra", 4, 2, 3, 1, 1},
        {"BGR swapped without it", 4, 2, 3, 1, 0},
        {"RGBA", 2, 2, 4, 0, 1},
        {"BGRA with GL_EXT_bgra", 2, 2, 4, 1, 1},
        {"BGRA swapped without it", 2, 2, 4, 1, 0},
        {"alpha", 4, 4, 1, 0, 1},
        {"alpha, 1 wide", 1, 4, 1, 0, 1},
        {"alpha, 2 wide", 2, 4, 1, 0, 1},
        {"RGB, 1 wide", 1, 4, 3, 0, 1},
        {"RGB, 2 wide", 2, 4, 3, 0, 1},
        {"BGR, 2 wide, swapped", 2, 2, 3, 1, 0},
    };
    // The rows with bgraExtension 1 hand blue-first data straight to the driver, which would be an
    // error without the extension.
    if (!found.bgra)
        GTEST_SKIP() << "the driver has no GL_EXT_bgra";
    for (const Case& c : cases) {
        glExtensions.bgra = c.bgraExtension;
        const std::string bytes = pattern(static_cast<std::size_t>(c.width * c.height * c.channels));
        Texture texture;
        give(texture, c.width, c.height, c.channels, c.bgr, bytes);
        // No repeat, filter mode 0 and no compression: level 0 is then the plain image and can be
        // compared byte for byte.
        ASSERT_TRUE(texture.upload(false, 0, false)) << c.what;
        ASSERT_NE(texture.glName, 0u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        // level() below reads the bound texture, so this also shows that the readback is of the
        // right one.
        EXPECT_EQ(static_cast<GLuint>(bound), texture.glName) << c.what;
        const GLenum format = c.channels == 1 ? GL_ALPHA : c.channels == 3 ? GL_RGB : GL_RGBA;
        // The readback asks for red first, so blue-first input is expected with its ends
        // exchanged, whichever path it took.
        const std::string expected = c.bgr ? swapped(bytes, c.channels) : bytes;
        EXPECT_EQ(level(0, format, c.channels), expected) << c.what;
        GLint internal = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        EXPECT_EQ(internal, c.channels == 1 ? GL_ALPHA8 : c.channels == 3 ? GL_RGB8 : GL_RGBA8) << c.what;
        // upload was called without load, so the array from give() is still the test's to free.
        // The null keeps the texture from being destroyed with a dangling pointer at the end of
        // the pass.
        delete[] texture.image.pixels;
        texture.image.pixels = nullptr;
    }
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the unpack alignment is put back";
    // OpenGL holds an error until it is asked for, so one check after the loop covers the uploads
    // of all the cases.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureGl, FiltersWrapAndMipmapsFollowTheMode)
{
    struct Case {
        int filterMode;
        bool repeat;
        int edgeClamp;
        int generateMipmap;
        GLint magnify, minify, wrap;
        bool mipmaps;
    };
    // Mode 0 is nearest, 1 linear, 2 picks the nearest mipmap and 3 blends two. Without edgeClamp
    // a texture that does not repeat falls back to GL_CLAMP. Modes 2 and 3 need mipmaps whether or
    // not generateMipmap is set; it only decides who makes them.
    const std::vector<Case> cases = {
        {0, true, 1, 1, GL_NEAREST, GL_NEAREST, GL_REPEAT, false},
        {1, false, 1, 1, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, false},
        {1, false, 0, 1, GL_LINEAR, GL_LINEAR, GL_CLAMP, false},
        {2, true, 1, 1, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT, true},
        {2, true, 1, 0, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT, true},
        {3, false, 0, 1, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_CLAMP, true},
        {3, true, 1, 0, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT, true},
    };
    for (const Case& c : cases) {
        const std::string label = "mode " + std::to_string(c.filterMode) + (c.generateMipmap ? " (SGIS)" : " (GLU)");
        // On a driver without the extension this leaves the two GLU rows.
        if (c.generateMipmap && !found.generateMipmap)
            continue;
        glExtensions.edgeClamp = c.edgeClamp;
        glExtensions.generateMipmap = c.generateMipmap;
        Texture texture;
        // 8 x 4 of grey 0 and 200 in columns: every 2 x 2 block of level 1 averages to 100.
        std::string bytes;
        // The width is even, so the parity of k is the parity of the column in every row.
        for (int k = 0; k < 32; ++k)
            bytes += std::string(3, static_cast<char>(k % 2 ? 200 : 0));
        give(texture, 8, 4, 3, 0, bytes);
        ASSERT_TRUE(texture.upload(c.repeat, c.filterMode, false)) << label;
        EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), c.magnify) << label;
        EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), c.minify) << label;
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), c.wrap) << label;
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), c.wrap) << label;
        // Who built the mipmaps: OpenGL, asked to generate them, or GLU.
        const bool generated = c.mipmaps && c.generateMipmap;
        EXPECT_EQ(parameter(GL_GENERATE_MIPMAP_SGIS), generated ? GL_TRUE : GL_FALSE) << label;
        if (generated) {
            GLint hint = 0;
            glGetIntegerv(GL_GENERATE_MIPMAP_HINT_SGIS, &hint);
            EXPECT_EQ(hint, GL_NICEST) << label;
        }
        // An 8 x 4 image shrinks to 4 x 2, 2 x 1 and 1 x 1, so level 3 is the last. Checking it
        // shows that the chain is complete; a level that was never made reports width 0.
        GLint width1 = 0, width3 = 0, height3 = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width1);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width3);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_HEIGHT, &height3);
        if (c.mipmaps) {
            EXPECT_EQ(width1, 4) << label;
            EXPECT_EQ(width3, 1) << label;
            EXPECT_EQ(height3, 1) << label;
            const std::string half = level(1, GL_RGB, 3);
            // The samples are read as unsigned, or a wrong 200 would appear as -56. The tolerance
            // of 1 leaves room for rounding.
            for (unsigned char sample : half)
                EXPECT_NEAR(sample, 100, 1) << label;
        } else {
            EXPECT_EQ(width1, 0) << label;
        }
        delete[] texture.image.pixels;
        texture.image.pixels = nullptr;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureGl, CompressionIsAskedForOnlyWhenTheDriverHasIt)
{
    // Compression is requested in both passes. With the extension switched off the request must
    // fall back to plain GL_RGBA8 and not fail.
    for (int extension : {0, 1}) {
        if (extension && !found.textureCompression)
            continue;
        glExtensions.textureCompression = extension;
        Texture texture;
        give(texture, 8, 8, 4, 0, pattern(8 * 8 * 4));
        ASSERT_TRUE(texture.upload(true, 1, true));
        GLint internal = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        // Which compressed format is chosen is left open; the test asks only that it is not the
        // plain one.
        if (extension)
            EXPECT_NE(internal, GL_RGBA8);
        else
            EXPECT_EQ(internal, GL_RGBA8);
        delete[] texture.image.pixels;
        texture.image.pixels = nullptr;
    }
}

TEST_F(TextureGl, LoadReadsFitsUploadsAndKeepsOnlyTheName)
{
    ScratchDirectory dir;
    BmpShape shape;
    shape.width = 65;  // becomes 128 x 64
    shape.height = 64;
    // BMP rows are padded to a multiple of 4 bytes: 65 pixels take 195, so 196. One value
    // throughout means that stretching to 128 columns cannot change a sample, and the result can
    // be compared exactly.
    shape.rows = std::string(static_cast<std::size_t>(196 * 64), '\x40');
    dir.write("data/wall.bmp", bmpFile(shape));
    ScriptedPlatform scripted;
    scripted.install();

    Texture texture;
    ASSERT_TRUE(texture.load("data/wall.bmp", true, 1, false));
    EXPECT_TRUE(scripted.boxes.empty());
    EXPECT_FALSE(sceneFailed);
    EXPECT_EQ(texture.image.pixels, nullptr);
    ASSERT_NE(texture.fileName, nullptr);
    EXPECT_STREQ(texture.fileName, "data/wall.bmp");
    const GLuint first = texture.glName;
    EXPECT_TRUE(glIsTexture(first));
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 64);
    EXPECT_EQ(level(0, GL_RGB, 3), std::string(128 * 64 * 3, '\x40'));

    // Loading again by the stored name replaces the texture object.
    ASSERT_TRUE(texture.load(nullptr, true, 1, false));
    EXPECT_NE(texture.glName, first);
    EXPECT_FALSE(glIsTexture(first));

    // Once the file is gone, the stored name is what the box shows; the
    // texture object and the name stay as they were.
    std::remove("data/wall.bmp");
    const GLuint second = texture.glName;
    EXPECT_FALSE(texture.load(nullptr, true, 1, false));
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "data/wall.bmp");
    EXPECT_TRUE(sceneFailed);
    EXPECT_EQ(texture.glName, second);
    EXPECT_TRUE(glIsTexture(second));
    EXPECT_STREQ(texture.fileName, "data/wall.bmp");

    // A load by another name replaces the stored one, which a load with no
    // name then uses.
    shape.width = 4;
    shape.height = 2;
    shape.rows = std::string(24, '\x20');
    dir.write("data/other.bmp", bmpFile(shape));
    ASSERT_TRUE(texture.load("data/other.bmp", true, 1, false));
    EXPECT_STREQ(texture.fileName, "data/other.bmp");
    ASSERT_TRUE(texture.load(nullptr, true, 1, false));
    // The first file was 128 wide after its fit and is gone, so a width of 4 shows that the stored
    // name now leads to the second file.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 4);
}

// A file that is there but refused has the reason on standard error before
// its box; a missing one has the box alone, which says just that.
TEST_F(TextureGl, AnUnreadableImageShowsItsNameAndFailsTheScene)
{
    ScratchDirectory dir;
    dir.write("picture.png", "not read");
    dir.write("bad.tga", std::string(18, '\0'));
    // Writing a file inside it makes folder.bmp a directory, which has a fitting extension but
    // cannot be read as an image.
    dir.write("folder.bmp/inside", "");
    BmpShape runLength;
    runLength.depth = 8;
    runLength.compression = 1;
    runLength.rows = std::string(8, '\0');
    dir.write("rle.bmp", bmpFile(runLength));
    BmpShape sixteen;
    sixteen.depth = 16;
    sixteen.rows = std::string(4, '\0');
    dir.write("sixteen.bmp", bmpFile(sixteen));
    TgaShape mapped;
    mapped.imageType = 1;
    mapped.depth = 8;
    mapped.afterHeader = std::string(4, '\0');
    dir.write("mapped.tga", tgaFile(mapped));
    ScriptedPlatform scripted;
    scripted.install();
    // At over 400 bytes the name is longer than common file systems allow, so it counts as
    // missing; the box must still show it uncut.
    const std::string longName = "textures/" + std::string(400, 'n') + ".bmp";
    struct Case {
        std::string name;
        std::string reason;  // the line on standard error
    };
    const Case cases[] = {
        {"noextension", ""},
        {"picture.png", "picture.png: refused: no reader for its extension: the program reads .bmp, .jpg, .jpeg and "
                        ".tga files\n"},
        {"bad.tga", "bad.tga: refused: the reader rejects it: a width of 0; a height of 0\n"},
        {"missing.bmp", ""},
        {longName, ""},
        {"folder.bmp", "folder.bmp: refused: is a directory\n"},
        {"rle.bmp", "rle.bmp: refused: the reader rejects it: run-length compression (RLE8)\n"},
        {"sixteen.bmp", "sixteen.bmp: refused: the reader rejects it: 16 bits per pixel\n"},
        {"mapped.tga", "mapped.tga: refused: the reader rejects it: colour-mapped (image type 1) at 8 bits per pixel\n"},
    };
    for (const Case& c : cases) {
        const std::string& name = c.name;
        // The flag and the boxes are cleared for each case, so that one failure cannot stand in
        // for the next.
        sceneFailed = false;
        scripted.boxes.clear();
        Texture texture;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(texture.load(name.c_str(), true, 2, false)) << name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.reason);
        ASSERT_EQ(scripted.boxes.size(), 1u) << name;
        EXPECT_EQ(scripted.boxes[0].text, name);
        EXPECT_EQ(scripted.boxes[0].caption, "Nenájdený súbor");
        EXPECT_EQ(scripted.boxes[0].type, MB_OK);
        EXPECT_EQ(scripted.boxes[0].owner, gl.handle());
        EXPECT_TRUE(sceneFailed) << name;
        EXPECT_EQ(texture.glName, 0u);
        EXPECT_EQ(texture.fileName, nullptr);
    }
}

// The box and the line name the file as the caller shows it: here a folder
// whose name is UTF-8, as the system gives it, and a file name that a model
// gives in Latin-1.
TEST_F(TextureGl, TheBoxAndTheReasonNameTheFileAsTheCallerShowsIt)
{
    ScratchDirectory dir;
    // The literal is split after \xF6 because a hex escape takes in all the hex digits that
    // follow, and the d of "d.tga" is one.
    dir.write("j\xC3\xBCrgen inst/w\xF6" "d.tga", "");
    ScriptedPlatform scripted;
    scripted.install();
    Texture texture;
    // These are the same bytes as the name that load opens, but each part is marked with its
    // encoding. That is how one message can join a UTF-8 folder and a Latin-1 file name.
    const MessageText shown = MessageText().path("j\xC3\xBCrgen inst/").foreignName("w\xF6" "d.tga");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(texture.load("j\xC3\xBCrgen inst/w\xF6" "d.tga", true, 2, false, &shown));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "jürgen inst/wöd.tga: refused: the reader rejects it: an empty file\n");
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "jürgen inst/wöd.tga");
}

TEST_F(TextureGl, AnImageTooLargeToFitIsRefusedLikeAnUnreadableOne)
{
    // An 18-byte header naming 9000 x 9000 at 24 bits: the reader makes the
    // whole image (243 MB, within its limit; the missing pixels are zero),
    // but resampling it to 16384 x 16384 would take 805 MB for the result and
    // 972 MB for the float copy. That is refused: false, the box with the
    // file's name, and the scene failed.
    ScratchDirectory dir;
    std::string header(18, '\0');
    header[2] = 2;
    // The header stores its sides low byte first: 9000 is 0x2328, so 0x28 and then 0x23.
    header[12] = header[14] = static_cast<char>(9000 & 0xFF);
    header[13] = header[15] = static_cast<char>(9000 >> 8);
    header[16] = 24;
    dir.write("huge.tga", header);
    ScriptedPlatform scripted;
    scripted.install();
    glExtensions.maxTextureSize = 1024;
    Texture texture;
    // The peak never falls, so only its growth across the load tells what the load took.
    const long before = peakMegabytes();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(texture.load("huge.tga", true, 2, false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "huge.tga: refused: too large to fit: 9000 x 9000 stretched to 16384 x 16384 needs more than the 256 MiB "
              "the program allows\n");
    const long grown = peakMegabytes() - before;
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "huge.tga");
    EXPECT_EQ(scripted.boxes[0].caption, "Nenájdený súbor");
    EXPECT_EQ(scripted.boxes[0].type, MB_OK);
    EXPECT_TRUE(sceneFailed);
    EXPECT_EQ(texture.image.pixels, nullptr);
    EXPECT_EQ(texture.glName, 0u);
    EXPECT_EQ(texture.fileName, nullptr);
    // The bound lies between the 243 MB of the image read and the 805 MB of the stretched result,
    // so it fails if the result is allocated before the refusal.
    EXPECT_LT(grown, 400) << "peak memory grew by " << grown << " MB";
}

TEST_F(TextureGl, NoNameAndNoStoredNameFailsSilently)
{
    ScriptedPlatform scripted;
    scripted.install();
    Texture texture;
    // With no name given and none stored there is nothing for a box to show, so load returns false
    // and leaves the scene alone.
    EXPECT_FALSE(texture.load(nullptr, true, 0, false));
    EXPECT_TRUE(scripted.boxes.empty());
    EXPECT_FALSE(sceneFailed);
}

TEST_F(TextureGl, DestructionDeletesTheTextureObject)
{
    ScratchDirectory dir;
    BmpShape shape;
    shape.width = 4;
    shape.height = 4;
    shape.rows = std::string(48, '\x10');
    dir.write("a.bmp", bmpFile(shape));
    GLuint name = 0;
    {
        // An array, so that delete[] also destroys an element that never loaded anything, next to
        // one that owns a texture object.
        Texture* textures = new Texture[2];
        ASSERT_TRUE(textures[1].load("a.bmp", false, 0, false));
        name = textures[1].glName;
        EXPECT_TRUE(glIsTexture(name));
        delete[] textures;
    }
    EXPECT_FALSE(glIsTexture(name));
}
