#include "platform/terminal_events.hpp"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Reached from the handlers: static storage, and only async-signal-safe calls.
struct Events {
    std::atomic<bool> installed{false};
    std::atomic<bool> resized{false};
    std::atomic<bool> stop{false};
    bool stopCaught = false;
    int wake[2] = {-1, -1};
    struct sigaction previousResize {};
    struct sigaction previousStop {};
};
Events events;

void wake() {
    if (events.wake[1] < 0) return;
    const int reason = errno;
    [[maybe_unused]] const ssize_t written = write(events.wake[1], "!", 1);
    errno = reason;
}

void onResize(int) {
    events.resized = true;
    wake();
}

void onStop(int) {
    events.stop = true;
    wake();
}

} // namespace

TerminalEvents::TerminalEvents() {
    [[maybe_unused]] const bool wasInstalled = events.installed.exchange(true);
    assert(!wasInstalled && "only one TerminalEvents at a time");
    events.resized = false;
    events.stop = false;
    if (pipe2(events.wake, O_CLOEXEC | O_NONBLOCK) != 0) events.wake[0] = events.wake[1] = -1;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = onResize;
    sigaction(SIGWINCH, &action, &events.previousResize);
    // A shell without job control starts us with Ctrl+Z ignored: it stays so.
    sigaction(SIGTSTP, nullptr, &events.previousStop);
    events.stopCaught = events.previousStop.sa_handler == SIG_DFL;
    action.sa_handler = onStop;
    if (events.stopCaught) sigaction(SIGTSTP, &action, nullptr);
}

TerminalEvents::~TerminalEvents() {
    sigaction(SIGWINCH, &events.previousResize, nullptr);
    if (events.stopCaught) sigaction(SIGTSTP, &events.previousStop, nullptr);
    for (int& fd : events.wake) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    events.installed = false;
}

int terminalEventFd() {
    return events.wake[0];
}

// The flags are read after the pipe is emptied: a signal in between leaves a byte for the next
// wait, which then finds its flag set.
EventsCame takeEvents() {
    char bytes[64];
    if (events.wake[0] >= 0)
        while (read(events.wake[0], bytes, sizeof bytes) > 0) {
        }
    return {events.resized.exchange(false), events.stop.exchange(false)};
}

void stopNow() {
    struct sigaction stopping {};
    sigemptyset(&stopping.sa_mask);
    stopping.sa_handler = SIG_DFL;
    struct sigaction caught {};
    sigaction(SIGTSTP, &stopping, &caught);
    raise(SIGTSTP); // returns once continued
    sigaction(SIGTSTP, &caught, nullptr);
}

} // namespace platform
