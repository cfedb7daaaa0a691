// Building and tearing down the scene, its viewport and projection, and the
// fixed OpenGL state.
#include "scene/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <new>

#include "camera/camera.h"
#include "font/bitmap_font.h"
#include "mesh/mesh_model.h"
#include "scene/frame_state.h"
#include "scene/scene_text.h"
#include "state/data_folder.h"
#include "state/extensions.h"
#include "state/scene_failed.h"
#include "state/scene_files.h"
#include "state/settings.h"
#include "state/window_handles.h"

namespace {

// A model that cannot even be allocated fails the scene like one that does not load.
MeshModel* makeModel(const char* name, int filterMode, bool castsShadow)
{
    // The string from dataFile is a temporary that lives until the end of this statement, so the
    // path pointer is valid during the constructor call and no longer.
    MeshModel* model = new (std::nothrow) MeshModel(dataFile(name).c_str(), filterMode, castsShadow);
    if (!model)
        sceneFailed = true;
    return model;
}

}  // namespace

Scene::Scene()
{
    // The timer started with the scene, so the first frame's time includes the loading.
    rateTime = 0.0f;
    rateFrames = 0.0f;
    shownRate = 0.0f;

    if (!queryExtensions()) {
        sceneFailed = true;
        return;
    }
    readSceneSettings(dataFile(SETTINGS_FILE).c_str());

    font = new (std::nothrow) BitmapFont(dataFile(FONT_FILE).c_str(), &sceneFailed);
    if (!font)
        sceneFailed = true;
    if (sceneFailed)
        return;

    frameRate = 200.0f;
    farPlane = 100.0f;
    showFontana = showStlpy = showStred = showVrch = true;
    showAnuloid = showKocka = false;

    // The splash page stays on the screen while the camera and the models load.
    drawSplashPage(*font, settings.english);
    platform().swapBuffers(deviceContext);

    camera = new (std::nothrow) Camera;
    if (!camera) {
        sceneFailed = true;
    } else if (startPose) {
        // The first scene starts where --pose says; F1's later scenes start as usual.
        placeAtPose(*camera, *startPose);
        startPose.reset();
    }

    // Every model is attempted, so that every missing file is reported at once.
    okolie = makeModel(OKOLIE_FILE, textureFilter, false);
    fontana = makeModel(FONTANA_FILE, textureFilter, true);
    stlpy = makeModel(STLPY_FILE, textureFilter, true);
    stred = makeModel(STRED_FILE, textureFilter, true);
    vrch = makeModel(VRCH_FILE, textureFilter, true);
    anuloid = makeModel(ANULOID_FILE, textureFilter, true);
    kocka = makeModel(KOCKA_FILE, textureFilter, true);

    if (!sceneFailed) {
        // Everything the frame shows lies in the models' box or in the
        // light's marker, wherever the light is: no volume can change a
        // count outside.
        Box3 shown;
        for (const MeshModel* model : {okolie, fontana, stlpy, stred, vrch, anuloid, kocka})
            shown.add(model->bounds());
        for (MeshModel* caster : {fontana, stlpy, stred, vrch, anuloid, kocka})
            caster->setSceneBox(shown, LIGHT_MARKER_SIZE);
        setupGL();
    }
    lastLight = LastLights{};
}

// Deleting null does nothing, so a member left null by a failed allocation needs no check.
Scene::~Scene()
{
    delete font;
    font = nullptr;
    delete camera;
    camera = nullptr;
    // Walks the addresses of the members, so that the null is stored in the member itself and not
    // in a copy.
    for (MeshModel** model : {&anuloid, &kocka, &okolie, &fontana, &stlpy, &stred, &vrch}) {
        delete *model;
        *model = nullptr;
    }
}

// Stores the size unclamped, even a height of 0; setViewport and frameProjection each raise that
// to 1 for themselves.
void Scene::resize(std::int32_t width, std::int32_t height)
{
    viewWidth = width;
    viewHeight = height;
    setViewport(width, height);
}

void Scene::setViewport(std::int32_t width, std::int32_t height)
{
    // Avoids dividing by zero in the aspect ratio below.
    if (height == 0)
        height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<GLdouble>(width) / static_cast<GLdouble>(height), 0.1, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Rebuilds the projection from the stored size without touching the viewport. It ends with an
// identity modelview, so a view loaded earlier is lost and has to be loaded again.
void Scene::frameProjection()
{
    glEnable(GL_DEPTH_TEST);
    std::int32_t height = viewHeight == 0 ? 1 : viewHeight;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<GLdouble>(viewWidth) / static_cast<GLdouble>(height), 0.1, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Scene::setupGL()
{
    std::int32_t width = settings.width;
    std::int32_t height = settings.height;
    // In a window the drawable size is the client area, which can differ from the size in the
    // settings.
    if (!settings.fullscreen) {
        Rect client;
        platform().getClientRect(window, client);
        width = client.right - client.left;
        height = client.bottom - client.top;
    }
    resize(width, height);

    const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat fromViewer[] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat specular[] = {0.5f, 0.5f, 0.5f, 1.0f};

    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(128);
    glEnable(GL_DEPTH_TEST);
    // Lets a fragment at equal depth pass, so the same geometry can be drawn again over itself;
    // the default GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // OpenGL transforms the position by the modelview current at this call. resize left it at
    // identity, so this is a direction in eye space (w is 0) until frame() sets the world
    // position.
    glLightfv(GL_LIGHT0, GL_POSITION, fromViewer);
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
    // Adds the highlight after texturing, so a dark texture does not dim it.
    if (glExtensions.separateSpecular)
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    // Chooses which faces to cull; GL_CULL_FACE itself is not enabled here.
    glCullFace(GL_BACK);
    glColor3f(1.0f, 1.0f, 1.0f);
}
