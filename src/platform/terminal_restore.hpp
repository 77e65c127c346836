#pragma once

#include <cstddef>
#include <termios.h>

namespace platform {

// The signal that asked the program to end: SIGINT, SIGTERM, SIGHUP (a closed window) or SIGQUIT,
// caught so that the open screen can save what the user did; 0 while none came.
int pendingCloseSignal();
// Readable once a close signal has come, for the key wait's poll; -1 without a TerminalRestore.
int closeWakeFd();
// Writes all of text to the terminal, also from a signal handler; a terminal that fails a write
// (one that is gone) is given no more of it.
void writeToTerminal(int fd, const char* text, std::size_t length);

// Asks the program to end as the signal would; SIGHUP when the terminal went away unsignalled.
void requestClose(int signal);
// Whether the terminal hung up (or a SIGHUP said so): what is drawn from then on reaches no one.
bool terminalHungUp();

// Gives the terminal back when the program ends without unwinding: on SIGABRT, on a second
// request to end (a second Ctrl+C, or a SIGTERM, SIGHUP or SIGQUIT more than two seconds after
// the first request; the first only asks the program to end), and at exit(). One at a time.
class TerminalRestore {
public:
    // Installs the handlers.
    TerminalRestore();
    // Disarms and puts the previous handlers back; the terminal must have been given back by then.
    ~TerminalRestore();
    TerminalRestore(const TerminalRestore&) = delete;
    TerminalRestore& operator=(const TerminalRestore&) = delete;

    // Once the program has set up the terminal of outputFd, with its description in force: what
    // to restore (the modes from before).
    void arm(int outputFd, const termios& shellModes);
};

} // namespace platform
