#pragma once

#include <termios.h>

namespace platform {

// Gives the terminal back when the program ends without unwinding: on SIGINT, SIGTERM, SIGHUP,
// SIGQUIT and SIGABRT, and at exit(). One at a time.
class TerminalRestore {
public:
    // Installs the handlers before curses starts, so that curses leaves those signals to us.
    TerminalRestore();
    // Disarms and puts the previous handlers back; curses must have ended by then.
    ~TerminalRestore();
    TerminalRestore(const TerminalRestore&) = delete;
    TerminalRestore& operator=(const TerminalRestore&) = delete;

    // Once curses runs on the terminal of outputFd: what to restore (the modes from before curses).
    void arm(int outputFd, const termios& shellModes);
};

} // namespace platform
