// A real Scene on real Mesa, built from a small data folder, with the
// test's own clock, cursor and message boxes: everything that draws goes to
// the real window system, while time passes only when the test says so, the
// cursor stays where the camera puts it, and a message box is recorded and
// answered at once.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera/vector3.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "state/scene_failed.h"
#include "tests/scene/scene_files.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/scratch_directory.h"

class SceneTestPlatform : public Platform {
public:
    explicit SceneTestPlatform(Platform& real) : real(real) {}

    static constexpr std::int64_t FREQUENCY = 1000000;
    void advance(double seconds) { counter += static_cast<std::int64_t>(seconds * FREQUENCY + 0.5); }

    std::vector<std::string> boxes;  // "caption: text" of every box shown
    std::int64_t counter = 0;
    Point cursor;
    WindowHandle focus = nullptr;
    int cursorCount = 0;
    int swaps = 0;

    bool registerClass(const WindowClass& windowClass) override { return real.registerClass(windowClass); }
    bool unregisterClass(const char* name, InstanceHandle instance) override
    {
        return real.unregisterClass(name, instance);
    }
    std::int32_t changeDisplaySettings(const DisplayMode* mode, std::uint32_t flags) override
    {
        return real.changeDisplaySettings(mode, flags);
    }
    bool adjustWindowRect(Rect& rect, std::uint32_t style, bool menu, std::uint32_t exStyle) override
    {
        return real.adjustWindowRect(rect, style, menu, exStyle);
    }
    WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title, std::uint32_t style,
                              int x, int y, int width, int height, WindowHandle parent,
                              InstanceHandle instance) override
    {
        return real.createWindow(exStyle, className, title, style, x, y, width, height, parent, instance);
    }
    bool destroyWindow(WindowHandle window) override { return real.destroyWindow(window); }
    bool showWindow(WindowHandle window) override { return real.showWindow(window); }
    void setForegroundWindow(WindowHandle window) override { real.setForegroundWindow(window); }
    void setFocus(WindowHandle window) override { real.setFocus(window); }
    // The test's window has the focus, whatever the X server says.
    WindowHandle getFocus() override { return focus; }
    bool getClientRect(WindowHandle window, Rect& rect) override { return real.getClientRect(window, rect); }
    bool clientToScreen(WindowHandle window, Point& point) override { return real.clientToScreen(window, point); }
    DeviceContext getDC(WindowHandle window) override { return real.getDC(window); }
    bool releaseDC(WindowHandle window, DeviceContext dc) override { return real.releaseDC(window, dc); }
    int choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) override
    {
        return real.choosePixelFormat(dc, request);
    }
    bool setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request) override
    {
        return real.setPixelFormat(dc, format, request);
    }
    bool swapBuffers(DeviceContext) override
    {
        // The frame under test stays in the back buffer, where the checks read it.
        ++swaps;
        return true;
    }
    RenderingContext createContext(DeviceContext dc) override { return real.createContext(dc); }
    bool makeCurrent(DeviceContext dc, RenderingContext context) override { return real.makeCurrent(dc, context); }
    bool deleteContext(RenderingContext context) override { return real.deleteContext(context); }
    void* getProcAddress(const char* name) override { return real.getProcAddress(name); }
    bool peekMessage(Message& message) override { return real.peekMessage(message); }
    LResult dispatchMessage(const Message& message) override { return real.dispatchMessage(message); }
    void postQuitMessage(int exitCode) override { real.postQuitMessage(exitCode); }
    LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) override
    {
        return real.defWindowProc(window, message, wParam, lParam);
    }
    int messageBox(WindowHandle, const MessageText& text, const MessageText& caption, std::uint32_t type) override
    {
        boxes.push_back(caption.utf8() + ": " + text.utf8());
        return (type & MB_BUTTON_MASK) == MB_YESNO ? IDNO : IDOK;
    }
    bool getCursorPos(Point& point) override
    {
        point = cursor;
        return true;
    }
    bool setCursorPos(int x, int y) override
    {
        cursor = Point{x, y};
        return true;
    }
    int showCursor(bool show) override { return cursorCount += show ? 1 : -1; }
    bool queryPerformanceFrequency(std::int64_t& frequency) override
    {
        frequency = FREQUENCY;
        return true;
    }
    bool queryPerformanceCounter(std::int64_t& count) override
    {
        count = counter;
        return true;
    }
    std::uint32_t timeGetTime() override { return static_cast<std::uint32_t>(counter / 1000); }

private:
    Platform& real;
};

class SceneTest : public ::testing::Test {
protected:
    static constexpr int SIZE = 128;

    // A square window of SIZE unless a test needs another, e.g. the text
    // space's own 800 x 600, where one unit is one pixel.
    explicit SceneTest(int width = SIZE, int height = SIZE) : gl(width, height) {}

    void SetUp() override;
    void TearDown() override;

    // Writes the files and builds the scene; the frame state starts as at program start.
    void build(const SceneFiles& files = smallScene());

    // Walk mode, eye at `eye` looking at `target` (not straight up or down).
    void lookAt(Vector3 eye, Vector3 target);
    // Shows exactly the casters named, hides the others.
    void showOnly(std::initializer_list<bool Scene::*> shown);
    // The light stays at `light`.
    void holdLight(Vector3 light);

    // One frame after `seconds` of the test's clock.
    void frame(double seconds = 0.01);

    // Window pixel of a world point under the last frame's matrices; fails the
    // test when it lies off the window.
    std::array<int, 2> pixelOf(Vector3 world);
    // The stencil count and colour where the world point shows; the pixel must
    // show that point itself (its depth), or the check says nothing.
    int stencilAt(Vector3 world);
    std::array<std::uint8_t, 4> colourAt(Vector3 world);

    ScratchDirectory directory;
    GlTestWindow gl;
    std::unique_ptr<SceneTestPlatform> test;
    Platform* windowSystem = nullptr;
    std::unique_ptr<Scene> scene;
};

bool isBlack(const std::array<std::uint8_t, 4>& rgba);
