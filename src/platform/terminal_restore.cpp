#include "platform/terminal_restore.hpp"

#include "platform/terminal_codes.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
// SIGQUIT (Ctrl+\) too: whoever sends it wants the program to end, not to lose what it holds.
constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A window that closes reaches us as a hang-up on the input, the kernel's SIGHUP a moment later,
// and often a SIGTERM from the terminal emulator or tmux after it: all within this, one request.
constexpr std::int64_t kOneRequestNanoseconds = 2'000'000'000;

// A signal handler may use only async-signal-safe calls (write, tcsetattr, raise) and reach only
// static storage: so the bytes that give the terminal back are prepared in advance.
struct Saved {
    std::atomic<bool> installed{false};
    std::atomic<bool> armed{false};
    int fd = -1;
    termios modes{};
    char reset[512]{};
    std::size_t resetLength = 0;
    struct sigaction previous[std::size(kSignals)]{};
    std::atomic<int> closeSignal{0};
    std::atomic<std::int64_t> closeRequestedAt{0}; // monotonic nanoseconds, 0 until it is set
    std::atomic<bool> hungUp{false};
    int wake[2] = {-1, -1}; // a pipe that a close signal writes to
};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::int64_t>::is_always_lock_free);
Saved saved;

void appendCapability(const char* name) {
    for (const char c : capability(name))
        if (saved.resetLength < sizeof saved.reset) saved.reset[saved.resetLength++] = c;
}

void giveBack() {
    writeToTerminal(saved.fd, saved.reset, saved.resetLength);
    tcsetattr(saved.fd, TCSADRAIN, &saved.modes);
}

void onFatalSignal(int signal) {
    if (saved.armed.exchange(false)) {
        giveBack();
        char message[] = "kardello: ended by signal 00\n";
        std::size_t end = 26;
        if (signal >= 10) message[end++] = static_cast<char>('0' + signal / 10 % 10);
        message[end++] = static_cast<char>('0' + signal % 10);
        message[end++] = '\n';
        writeToTerminal(STDERR_FILENO, message, end);
    }
    // End by the signal itself, so that whoever started us sees why.
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

std::int64_t monotonicNanoseconds() {
    timespec now{}; // clock_gettime may be called in a signal handler
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Whether a close signal is the user's second request, which ends the program at once: so that
// a program that does not come back to a key wait can still be ended. A second Ctrl+C always is;
// a hang-up or a termination is only when it comes well after the first request, and not as the
// tail of a closing window.
bool isSecondRequest(int signal) {
    if (saved.closeSignal.load() == 0) return false;
    if (signal == SIGINT) return true;
    const std::int64_t first = saved.closeRequestedAt.load();
    return first != 0 && monotonicNanoseconds() - first > kOneRequestNanoseconds;
}

void onCloseSignal(int signal) {
    if (isSecondRequest(signal)) onFatalSignal(signal);
    requestClose(signal);
}

// exit() from anywhere runs no destructor of ours: give the terminal back here instead.
void onExit() {
    if (saved.armed.exchange(false)) giveBack();
}

bool isCloseSignal(int signal) {
    return std::find(std::begin(kCloseSignals), std::end(kCloseSignals), signal) !=
           std::end(kCloseSignals);
}

} // namespace

void writeToTerminal(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

int pendingCloseSignal() {
    return saved.closeSignal.load();
}

int closeWakeFd() {
    return saved.wake[0];
}

bool terminalHungUp() {
    return saved.hungUp.load();
}

void requestClose(int signal) {
    if (signal == SIGHUP) saved.hungUp = true;
    int none = 0;
    if (saved.closeSignal.compare_exchange_strong(none, signal))
        saved.closeRequestedAt = monotonicNanoseconds();
    if (saved.wake[1] >= 0) {
        const int reason = errno;
        [[maybe_unused]] const ssize_t written = write(saved.wake[1], "!", 1);
        errno = reason;
    }
}

TerminalRestore::TerminalRestore() {
    [[maybe_unused]] const bool wasInstalled = saved.installed.exchange(true);
    assert(!wasInstalled && "only one TerminalRestore at a time");
    saved.closeSignal = 0;
    saved.closeRequestedAt = 0;
    saved.hungUp = false;
    if (pipe2(saved.wake, O_CLOEXEC | O_NONBLOCK) != 0) saved.wake[0] = saved.wake[1] = -1;
    struct sigaction action {};
    sigfillset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        action.sa_handler = isCloseSignal(kSignals[i]) ? onCloseSignal : onFatalSignal;
        sigaction(kSignals[i], &action, &saved.previous[i]);
    }
    static const bool atExitRegistered = std::atexit(onExit) == 0;
    (void)atExitRegistered;
}

TerminalRestore::~TerminalRestore() {
    saved.armed = false;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &saved.previous[i], nullptr);
    for (int& fd : saved.wake) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    saved.installed = false;
}

void TerminalRestore::arm(int outputFd, const termios& shellModes) {
    saved.fd = outputFd;
    saved.modes = shellModes;
    saved.resetLength = 0;
    // Attributes, colours, cursor, keypad mode, then back from the alternate screen.
    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"})
        appendCapability(name);
    saved.armed = true;
}

} // namespace platform
