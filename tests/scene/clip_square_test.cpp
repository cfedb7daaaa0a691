// The clip square, which the sky's reset after the volumes and every view of
// the counts draw over the whole window: on real Mesa, in windows of several
// sizes and shapes, drawn under the frame's own projection and view, it
// covers every pixel, the corners and edges included, and leaves both
// matrices as they were.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "scene/clip_space.h"
#include "tests/support/gl_test_window.h"

namespace {

std::array<GLfloat, 16> matrix(GLenum which)
{
    std::array<GLfloat, 16> values{};
    glGetFloatv(which, values.data());
    return values;
}

}  // namespace

TEST(ClipSquare, CoversEveryPixelOfTheWindowAtAnySize)
{
    const struct {
        int width;
        int height;
    } sizes[] = {{1, 1}, {2, 3}, {64, 64}, {97, 333}, {333, 97}, {800, 600}, {1000, 700}, {1024, 768}, {1600, 1200}};
    for (const auto& size : sizes) {
        const std::string name = std::to_string(size.width) + " x " + std::to_string(size.height);
        SCOPED_TRACE(name);
        GlTestWindow window(size.width, size.height);
        ASSERT_GL_READY(window);
        glViewport(0, 0, size.width, size.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // The frame's matrices, which the square must not go through.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, static_cast<double>(size.width) / size.height, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(3.0, 5.0, 9.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        const auto projection = matrix(GL_PROJECTION_MATRIX);
        const auto view = matrix(GL_MODELVIEW_MATRIX);

        // At the near end, in the middle and at the far end of the depth range.
        for (float z : {-1.0f, 0.0f, 1.0f}) {
            SCOPED_TRACE("z " + std::to_string(z));
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glColor3f(1.0f, 1.0f, 1.0f);
            drawClipSquare(z);

            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width) * size.height * 3);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
            int missed = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size.width + x) * 3];
                    if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
                        if (missed++ == 0) {
                            firstX = x;
                            firstY = y;
                        }
                    }
                }
            EXPECT_EQ(missed, 0) << "pixels left out, the first at (" << firstX << ", " << firstY
                                 << ") from the bottom left";
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW) << "the modelview is current after";
        EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
        EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), view);
    }
}
