#include "platform/session_end.h"

#include <SDL.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace {

std::atomic<bool> endRequested{false};
std::atomic<bool> boxOpen{false};

sigset_t sessionSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGINT);
    return signals;
}

// The parent process of `pid`, from the fourth field of /proc/PID/stat (after
// the name in parentheses, which may hold anything); -1 when it cannot tell.
pid_t parentOf(const std::string& pid)
{
    std::FILE* file = std::fopen(("/proc/" + pid + "/stat").c_str(), "r");
    if (!file)
        return -1;
    char buffer[512];
    const std::size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[length] = '\0';
    const std::string stat = buffer;
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 4 >= stat.size())
        return -1;
    // ") S 1234 ..."
    return static_cast<pid_t>(std::atol(stat.c_str() + nameEnd + 4));
}

// The open box is the program's only child process.
void killChildren()
{
    const pid_t self = getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        if (parentOf(name) == self)
            kill(static_cast<pid_t>(std::atol(name.c_str())), SIGKILL);
    }
}

void takeSignals(sigset_t signals)
{
    for (;;) {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0)
            continue;
        endRequested = true;
        // Wakes a wait for the next message; the queue then finds the request.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
        // The box may be starting its process just now, so this goes on
        // until the program has left the box.
        while (boxOpen) {
            killChildren();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

}  // namespace

void takeSessionEndSignals()
{
    // The program handles these signals itself, so SDL installs no handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A write to a display connection that the X server has closed fails
    // instead of killing the program, and the X library ends it with its
    // line and exit code 1, as it does when a read finds the end.
    signal(SIGPIPE, SIG_IGN);
    const sigset_t signals = sessionSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(takeSignals, signals).detach();
}

bool sessionEndRequested()
{
    return endRequested;
}

void messageBoxOpens()
{
    boxOpen = true;
}

void messageBoxCloses()
{
    boxOpen = false;
}
