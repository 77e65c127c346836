#pragma once

#include "platform/platform.hpp"
#include "platform/terminal_curses.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_screen.hpp"

#include <optional>

namespace platform {

// The keyboard of a curses terminal. Keys are decoded as they arrive into a queue, so that
// asking whether a key is waiting never loses one; waiting blocks in poll(), not in a loop.
class TerminalKeyboard final : public Keyboard {
public:
    // Curses must be running; inputFd is the descriptor curses reads.
    TerminalKeyboard(int inputFd, TerminalScreen& screen);
    ~TerminalKeyboard() override;
    TerminalKeyboard(const TerminalKeyboard&) = delete;
    TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

    int closeSignal() override;
    bool keyWaiting() override;
    bool awaitKey(std::chrono::milliseconds timeout) override;
    Key readKey() override;
    bool escapeTyped() override;

private:
    // Decodes everything curses can give without waiting; false if the input has ended.
    bool readAvailable();
    void feed(int kind, wint_t value);

    int inputFd_;
    TerminalScreen& screen_;
    // Keys are read from a pad: curses would refresh stdscr before reading from it.
    WINDOW* input_;
    KeyDecoder decoder_;
    // Set when the locale is not UTF-8: curses then gives bytes, and these read them.
    std::optional<LocaleBytes> localeBytes_;
    std::chrono::milliseconds pendingLeft_{}; // what an Esc or a letter has left to wait
    int emptyReads_ = 0;
};

} // namespace platform
