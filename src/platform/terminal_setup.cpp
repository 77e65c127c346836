#include "platform/terminal_setup.hpp"

#include "platform/cells.hpp"
#include "platform/terminal_codes.hpp"
#include "platform/terminal_restore.hpp"
#include "platform/terminal_terminfo.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

void send(int fd, const std::string& bytes) {
    if (!terminalHungUp()) writeToTerminal(fd, bytes.data(), bytes.size());
}

} // namespace

TerminalSize terminalSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        return {size.ws_row, size.ws_col};
    if (isatty(fd))
        if (const TerminalSize described{tigetnum("lines"), tigetnum("cols")};
            described.rows > 0 && described.columns > 0)
            return described;
    return {kRows, kColumns};
}

TerminalSetup::TerminalSetup(int outputFd, const termios& shellModes)
    : fd_(outputFd), shellModes_(shellModes), ownModes_(shellModes) {
    ownModes_.c_iflag &= ~tcflag_t{ICRNL};
    ownModes_.c_oflag &= ~tcflag_t{ONLCR};
    ownModes_.c_lflag &= ~tcflag_t{ICANON | ECHO};
    ownModes_.c_lflag |= NOFLSH; // Ctrl+C does not throw away keys typed ahead
    ownModes_.c_cc[VMIN] = 1;
    ownModes_.c_cc[VTIME] = 0;
    enacs_ = capability("enacs");
    smcup_ = capability("smcup");
    csr_ = capability("csr");
    sgr0_ = capability("sgr0");
    rmir_ = capability("rmir");
    if (tigetflag("am") > 0) smam_ = capability("smam");
    civis_ = capability("civis");
    smkx_ = capability("smkx");
    cup_ = capability("cup");
    cnorm_ = capability("cnorm");
    rmcup_ = capability("rmcup");
    rmkx_ = capability("rmkx");
}

void TerminalSetup::begin() const {
    tcsetattr(fd_, TCSADRAIN, &ownModes_);
    // The alternate screen with the line-drawing set made ready; scrolling over the whole screen,
    // normal attributes, no insert mode and wrapping as terminfo says, which the screen encoder
    // takes the terminal to start from; the cursor hidden; the keypad sending its own keys.
    send(fd_, enacs_ + smcup_ + expand(csr_, 0, terminalSize(fd_).rows - 1) + sgr0_ + rmir_ +
                  smam_ + civis_ + smkx_);
}

void TerminalSetup::end() const {
    // The carriage return starts the column the terminal driver counts (for tabs) again.
    send(fd_, expand(cup_, terminalSize(fd_).rows - 1, 0) + cnorm_ + rmcup_ + "\r" + rmkx_);
    tcsetattr(fd_, TCSADRAIN, &shellModes_);
}

} // namespace platform
