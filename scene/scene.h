// Everything that is drawn: the font, the frame timer, the camera and the
// seven models of the scene, with the visibility flags, the frame-rate
// bookkeeping and the viewport size.
#pragma once

#include <cstdint>

#include "camera/vector3.h"
#include "scene/shadow_refresh.h"
#include "state/frame_timer.h"

class BitmapFont;
class Camera;
class MeshModel;

// The size of the light's marker in the frame: its six cones reach half of
// it from the light.
constexpr float LIGHT_MARKER_SIZE = 0.5f;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // One frame, drawn into the back buffer; the main loop presents it.
    void frame();

    // The window's client size changed (also 0).
    void resize(std::int32_t width, std::int32_t height);

    // Viewport and the perspective of the scene for that size.
    void setViewport(std::int32_t width, std::int32_t height);

    // The frame's perspective for the size last given to resize.
    void frameProjection();

    // Viewport and the fixed OpenGL state.
    void setupGL();

    // Reads the texture filter; false when the file cannot be opened.
    bool readSceneSettings(const char* fileName);

    // Six cones of size `size` about `position`, lit in the colour (r, g, b)
    // from the viewer's direction; the lighting state is left as it was.
    void drawLightMarker(const Vector3& position, float size, float red, float green, float blue);

    BitmapFont* font = nullptr;
    FrameTimer timer;
    Camera* camera = nullptr;
    MeshModel* anuloid = nullptr;  // shadow caster, key 5
    MeshModel* kocka = nullptr;    // shadow caster, key 6
    MeshModel* okolie = nullptr;   // the surroundings: always drawn, casts no shadow
    MeshModel* fontana = nullptr;  // shadow caster, key 3
    MeshModel* stlpy = nullptr;    // shadow caster, key 1
    MeshModel* stred = nullptr;    // shadow caster, key 4
    MeshModel* vrch = nullptr;     // shadow caster, key 2
    bool showFontana = true;
    bool showStlpy = true;
    bool showStred = true;
    bool showVrch = true;
    bool showAnuloid = false;
    bool showKocka = false;
    float frameRate = 200.0f;   // frames per second of the last frame
    float rateTime = 0.0f;      // seconds summed in the frame-rate averaging window
    float rateFrames = 0.0f;    // frames counted in that window
    float shownRate = 0.0f;     // the rate shown in the status line
    float farPlane = 100.0f;    // far clipping distance of the projection
    std::int32_t textureFilter = 2;  // filter mode 0 to 3 of every model texture
    char rateText[116] = {};
    std::int32_t viewWidth = 0;
    std::int32_t viewHeight = 0;
    // The light each caster's shadow data were last computed for; all unset
    // in a new scene.
    LastLights lastLight;
};
