// An Xvfb of the test's own, on the display number it picked, so that what
// happens on its screen (message boxes, a window manager, the server going
// away) touches no other test.
#pragma once

#include <string>

#include <sys/types.h>

class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Ends the server, as a crash or the end of a session would.
    void stop();

    std::string name;  // ":N"; empty when the server did not start

private:
    pid_t server = -1;
};

// Points the test process (and so the commands it runs and the programs it
// starts) at another display for as long as it lives.
class DisplayForTest {
public:
    explicit DisplayForTest(const std::string& display);
    ~DisplayForTest();
    DisplayForTest(const DisplayForTest&) = delete;
    DisplayForTest& operator=(const DisplayForTest&) = delete;

private:
    bool had = false;
    std::string previous;
};
