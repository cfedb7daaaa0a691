// The count, overdraw and method views are debug views of the frame's
// debug-view step: whichever of them run, they leave every OpenGL state
// that the step and the views after them depend on, and both matrices, as
// the passes left them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "scene/count_views.h"
#include "scene/frame_state.h"
#include "scene/frame_projection.h"
#include "scene/shadow_passes.h"
#include "scene/shown_casters.h"
#include "scene/volume_plan.h"
#include "state/key_state.h"
#include "camera/camera.h"
#include "tests/scene/scene_fixture.h"

namespace {

// The states a pass or a view may change, as numbers.
std::vector<double> glState()
{
    std::vector<double> state;
    for (GLenum capability : {GL_STENCIL_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D, GL_LIGHTING,
                              GL_LIGHT0, GL_COLOR_MATERIAL, GL_SCISSOR_TEST})
        state.push_back(glIsEnabled(capability));
    for (GLenum integer : {GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK, GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK,
                           GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS,
                           GL_STENCIL_WRITEMASK, GL_STENCIL_CLEAR_VALUE, GL_CULL_FACE_MODE, GL_BLEND_SRC,
                           GL_BLEND_DST, GL_MATRIX_MODE, GL_DRAW_BUFFER, GL_TEXTURE_BINDING_2D,
                           GL_PACK_ALIGNMENT}) {
        GLint value = 0;
        glGetIntegerv(integer, &value);
        state.push_back(value);
    }
    GLint values[4];
    glGetIntegerv(GL_POLYGON_MODE, values);
    state.insert(state.end(), values, values + 2);
    glGetIntegerv(GL_VIEWPORT, values);
    state.insert(state.end(), values, values + 4);
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    state.insert(state.end(), mask, mask + 4);
    GLfloat floats[16];
    glGetFloatv(GL_CURRENT_COLOR, floats);
    state.insert(state.end(), floats, floats + 4);
    for (GLenum matrix : {GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX}) {
        glGetFloatv(matrix, floats);
        state.insert(state.end(), floats, floats + 16);
    }
    return state;
}

class CountViewsState : public SceneTest {
protected:
    CountViewsState() : SceneTest(200, 150) {}
};

}  // namespace

TEST_F(CountViewsState, EveryViewLeavesTheStateAndTheMatricesOfThePasses)
{
    build();
    ASSERT_FALSE(sceneFailed);
    holdLight({1.0f, 6.0f, 2.0f});
    lookAt({0.0f, 6.0f, 9.0f}, {0.0f, 0.0f, 0.0f});
    frame();  // the casters' shadow data for the light
    const std::vector<std::vector<int>> held = {
        {KEY_COUNT_VIEW}, {VK_SHIFT, KEY_COUNT_VIEW}, {KEY_METHOD_VIEW}, {KEY_COUNT_VIEW, KEY_METHOD_VIEW},
        {VK_SHIFT, KEY_COUNT_VIEW, KEY_METHOD_VIEW}};
    for (bool zPass : {false, true}) {
        for (const std::vector<int>& keys : held) {
            SCOPED_TRACE(std::string(zPass ? "z-pass, " : "z-fail, ") + std::to_string(keys.size()) + " keys, last " +
                         std::to_string(keys.back()));
            KeyState['Z'] = zPass;
            loadFrameProjectionAndView(*scene, zPass);
            const ShownCasters casters = shownCasters(*scene);
            const VolumePlan plan = planVolumes(casters, lightPosition, VolumeView::current(zPass));
            drawShadowedScene(*scene, casters, plan, lightPosition);
            const std::vector<double> before = glState();
            for (int key : keys)
                KeyState[key] = 1;
            drawCountViews(*scene, casters, plan, zPass);
            for (int key : keys)
                KeyState[key] = 0;
            EXPECT_EQ(glState(), before);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
    KeyState['Z'] = 0;
}

// Shift+K is the overdraw view, and Shift still slows the camera to a fifth
// while it is held.
TEST_F(CountViewsState, ShiftKStillSlowsTheCamera)
{
    build();
    ASSERT_FALSE(sceneFailed);
    holdLight({1.0f, 6.0f, 2.0f});
    lookAt({0.0f, 2.0f, 9.0f}, {0.0f, 2.0f, 0.0f});
    auto step = [&](std::initializer_list<int> keys) {
        frame(0.1);  // a frame rate of 10 for the next frame's step
        const float before = scene->camera->position.z;
        for (int key : keys)
            KeyState[key] = 1;
        frame(0.1);
        for (int key : keys)
            KeyState[key] = 0;
        return before - scene->camera->position.z;
    };
    const float fast = step({VK_UP, KEY_COUNT_VIEW});
    const float slow = step({VK_UP, VK_SHIFT, KEY_COUNT_VIEW});
    EXPECT_NEAR(fast, 0.5f, 1e-4f);
    EXPECT_NEAR(slow, 0.1f, 1e-4f);
}
