#include "platform/terminal_screen.hpp"

#include "platform/terminal_curses.hpp"
#include "platform/terminal_restore.hpp"

#include <cassert>
#include <string>

namespace platform {

namespace {

// Short enough for a window of 80 x 24, the size that a status line leaves.
std::string tooSmallMessage() {
    return "Kardello needs at least " + std::to_string(kColumns) + " x " + std::to_string(kRows) +
           "; this window is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
           ". Please enlarge it.";
}

// Long work flushes at most this often: often enough to look alive, rarely enough to cost
// nothing.
constexpr std::chrono::milliseconds kFlushInterval{30};

} // namespace

TerminalScreen::TerminalScreen(ColourDepth depth) : depth_(depth), glyphs_(glyphTable()) {
    // Nothing is sent yet: the first flush shows the first screen, not a blank one before it.
    tooSmall_ = LINES < kRows || COLS < kColumns;
    if (tooSmall_) fitToTerminal();
}

void TerminalScreen::put(int row, int col, std::string_view cp437, Attr attr) {
    assert(row >= 1 && row <= kRows);
    if (row < 1 || row > kRows) return;
    placeText(col, cp437, [&](int at, unsigned char c) { set(row - 1, at - 1, Cell{c, attr}); });
}

void TerminalScreen::clear(Attr attr) {
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col)
            set(row, col, Cell{' ', attr});
}

unsigned char TerminalScreen::charAt(int row, int col) const {
    assert(row >= 1 && row <= kRows && col >= 1 && col <= kColumns);
    if (row < 1 || row > kRows || col < 1 || col > kColumns) return ' ';
    return cells_[row - 1][col - 1].ch;
}

void TerminalScreen::flush() {
    // Saving what the user did after a hang-up must not wait on a terminal that is gone.
    if (terminalHungUp()) return;
    if (!tooSmall_) {
        for (int row = 0; row < kRows; ++row) {
            if (!dirtyRows_[row]) continue;
            for (int col = 0; col < kColumns; ++col)
                if (dirty_[row][col]) draw(row, col);
            dirty_[row].fill(false);
            dirtyRows_[row] = false;
        }
        refresh();
    }
    lastFlush_ = std::chrono::steady_clock::now();
}

bool TerminalScreen::flushDue() const {
    return std::chrono::steady_clock::now() - lastFlush_ >= kFlushInterval;
}

void TerminalScreen::fitToTerminal() {
    tooSmall_ = LINES < kRows || COLS < kColumns;
    erase();
    if (tooSmall_) {
        const std::string message = tooSmallMessage();
        mvaddnstr(0, 0, message.c_str(), std::min(COLS, static_cast<int>(message.size())));
    } else {
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col)
                draw(row, col);
            dirty_[row].fill(false);
            dirtyRows_[row] = false;
        }
    }
    // What the terminal shows after a resize is not what curses last sent: send it all, once.
    clearok(curscr, TRUE);
    refresh();
    lastFlush_ = std::chrono::steady_clock::now();
}

// Curses hears of a cell only at the next flush: a name written over a thousand times between
// two flushes, as the progress screen does, costs curses one cell.
void TerminalScreen::set(int row, int col, Cell cell) {
    Cell& old = cells_[row][col];
    if (old == cell) return;
    old = cell;
    dirty_[row][col] = true;
    dirtyRows_[row] = true;
}

void TerminalScreen::draw(int row, int col) const {
    const Cell& cell = cells_[row][col];
    const CellStyle style = cellStyle(cell.attr, depth_);
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.blink) attrs |= A_BLINK;
    if (style.reverse) attrs |= A_REVERSE;
    const Glyph& shown = glyphs_[cell.ch];
    wchar_t text[2] = {shown.ch, L'\0'};
    if (shown.lineDrawing) {
        // What ACS_HLINE and its kin hold: the terminal's own character in its line-drawing set,
        // or an ASCII stand-in such as '-' where it has none.
        const chtype acs = NCURSES_ACS(shown.ch);
        text[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
        attrs |= acs & A_ATTRIBUTES;
    }
    cchar_t glyph;
    setcchar(&glyph, text, attrs, style.pair, nullptr);
    // The bottom right cell of an 80x25 terminal reports an error (the cursor cannot move on),
    // but is drawn.
    mvadd_wch(row, col, &glyph);
}

} // namespace platform
