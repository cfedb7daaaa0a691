// Runs a program as a user would: its own process, a working directory, its
// output kept in files that the test can read while it runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

class ChildProcess {
public:
    // Starts argv[0] in `workingDirectory` with the test's environment plus
    // `extraEnvironment` ("NAME=value" entries).
    ChildProcess(const std::vector<std::string>& argv, const std::string& workingDirectory,
                 const std::vector<std::string>& extraEnvironment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return child; }
    bool running();

    // Waits up to `seconds` for the end; true when it ended.
    bool waitForExit(double seconds);
    // Exit status once ended; minus the signal number when a signal ended it.
    int exitCode() const { return status; }

    std::string output() const;
    std::string errorOutput() const;
    // Waits until standard error holds `text`; false when the process ended first or time ran out.
    bool waitForErrorOutput(const std::string& text, double seconds);

    void terminate();

private:
    pid_t child = -1;
    bool ended = false;
    int status = -1000;
    std::string outFile;
    std::string errFile;
};

// Runs a shell command; returns its standard output and stores its exit status.
std::string runCommand(const std::string& command, int* exitStatus = nullptr);

// Polls `condition` until it holds or `seconds` have passed.
bool waitUntil(const std::function<bool()>& condition, double seconds, double step = 0.05);
