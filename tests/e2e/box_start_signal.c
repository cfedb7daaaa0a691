/*
 * Preloaded into the program by the tests of a session's request to end that
 * comes just as a message box starts. SDL shows each box from a process of
 * its own, which fork() makes; this fork(), the first time SDL calls it for
 * a box (not the D-Bus library, which SDL has start a session bus when there
 * is none), sends the program the signal numbered by PENUMBRIX_SIGNAL_AT_BOX, waits
 * until the program has taken it, and then leaves its signal thread a good
 * while to deal with the request before the box's process is made, as a
 * loaded machine may. A program that looked for the box's process only once,
 * when the request came, finds none then and is left waiting in the box; the
 * pause can only give such a program that chance, never keep a sound one from
 * ending. Every later fork goes on at once.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static void pause_for(long nanoseconds)
{
    struct timespec time = {nanoseconds / 1000000000L, nanoseconds % 1000000000L};
    while (nanosleep(&time, &time) != 0) {
    }
}

pid_t fork(void)
{
    static pid_t (*real_fork)(void);
    static int sent;
    if (!real_fork)
        real_fork = (pid_t (*)(void))dlsym(RTLD_NEXT, "fork");
    const char* number = getenv("PENUMBRIX_SIGNAL_AT_BOX");
    Dl_info caller;
    if (number && !sent && dladdr(__builtin_return_address(0), &caller) && caller.dli_fname &&
        strstr(caller.dli_fname, "libSDL2")) {
        sent = 1;
        const int signal = atoi(number);
        kill(getpid(), signal);
        /* The program blocks the signal in every thread and takes it in one
           of its own: it is pending until that thread has it. */
        sigset_t pending;
        do {
            pause_for(1000000L);
            sigpending(&pending);
        } while (sigismember(&pending, signal));
        pause_for(300000000L);
    }
    return real_fork();
}
