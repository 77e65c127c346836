#pragma once

#include "platform/cells.hpp"
#include "platform/platform.hpp"
#include "platform/terminal_colours.hpp"
#include "platform/terminal_glyphs.hpp"

#include <chrono>

namespace platform {

// The 80x25 screen in a curses terminal. The cells live here, so that a resize can show them
// again; curses is told only of cells that change, and sends only those on a flush.
class TerminalScreen final : public Console {
public:
    // Curses must be running, with the colour pairs of this depth set up and the locale's
    // LC_CTYPE in force.
    explicit TerminalScreen(ColourDepth depth);

    void put(int row, int col, std::string_view cp437, Attr attr) override;
    void clear(Attr attr) override;
    unsigned char charAt(int row, int col) const override;
    void flush() override;
    bool flushDue() const override;

    // After a change of the terminal's size: show the cells again, or, while the terminal is
    // smaller than 80x25, a line that asks for a larger window.
    void fitToTerminal();
    bool tooSmall() const { return tooSmall_; }

private:
    void set(int row, int col, Cell cell);
    void draw(int row, int col) const;

    ColourDepth depth_;
    GlyphTable glyphs_;
    Cells cells_{};
    // Cells changed since curses was last told of them.
    std::array<std::array<bool, kColumns>, kRows> dirty_{};
    std::array<bool, kRows> dirtyRows_{};
    bool tooSmall_ = false;
    std::chrono::steady_clock::time_point lastFlush_{};
};

} // namespace platform
