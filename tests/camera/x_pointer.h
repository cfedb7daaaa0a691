// The X pointer as the server has it, asked on the root window so that
// windows other tests open and close meanwhile cannot disturb the reading.
// Xlib stays in x_pointer.cpp: its macros (None, Bool, ...) clash with other headers.
#pragma once

#include <memory>

struct XServerConnection;

class XServerPointer {
public:
    XServerPointer();  // connects to $DISPLAY
    ~XServerPointer();
    XServerPointer(const XServerPointer&) = delete;
    XServerPointer& operator=(const XServerPointer&) = delete;

    bool open() const;
    // Root-window coordinates; (-1, -1) when the server cannot say.
    void position(int& x, int& y) const;
    void moveTo(int x, int y) const;

private:
    std::unique_ptr<XServerConnection> connection;
};
