#include "shell/gl_window.h"

#include <new>

#include "scene/scene.h"
#include "state/scene_failed.h"
#include "state/settings.h"
#include "shell/win_main.h"

bool windowDeclined = false;

namespace {

void fillPixelFormat(int colorBits)
{
    pixelFormat = PixelFormatRequest{};
    pixelFormat.size = PIXEL_FORMAT_RECORD_SIZE;
    pixelFormat.version = 1;
    pixelFormat.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pixelFormat.pixelType = PFD_TYPE_RGBA;
    pixelFormat.colorBits = static_cast<std::uint8_t>(colorBits);
    pixelFormat.depthBits = 24;
    pixelFormat.stencilBits = 8;
    pixelFormat.layerType = PFD_MAIN_PLANE;
}

const char* displayChangeReason(std::int32_t result)
{
    switch (result) {
    case DISP_CHANGE_RESTART:
        return "The computer must be restarted in order for the graphics mode to work.";
    case DISP_CHANGE_BADFLAGS:
        return "An invalid set of flags was passed in.";
    case DISP_CHANGE_BADMODE:
        return "The graphics mode is not supported.";
    case DISP_CHANGE_FAILED:
        return "The display driver failed the specified graphics mode.";
    default:
        return nullptr;
    }
}

// The display would not go fullscreen: say why, and ask whether to go on in a
// window. False when the user declines, after saying that the program ends.
bool offerWindow(std::int32_t result)
{
    if (const char* reason = displayChangeReason(result))
        platform().messageBox(nullptr, reason, "Chyba pri inicializacii grafickeho rezimu", MB_OK | MB_ICONERROR);
    int answer = platform().messageBox(nullptr, "Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?",
                                       "Chyba", MB_YESNO | MB_ICONWARNING);
    if (answer == IDYES)
        return true;
    windowDeclined = true;
    platform().messageBox(nullptr, "Program se uzavrie.", "ERROR", MB_OK | MB_ICONERROR);
    return false;
}

// A step after the window exists failed: release everything (which also gives
// the display mode back), then say which step it was.
bool failWindow(const char* text)
{
    killGLWindow();
    platform().messageBox(nullptr, text, "ERROR", MB_OK | MB_ICONWARNING);
    return false;
}

void reportRelease(const char* text)
{
    platform().messageBox(nullptr, text, "ERROR", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

bool createGLWindow(const char* title, int width, int height, int colorBits, bool fullscreenWanted)
{
    settings.fullscreen = fullscreenWanted;
    windowDeclined = false;

    WindowClass windowClass;
    windowClass.size = WINDOW_CLASS_RECORD_SIZE;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.procedure = windowProc;
    windowClass.instance = instance;
    windowClass.icon = ClassIcon::WinLogo;
    windowClass.cursor = ClassCursor::Arrow;
    windowClass.className = WINDOW_CLASS_NAME;
    if (!platform().registerClass(windowClass)) {
        platform().messageBox(nullptr, "Chyba pri registracii triedy okna.", "ERROR", MB_OK | MB_ICONWARNING);
        return false;
    }

    std::uint32_t style = WS_OVERLAPPEDWINDOW;
    std::uint32_t exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    if (settings.fullscreen) {
        DisplayMode mode;
        mode.size = DISPLAY_MODE_RECORD_SIZE;
        mode.width = static_cast<std::uint32_t>(width);
        mode.height = static_cast<std::uint32_t>(height);
        mode.bitsPerPixel = static_cast<std::uint32_t>(colorBits);
        mode.fields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        std::int32_t result = platform().changeDisplaySettings(&mode, CDS_FULLSCREEN);
        if (result == DISP_CHANGE_SUCCESSFUL) {
            style = WS_POPUP;
            exStyle = WS_EX_APPWINDOW;
        } else {
            if (!offerWindow(result))
                return false;
            settings.fullscreen = false;
        }
    }

    // The client area is exactly width by height; the frame lies outside it.
    Rect rect{0, 0, width, height};
    platform().adjustWindowRect(rect, style, false, exStyle);

    window = platform().createWindow(exStyle, WINDOW_CLASS_NAME, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                     rect.right - rect.left, rect.bottom - rect.top, nullptr, instance);
    if (!window)
        return failWindow("Chyba pri tvorbe okna.");

    // Every later window asks for the format of the first one, whatever the colour bits.
    if (pixelFormat.size == 0)
        fillPixelFormat(colorBits);

    deviceContext = platform().getDC(window);
    if (!deviceContext)
        return failWindow("Nejde vytvorit GL Device Context.");
    int format = platform().choosePixelFormat(deviceContext, pixelFormat);
    if (format == 0)
        return failWindow("Nejde n\xE1jst PixelFormat.");
    if (!platform().setPixelFormat(deviceContext, format, pixelFormat))
        return failWindow("Nejde nastavit PixelFormat.");
    renderingContext = platform().createContext(deviceContext);
    if (!renderingContext)
        return failWindow("Nejde vytvorit GL Rendering Context.");
    if (!platform().makeCurrent(deviceContext, renderingContext))
        return failWindow("Nejde aktivovat GL Rendering Context.");

    // The system may take the display mode only now, as the window appears. A
    // mode it will not take is met as a refused one: everything made so far is
    // given back, the reason told, and the user may go on in a window.
    if (!platform().showWindow(window) && settings.fullscreen) {
        killGLWindow();
        if (!offerWindow(DISP_CHANGE_FAILED))
            return false;
        return createGLWindow(title, width, height, colorBits, false);
    }
    platform().setForegroundWindow(window);
    platform().setFocus(window);

    scene = new (std::nothrow) Scene;
    if (!scene || sceneFailed) {
        delete scene;
        scene = nullptr;
        return failWindow("Chyba pri vytvarani sceny.");
    }
    return true;
}

void killGLWindow()
{
    if (settings.fullscreen)
        platform().changeDisplaySettings(nullptr, 0);
    if (renderingContext) {
        if (!platform().makeCurrent(nullptr, nullptr))
            reportRelease("DC a RC chyba.");
        if (!platform().deleteContext(renderingContext))
            reportRelease("Chyba: Delete Rendering Context.");
        renderingContext = nullptr;
    }
    if (deviceContext) {
        if (!platform().releaseDC(window, deviceContext))
            reportRelease("Chyba: Uvolnenia Device Context.");
        deviceContext = nullptr;
    }
    if (window) {
        if (!platform().destroyWindow(window))
            reportRelease("Chyba: hWnd.");
        window = nullptr;
    }
    if (!platform().unregisterClass(WINDOW_CLASS_NAME, instance))
        reportRelease("Nejde odregistrovat okno.");
}
