// Every generated texture and the font image become OpenGL textures through
// Texture::load on the real driver, with the filter the shipped settings ask
// for; what OpenGL holds at level 0 is the file's picture (fitted to powers
// of two where its sides are not).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "image/texture.h"
#include "state/extensions.h"
#include "shell/gl_window.h"
#include "state/scene_failed.h"
#include "tests/scenegen/generated_files.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scripted_platform.h"

TEST(GeneratedTextures, EachLoadsThroughTheTextureLoader)
{
    GlTestWindow gl(32, 32);
    ASSERT_GL_READY(gl);
    queryExtensions();
    window = gl.handle();
    sceneFailed = false;
    ScriptedPlatform scripted;  // a file that failed would show its box here, not on the X server
    scripted.install();

    struct Case {
        const char* name;
        int filter;
        int width, height;  // of level 0
    };
    const Case cases[] = {
        {"paving.bmp", 3, 256, 256}, {"plaster.bmp", 3, 128, 128}, {"wood.tga", 3, 128, 128},
        {"stone.tga", 3, 128, 128},  {"water.tga", 3, 128, 128},   {"marble.jpg", 3, 256, 256},
        {"font.bmp", 2, 256, 256},
    };
    for (const Case& c : cases) {
        const std::string path = committedFile(c.name);
        Texture texture;
        ASSERT_TRUE(texture.load(path.c_str(), true, c.filter, false)) << c.name;
        EXPECT_FALSE(sceneFailed) << c.name;
        EXPECT_TRUE(scripted.boxes.empty()) << c.name;
        EXPECT_NE(texture.glName, 0u) << c.name;
        GLint width = 0, height = 0, minFilter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        EXPECT_EQ(minFilter, c.filter == 3 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST) << c.name;

        DecodedImage file(path);
        ASSERT_TRUE(file.loaded()) << c.name;
        if (file.image.width != width || file.image.height != height)
            continue;  // rescaled: the converters' tests cover the fitting
        const int channels = file.image.channels;
        std::string held(static_cast<std::size_t>(width * height * channels), '\0');
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, held.data());
        int mismatches = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < channels; ++k)
                    mismatches += static_cast<std::uint8_t>(held[static_cast<std::size_t>((y * width + x) * channels + k)]) !=
                                  file.sample(x, y, k);
        EXPECT_EQ(mismatches, 0) << c.name;
    }
    window = nullptr;
    sceneFailed = false;
}
