// What a desktop does around the program, done through the X server as a
// window manager and another program would: another program's window that
// takes the keyboard focus, and the close box of a window's frame.
// Xlib stays in desktop.cpp: its macros (None, Bool, ...) clash with other headers.
#pragma once

#include <memory>
#include <string>

struct DesktopConnection;

class Desktop {
public:
    Desktop();  // connects to $DISPLAY
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool open() const;
    // Gives the keyboard focus to a small window of another program (this
    // connection), made at (x, y) on first use.
    void focusOtherWindow(int x, int y);
    // What the close box of the window's frame sends: the WM_DELETE_WINDOW
    // protocol message. `windowId` as xdotool prints it.
    void clickCloseBox(const std::string& windowId);

private:
    std::unique_ptr<DesktopConnection> connection;
};
