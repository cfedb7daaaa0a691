/*
 * Stands in for the window system: it keeps windows, classes, contexts, messages and the clock as
 * plain data that a test sets beforehand and reads afterwards. Most calls first add their name to
 * `calls` and then ask fails() whether that step is to be refused, so refused attempts are in the
 * record too. Messages run from the queue through peekMessage() to dispatchMessage(), which finds
 * the window's class and calls its procedure. When the queue is empty, the whenIdle hook can
 * supply what happens next.
 */
#include "tests/support/scripted_platform.h"

#include <algorithm>

#include "platform/messages.h"

namespace {

// A non-null fake handle of any handle type.
template <typename Handle>
Handle fakeHandle(std::uintptr_t& next)
{
    // Windows and contexts draw on the same counter, so a handle of one kind is not mistaken for
    // the other.
    next += 0x10;
    return reinterpret_cast<Handle>(next);
}

}  // namespace

ScriptedPlatform::ScriptedPlatform() = default;

ScriptedPlatform::~ScriptedPlatform()
{
    // Without install() there is no earlier platform to put back.
    if (installed)
        setPlatform(previous);
}

void ScriptedPlatform::install()
{
    previous = setPlatform(this);
    installed = true;
}

int ScriptedPlatform::countCalls(const std::string& name) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

bool ScriptedPlatform::registerClass(const WindowClass& windowClass)
{
    calls.push_back("registerClass");
    // A name that is still registered is refused, so a program that forgets unregisterClass()
    // fails at its next registration.
    if (fails("registerClass") || classes.count(windowClass.className))
        return false;
    classes[windowClass.className] = windowClass.procedure;
    return true;
}

bool ScriptedPlatform::unregisterClass(const char* className, InstanceHandle)
{
    calls.push_back("unregisterClass");
    if (fails("unregisterClass"))
        return false;
    return classes.erase(className) == 1;
}

std::int32_t ScriptedPlatform::changeDisplaySettings(const DisplayMode* mode, std::uint32_t)
{
    // A null mode asks for the desktop's mode back. It is recorded under a name of its own and
    // succeeds whatever displayChangeResult says.
    if (!mode) {
        calls.push_back("restoreDisplayMode");
        return DISP_CHANGE_SUCCESSFUL;
    }
    calls.push_back("changeDisplaySettings");
    displayModes.push_back(*mode);
    return displayChangeResult;
}

// Leaves the rectangle as it is, as if windows had no frame, so the requested size is also the
// size passed to createWindow().
bool ScriptedPlatform::adjustWindowRect(Rect&, std::uint32_t, bool, std::uint32_t)
{
    calls.push_back("adjustWindowRect");
    return true;
}

WindowHandle ScriptedPlatform::createWindow(std::uint32_t exStyle, const char* className, const char* title,
                                            std::uint32_t style, int x, int y, int width, int height, WindowHandle,
                                            InstanceHandle)
{
    calls.push_back("createWindow");
    if (fails("createWindow") || !classes.count(className))
        return nullptr;
    WindowHandle window = fakeHandle<WindowHandle>(nextHandle);
    CreatedWindow info{exStyle, className, title, style, x, y, width, height};
    // This list keeps windows after they are destroyed, while windowInfo and liveWindows hold
    // those that still exist.
    createdWindows.push_back(info);
    windowInfo[window] = info;
    liveWindows.push_back(window);
    return window;
}

bool ScriptedPlatform::destroyWindow(WindowHandle window)
{
    calls.push_back("destroyWindow");
    auto it = std::find(liveWindows.begin(), liveWindows.end(), window);
    if (fails("destroyWindow") || it == liveWindows.end())
        return false;
    liveWindows.erase(it);
    windowInfo.erase(window);
    return true;
}

bool ScriptedPlatform::showWindow(WindowHandle)
{
    calls.push_back("showWindow");
    return !fails("showWindow");
}

void ScriptedPlatform::setForegroundWindow(WindowHandle)
{
    calls.push_back("setForegroundWindow");
}

void ScriptedPlatform::setFocus(WindowHandle window)
{
    calls.push_back("setFocus");
    focus = window;
}

WindowHandle ScriptedPlatform::getFocus()
{
    // The focus handle is not cleared when its window is destroyed, so it counts only while the
    // window exists.
    return windowInfo.count(focus) ? focus : nullptr;
}

bool ScriptedPlatform::getClientRect(WindowHandle window, Rect& rect)
{
    auto it = windowInfo.find(window);
    if (it == windowInfo.end())
        return false;
    // A negative client size means the size the window was created with: width 640 gives 640 with
    // clientWidth at -1, but 0 with clientWidth at 0.
    rect = Rect{0, 0, clientWidth >= 0 ? clientWidth : it->second.width,
                clientHeight >= 0 ? clientHeight : it->second.height};
    return true;
}

bool ScriptedPlatform::clientToScreen(WindowHandle window, Point& point)
{
    if (!windowInfo.count(window))
        return false;
    point.x += clientOrigin.x;
    point.y += clientOrigin.y;
    return true;
}

DeviceContext ScriptedPlatform::getDC(WindowHandle window)
{
    calls.push_back("getDC");
    if (fails("getDC"))
        return nullptr;
    // The window's handle serves as its device context, which lets releaseDC() check that the two
    // belong together.
    return window;
}

bool ScriptedPlatform::releaseDC(WindowHandle window, DeviceContext dc)
{
    calls.push_back("releaseDC");
    return !fails("releaseDC") && window == dc;
}

int ScriptedPlatform::choosePixelFormat(DeviceContext, const PixelFormatRequest&)
{
    calls.push_back("choosePixelFormat");
    // setPixelFormat() accepts only this 7, so the caller has to pass on the number it got here; 0
    // means failure.
    return fails("choosePixelFormat") ? 0 : 7;
}

bool ScriptedPlatform::setPixelFormat(DeviceContext, int format, const PixelFormatRequest& request)
{
    calls.push_back("setPixelFormat");
    pixelFormats.push_back(request);
    return !fails("setPixelFormat") && format == 7;
}

bool ScriptedPlatform::swapBuffers(DeviceContext)
{
    calls.push_back("swapBuffers");
    ++swaps;
    return !fails("swapBuffers");
}

RenderingContext ScriptedPlatform::createContext(DeviceContext)
{
    calls.push_back("createContext");
    if (fails("createContext"))
        return nullptr;
    RenderingContext context = fakeHandle<RenderingContext>(nextHandle);
    liveContexts.push_back(context);
    return context;
}

bool ScriptedPlatform::makeCurrent(DeviceContext dc, RenderingContext context)
{
    // Letting go of the context has its own name, so a test can make it fail apart from
    // makeCurrent.
    if (!dc && !context) {
        calls.push_back("releaseContext");
        return !fails("releaseContext");
    }
    calls.push_back("makeCurrent");
    return !fails("makeCurrent");
}

bool ScriptedPlatform::deleteContext(RenderingContext context)
{
    calls.push_back("deleteContext");
    auto it = std::find(liveContexts.begin(), liveContexts.end(), context);
    // A context can be deleted once; a second attempt finds it gone and fails.
    if (fails("deleteContext") || it == liveContexts.end())
        return false;
    liveContexts.erase(it);
    return true;
}

void* ScriptedPlatform::getProcAddress(const char* name)
{
    calls.push_back(std::string("getProcAddress:") + name);
    if (missingEntryPoints.count(name))
        return nullptr;
    return this;  // any non-null address
}

bool ScriptedPlatform::peekMessage(Message& message)
{
    // The hook runs before the queue is read, so a message or a quit that it posts is delivered by
    // this same call.
    if (messages.empty() && !quitPosted && whenIdle)
        whenIdle(++idleCount);
    if (!messages.empty()) {
        message = messages.front();
        messages.pop_front();
        // Filled in on delivery, so a script can queue messages before the window exists.
        if (!message.window)
            message.window = currentWindow();
        return true;
    }
    // Quit comes after all queued messages and is delivered once, as in Win32.
    if (quitPosted) {
        quitPosted = false;
        message = Message{nullptr, WM_QUIT, static_cast<WParam>(quitCode), 0};
        return true;
    }
    return false;
}

bool ScriptedPlatform::waitMessage()
{
    // Does not block, and returns true even when the hook brought nothing.
    calls.push_back("waitMessage");
    ++waits;
    // What arrives while the program sleeps comes from the script, as it does when the queue runs dry.
    if (messages.empty() && !quitPosted && whenIdle)
        whenIdle(++idleCount);
    return true;
}

LResult ScriptedPlatform::dispatchMessage(const Message& message)
{
    // Messages for a destroyed window or an unregistered class are dropped with 0.
    auto info = windowInfo.find(message.window);
    if (info == windowInfo.end())
        return 0;
    auto procedure = classes.find(info->second.className);
    if (procedure == classes.end())
        return 0;
    return procedure->second(message.window, message.message, message.wParam, message.lParam);
}

void ScriptedPlatform::postQuitMessage(int exitCode)
{
    ++quitPosts;
    quitPosted = true;
    quitCode = exitCode;
}

LResult ScriptedPlatform::defWindowProc(WindowHandle, std::uint32_t message, WParam, LParam)
{
    calls.push_back("defWindowProc:" + std::to_string(message));
    return DEFAULT_RESULT;
}

int ScriptedPlatform::messageBox(WindowHandle owner, const MessageText& text, const MessageText& caption,
                                 std::uint32_t type)
{
    calls.push_back("messageBox");
    boxes.push_back(ShownBox{owner, text.utf8(), caption.utf8(), type});
    // Scripted answers are used up in order. After them a yes/no box gets No, whatever icon bits
    // are set, and other boxes get OK.
    if (!boxAnswers.empty()) {
        int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    return (type & MB_BUTTON_MASK) == MB_YESNO ? IDNO : IDOK;
}

bool ScriptedPlatform::getCursorPos(Point& point)
{
    point = cursor;
    return true;
}

bool ScriptedPlatform::setCursorPos(int x, int y)
{
    cursor = Point{x, y};
    cursorMoves.push_back(cursor);
    return true;
}

int ScriptedPlatform::showCursor(bool show)
{
    if (show)
        ++showCalls;
    else
        ++hideCalls;
    // Counts as Win32 does: from 0, two hides give -2, and one show then gives -1, still hidden.
    cursorCount += show ? 1 : -1;
    return cursorCount;
}

bool ScriptedPlatform::queryPerformanceFrequency(std::int64_t& frequency)
{
    frequency = hasCounter ? counterFrequency : 0;
    return hasCounter;
}

bool ScriptedPlatform::queryPerformanceCounter(std::int64_t& count)
{
    // Reading the counter does not advance it, so time between two reads passes only when the test
    // changes the value.
    count = counter;
    return hasCounter;
}

std::uint32_t ScriptedPlatform::timeGetTime()
{
    return millis;
}
