#pragma once

#include "platform/cells.hpp"
#include "platform/platform.hpp"
#include "platform/screen_encoder.hpp"

#include <chrono>

namespace platform {

// The 80x25 screen in a terminal that TerminalSetup has set up. The cells live here, so that a
// resize can show them again; a flush sends the terminal only what changed, written by our own
// encoder.
class TerminalScreen final : public Console {
public:
    // The terminal description of the terminal that outputFd writes to must be in force
    // (setupterm), and the locale's LC_CTYPE.
    TerminalScreen(int outputFd, ColourDepth depth, const TerminalCodes& codes);
    // Leaves the terminal's attributes normal, as handBack does.
    ~TerminalScreen() override;
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    void put(int row, int col, std::string_view cp437, Attr attr) override;
    void clear(Attr attr) override;
    unsigned char charAt(int row, int col) const override;
    Attr attrAt(int row, int col) const override;
    void flush() override;
    bool flushDue() const override;

    // Normal attributes again, for the terminal to be handed back; the next flush or
    // fitToTerminal draws again.
    void handBack();
    // After a change of the terminal's size: show the cells again, or, while the terminal is
    // smaller than 80x25, a line that asks for a larger window.
    void fitToTerminal();
    bool tooSmall() const { return tooSmall_; }

private:
    void send(const std::string& bytes);

    int outputFd_;
    ScreenEncoder encoder_;
    Cells cells_{};
    bool tooSmall_ = false;
    std::chrono::steady_clock::time_point lastFlush_{};
};

} // namespace platform
