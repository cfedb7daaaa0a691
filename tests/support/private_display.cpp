/*
 * Starts Xvfb in a child process, reads from a pipe which display number it chose, and ends it on
 * request; a second class swaps DISPLAY for its own lifetime.
 */
#include "tests/support/private_display.h"

#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

PrivateDisplay::PrivateDisplay()
{
    int channel[2];
    if (pipe(channel) != 0)
        return;
    server = fork();
    if (server == 0) {
        dup2(channel[1], 3);
        int none = open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        dup2(none, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this copy closed, a child that dies gives end of file below instead of a wait for the
    // timeout.
    close(channel[1]);
    std::string number;
    pollfd ready{channel[0], POLLIN, 0};
    char c = 0;
    // "99" and a newline give the name ":99"; the 20 seconds apply to each byte.
    while (poll(&ready, 1, 20000) == 1 && read(channel[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(channel[0]);
    if (!number.empty())
        name = ":" + number;
}

PrivateDisplay::~PrivateDisplay()
{
    stop();
}

void PrivateDisplay::stop()
{
    if (server > 0) {
        kill(server, SIGTERM);
        // Reaps the child, so the server is gone on return.
        waitpid(server, nullptr, 0);
        server = -1;
    }
}

DisplayForTest::DisplayForTest(const std::string& display)
{
    if (const char* value = std::getenv("DISPLAY")) {
        had = true;
        previous = value;
    }
    setenv("DISPLAY", display.c_str(), 1);
}

DisplayForTest::~DisplayForTest()
{
    if (had)
        setenv("DISPLAY", previous.c_str(), 1);
    else
        unsetenv("DISPLAY");
}
