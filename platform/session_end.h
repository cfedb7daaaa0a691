// The session's requests to end the program: SIGTERM (a logout, `kill`),
// SIGHUP (the terminal it was started from closed, and many logouts) and
// SIGINT (Ctrl+C in that terminal). Each ends the program as its window's
// close box does, with exit code 0.
//
// No signal handler interrupts the program: the three signals are blocked in
// every thread and taken by one thread of their own, which notes the request
// and wakes the message queue (SdlPlatform then hands the window a WM_CLOSE).
// A modal message box holds the program inside it until it is answered; a
// request that comes while one is open closes the box, and the program ends
// at once (SdlPlatform::messageBox).
#pragma once

// Called once, at the very start of the program, before anything starts a
// thread (the threads made later inherit the blocked signals). It also
// ignores SIGPIPE: the X server going away then always ends the program as
// the X library ends it, with exit code 1, whether the program was writing
// to the display or reading from it.
void takeSessionEndSignals();

// Whether the session has asked the program to end.
bool sessionEndRequested();

// Around a message box that runs in a process of its own (SDL shows its
// boxes from a child process on X11): while open, a request to end kills it.
void messageBoxOpens();
void messageBoxCloses();
