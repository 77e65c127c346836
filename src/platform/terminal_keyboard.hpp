#pragma once

#include "platform/platform.hpp"
#include "platform/terminal_input.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_screen.hpp"
#include "platform/terminal_setup.hpp"

#include <vector>

namespace platform {

// The keyboard of a terminal that TerminalSetup has set up. Keys are decoded as they arrive into
// a queue, so that asking whether a key is waiting never loses one; waiting blocks in poll(), not
// in a loop. Between keys it follows a change of the terminal's size, and a Ctrl+Z.
class TerminalKeyboard final : public Keyboard {
public:
    // The terminal description must be in force (setupterm).
    TerminalKeyboard(int inputFd, TerminalScreen& screen, const TerminalSetup& setup);
    TerminalKeyboard(const TerminalKeyboard&) = delete;
    TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

    int closeSignal() override;
    bool keyWaiting() override;
    bool awaitKey(std::chrono::milliseconds timeout) override;
    Key readKey() override;
    bool escapeTyped() override;

private:
    // Decodes everything the terminal has sent, waiting only for the rest of a key's sequence;
    // false if the input has ended.
    bool readAvailable();
    bool readBytes(std::vector<KeyInput>& read);
    void feed(KeyInput input);
    void suspend();

    int inputFd_;
    TerminalScreen& screen_;
    const TerminalSetup& setup_;
    KeyReader reader_;
    KeyDecoder decoder_;
    std::chrono::milliseconds pendingLeft_{}; // what an Esc or a letter has left to wait
    int emptyReads_ = 0;
};

} // namespace platform
