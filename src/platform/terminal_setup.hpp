#pragma once

#include <string>
#include <termios.h>

namespace platform {

struct TerminalSize {
    int rows = 0;
    int columns = 0;
};

// The size of the terminal that fd writes to, as the kernel has it; where it has none, as the
// terminal's description says, or 80x25 (as for an output that is no terminal at all).
TerminalSize terminalSize(int fd);

// What the program sets up on a terminal and undoes at the end, from the terminal description in
// force (setupterm): its modes (keys read one at a time as typed, not echoed, Enter as 13, no
// output translated, signal keys still signalling) and the codes that bring it into the
// program's use (the alternate screen, the line-drawing character set, the keypad sending its
// keys, the cursor hidden) and back out of it.
class TerminalSetup {
public:
    // shellModes: the modes to give back, those the terminal had before.
    TerminalSetup(int outputFd, const termios& shellModes);

    void begin() const;
    // The cursor shown at the foot of the screen, for the shell's prompt to follow.
    void end() const;

private:
    int fd_;
    termios shellModes_;
    termios ownModes_;
    std::string enacs_, smcup_, csr_, sgr0_, rmir_, smam_, civis_, smkx_;
    std::string cup_, cnorm_, rmcup_, rmkx_;
};

} // namespace platform
