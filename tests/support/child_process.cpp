/*
 * Starts a program with fork and execve, sends its output to two files and follows it by polling.
 * The first successful waitpid reaps the child and fixes its status, and the other methods learn
 * of the end through running(). Signals go to the child's whole process group. The output files
 * last as long as the object, so they can be read during the run and after it.
 */
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

int decodeStatus(int raw)
{
    // An exit gives 0 to 255, a signal its negative number: SIGKILL (9) becomes -9.
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return -WTERMSIG(raw);
    return -1000;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& workingDirectory,
                           const std::vector<std::string>& extraEnvironment)
{
    // The process id keeps test processes in one folder apart, the serial number the children of
    // one process.
    static int serial = 0;
    std::string base = workingDirectory + "/.child-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    outFile = base + ".out";
    errFile = base + ".err";

    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    for (const std::string& extra : extraEnvironment)
        environment.push_back(extra);

    // When fork fails, child is -1: running() is then false and no signal is sent.
    child = fork();
    if (child == 0) {
        // A group of its own, so that whatever it forks (message boxes) ends with it.
        setpgid(0, 0);
        if (chdir(workingDirectory.c_str()) != 0)
            _exit(126);
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> env;
        for (const std::string& e : environment)
            env.push_back(const_cast<char*>(e.c_str()));
        env.push_back(nullptr);
        // No search along PATH: args[0] must be a path, and a relative one starts at the new
        // working directory. execve returns only on failure, and _exit then leaves without running
        // the exit handlers copied from the test.
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    if (child > 0) {
        // Sent even after the child has ended, as processes it forked may live on in its group.
        kill(-child, SIGKILL);
        // A child that running() has already reaped must not be waited for again.
        if (!ended) {
            int raw = 0;
            waitpid(child, &raw, 0);
        }
    }
    std::remove(outFile.c_str());
    std::remove(errFile.c_str());
}

bool ChildProcess::running()
{
    if (child <= 0 || ended)
        return false;
    int raw = 0;
    // WNOHANG gives 0 while the child runs. Its pid comes back only once, hence the `ended` flag.
    if (waitpid(child, &raw, WNOHANG) == child) {
        ended = true;
        status = decodeStatus(raw);
        return false;
    }
    return true;
}

bool ChildProcess::waitForExit(double seconds)
{
    return waitUntil([this] { return !running(); }, seconds, 0.02);
}

std::string ChildProcess::output() const
{
    return fileBytes(outFile);
}

std::string ChildProcess::errorOutput() const
{
    return fileBytes(errFile);
}

bool ChildProcess::waitForErrorOutput(const std::string& text, double seconds)
{
    bool found = false;
    waitUntil(
        [&] {
            found = errorOutput().find(text) != std::string::npos;
            return found || !running();
        },
        seconds);
    // One more look, for text written between the last read of the file and the end of the
    // process.
    return found || errorOutput().find(text) != std::string::npos;
}

void ChildProcess::terminate()
{
    if (running()) {
        kill(-child, SIGTERM);
        // Five seconds to end by itself after SIGTERM, then SIGKILL for the group.
        if (!waitForExit(5.0)) {
            kill(-child, SIGKILL);
            waitForExit(5.0);
        }
    }
}

std::string runCommand(const std::string& command, int* exitStatus)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (exitStatus)
            *exitStatus = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n;
    // Reads to the end before pclose, so a command with much output does not block on a full pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int raw = pclose(pipe);
    if (exitStatus)
        *exitStatus = decodeStatus(raw);
    return output;
}

bool waitUntil(const std::function<bool()>& condition, double seconds, double step)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Tested before the deadline, so the condition is tried at least once even with `seconds`
        // 0, and once more after the last sleep.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::duration<double>(step));
    }
}
