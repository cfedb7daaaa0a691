// Untextured objects show their material's colour: the three tori of the
// shipped scene, whose materials are red, green and blue, are drawn lit in
// those hues. Their lit pixels are found by projecting each torus's vertices
// with the frame's matrices (worked out here from the camera) and keeping
// those where the depth buffer shows the vertex itself and the stencil says
// lit; the mean colour there must be led by the material's strongest channel.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "camera/camera.h"
#include "mesh/mesh_model.h"
#include "scene/frame_state.h"
#include "scene/scene.h"
#include "state/scene_failed.h"
#include "tests/scene/frame_matrices.h"
#include "tests/scene/camera_placement.h"
#include "tests/scene/shadow_comparison.h"
#include "tests/scene/shipped_scene_state.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/working_directory.h"

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

}  // namespace

TEST(MaterialColour, TheToriTakeTheirMaterialsHue)
{
    GlTestWindow gl(WIDTH, HEIGHT);
    ASSERT_GL_READY(gl);
    const char* source = std::getenv("PENUMBRIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    WorkingDirectory sourceTree(source);
    startSceneState(gl.handle(), WIDTH, HEIGHT);
    Scene scene;
    ASSERT_FALSE(sceneFailed);
    scene.camera->releaseMouse();
    q3Mouse = false;
    lightRotating = false;

    // In front of the chain of tori, the light above and behind the eye.
    const Vector3 eye{8.2f, 0.4f, 4.6f};
    const Vector3 target{6.7f, -0.9f, 1.6f};
    placeCamera(*scene.camera, eye, target);
    lightPosition = {8.5f, 2.5f, 5.5f};
    scene.showFontana = scene.showStlpy = scene.showStred = scene.showVrch = scene.showKocka = false;
    scene.showAnuloid = true;
    scene.frame();

    const FrameBuffers frame = FrameBuffers::read(WIDTH, HEIGHT);
    lightRotating = true;

    const Matrix4d toClip =
        frameProjection(WIDTH, HEIGHT, scene.farPlane, true) * viewMatrix(poseOf(*scene.camera));
    const MeshModel& tori = *scene.anuloid;
    ASSERT_EQ(tori.objects.size(), 3u);
    for (const MeshObject& torus : tori.objects) {
        SCOPED_TRACE(torus.name);
        ASSERT_GE(torus.materialIndex, 0);
        const std::uint8_t* material = tori.materials[torus.materialIndex].color;
        const int strongest = static_cast<int>(std::max_element(material, material + 3) - material);
        std::array<double, 3> sum{};
        int seen = 0;
        for (std::uint32_t v = 0; v < torus.vertexCount; ++v) {
            const Vector3& p = torus.vertices[v];
            const double* m = toClip.m;
            const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
            const double y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
            const double z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
            const double w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
            if (w <= 0)
                continue;
            const int px = static_cast<int>(std::floor((x / w + 1) / 2 * WIDTH));
            const int py = static_cast<int>(std::floor((y / w + 1) / 2 * HEIGHT));
            if (px < 0 || px >= WIDTH || py < 0 || py >= HEIGHT - 30)
                continue;
            const std::size_t at = static_cast<std::size_t>(py) * WIDTH + px;
            if (std::fabs(frame.depth[at] - (z / w + 1) / 2) > 1e-4 || frame.stencil[at] != 128)
                continue;
            for (int c = 0; c < 3; ++c)
                sum[c] += frame.rgb[3 * at + c];
            ++seen;
        }
        ASSERT_GE(seen, 40) << "too few lit vertices of the torus in view";
        for (int c = 0; c < 3; ++c) {
            if (c != strongest) {
                EXPECT_GT(sum[strongest], 1.5 * sum[c])
                    << "mean colour " << sum[0] / seen << ", " << sum[1] / seen << ", " << sum[2] / seen;
            }
        }
        std::printf("%s: %d lit vertices seen, mean colour %.0f, %.0f, %.0f\n", torus.name, seen, sum[0] / seen,
                    sum[1] / seen, sum[2] / seen);
    }
}
