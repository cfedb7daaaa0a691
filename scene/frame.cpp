// One frame: the keys that toggle modes and views, the camera's step, the
// light, the shadow-data refresh, the passes, the screenshot, and the text.
//
// KeyState cannot change while a frame runs, so a held key means the same
// thing in every step; Z, which chooses the projection and the method of
// counting, is read once and handed on. One-shot keys are cleared right
// after they act. The drawing goes in this order: the passes, the count
// views, the other debug views.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "camera/camera.h"
#include "camera/view_pose.h"
#include "font/bitmap_font.h"
#include "image/screenshot.h"
#include "mesh/mesh_model.h"
#include "platform/virtual_keys.h"
#include "scene/frame_rate.h"
#include "scene/frame_state.h"
#include "scene/scene.h"
#include "scene/count_views.h"
#include "scene/debug_views.h"
#include "scene/frame_projection.h"
#include "scene/scene_text.h"
#include "scene/shadow_passes.h"
#include "scene/shown_casters.h"
#include "scene/volume_plan.h"
#include "state/key_state.h"
#include "state/settings.h"

namespace {

constexpr int KEY_LANGUAGE = 'L';        // with Ctrl
constexpr int KEY_CAMERA_MODE = 'C';
constexpr int KEY_MOUSE_MODE = 'V';
constexpr int KEY_LIGHT_AT_EYE = 'U';
constexpr int KEY_LIGHT_ROTATION = 'B';
constexpr int KEY_Z_PASS = 'Z';
constexpr int KEY_HELP = 'H';

// Keys 1 to 6 go by the casters' place in the scene, not their loading order.
struct ShowKey {
    int key;
    bool Scene::*shown;
};
constexpr ShowKey SHOW_KEYS[] = {
    {'1', &Scene::showStlpy},   {'2', &Scene::showVrch},    {'3', &Scene::showFontana},
    {'4', &Scene::showStred},   {'5', &Scene::showAnuloid}, {'6', &Scene::showKocka},
};

void refreshShownCasters(Scene& scene, const Vector3& light)
{
    const struct {
        bool shown;
        MeshModel* model;
        LastLight* last;
    } recorded[] = {
        {scene.showFontana, scene.fontana, &scene.lastLight.fontana},
        {scene.showStlpy, scene.stlpy, &scene.lastLight.stlpy},
        {scene.showStred, scene.stred, &scene.lastLight.stred},
        {scene.showVrch, scene.vrch, &scene.lastLight.vrch},
        {scene.showAnuloid, scene.anuloid, &scene.lastLight.anuloid},
    };
    for (const auto& caster : recorded) {
        if (caster.shown)
            refreshShadowData(*caster.model, *caster.last, light);
    }
    if (scene.showKocka)
        computeShadowData(*scene.kocka, light);
}

}  // namespace

void Scene::frame()
{
    if (KeyState[KEY_LANGUAGE] && KeyState[VK_CONTROL]) {
        settings.english = !settings.english;
        KeyState[KEY_LANGUAGE] = 0;
    }

    glClearStencil(128);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (KeyState[KEY_CAMERA_MODE]) {
        cameraMode = nextCameraMode(cameraMode);
        camera->orbit = (cameraMode & ORBIT_MODE_BIT) != 0;
        camera->bindKeys();
        camera->reset();
        KeyState[KEY_CAMERA_MODE] = 0;
    }

    // The previous frame's rate; ends by loading the view.
    camera->navigate(frameRate, cameraMode);

    if (KeyState[KEY_LIGHT_AT_EYE])
        lightPosition = camera->position;
    if (KeyState[KEY_LIGHT_ROTATION]) {
        lightRotating = !lightRotating;
        KeyState[KEY_LIGHT_ROTATION] = 0;
    }
    if (lightRotating)
        lightPosition = turnLight(lightPosition, frameRate);

    // Under this frame's view, so the position is a world position.
    const GLfloat light[] = {lightPosition.x, lightPosition.y, lightPosition.z, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);

    const bool zPass = KeyState[KEY_Z_PASS] != 0;
    loadFrameProjectionAndView(*this, zPass);

    for (const ShowKey& showKey : SHOW_KEYS) {
        if (KeyState[showKey.key]) {
            this->*showKey.shown = !(this->*showKey.shown);
            KeyState[showKey.key] = 0;
        }
    }

    refreshShownCasters(*this, lightPosition);

    const ShownCasters casters = shownCasters(*this);
    const VolumePlan plan = planVolumes(casters, lightPosition, VolumeView::current(zPass));
    drawShadowedScene(*this, casters, plan, lightPosition);
    drawCountViews(*this, casters, plan, zPass);
    drawDebugViews(casters, lightPosition);

    // The finished 3D picture, before any text, as large as the client area
    // is now, and on standard output the pose it was drawn in, which
    // --pose starts from.
    if (KeyState[VK_F12]) {
        const std::string saved = saveScreenshot(0, 0, viewWidth, viewHeight);
        if (!saved.empty()) {
            const ViewPose pose{camera->position, camera->right, camera->up, camera->forward, lightPosition};
            std::printf("%s: %s\n", saved.c_str(), poseText(pose).c_str());
            std::fflush(stdout);
        }
        KeyState[VK_F12] = 0;
    }

    glEnable(GL_TEXTURE_2D);
    font->beginText();

    // From the previous frame's measurement (or the start of loading) to now.
    frameRate = static_cast<float>(1.0 / timer.elapsed());
    timer.restart();
    averageFrameRate(1.0f / frameRate, rateTime, rateFrames, shownRate);
    formatRate(shownRate, rateText);

    if (KeyState[KEY_MOUSE_MODE]) {
        if (q3Mouse)
            camera->releaseMouse();
        else
            camera->captureMouse();
        KeyState[KEY_MOUSE_MODE] = 0;
        q3Mouse = !q3Mouse;
    }
    drawStatusLine(*font, rateText, q3Mouse, cameraMode);
    if (KeyState[KEY_HELP])
        drawHelpPanel(*font, settings.english);

    font->endText();
}
