#pragma once

namespace platform {

// What the terminal tells the program by signal while it waits for keys: a change of size
// (SIGWINCH) and Ctrl+Z (SIGTSTP). The handlers only take note and wake the key wait; the
// keyboard acts on them. One at a time.
class TerminalEvents {
public:
    TerminalEvents();
    // Puts the previous handlers back.
    ~TerminalEvents();
    TerminalEvents(const TerminalEvents&) = delete;
    TerminalEvents& operator=(const TerminalEvents&) = delete;
};

// Readable once one of them has come, for the key wait's poll; -1 without TerminalEvents.
int terminalEventFd();
struct EventsCame {
    bool resize = false;
    bool stop = false;
};
// What came since the last call.
EventsCame takeEvents();
// Stops the program as Ctrl+Z would have, until it is continued.
void stopNow();

} // namespace platform
