#include "platform/terminal_screen.hpp"

#include "platform/terminal_codes.hpp"
#include "platform/terminal_glyphs.hpp"
#include "platform/terminal_restore.hpp"
#include "platform/terminal_setup.hpp"

#include <cassert>
#include <climits>
#include <cwchar>
#include <string>

namespace platform {

namespace {

// One line of a window of 80 x 24, the size that a status line leaves, with room for sizes of
// three digits.
std::string tooSmallMessage(TerminalSize size) {
    return "Kardello needs " + std::to_string(kColumns) + " x " + std::to_string(kRows) +
           "; this is " + std::to_string(size.columns) + " x " + std::to_string(size.rows) +
           ". Enlarge it, or press Q to leave.";
}

bool tooSmallFor(TerminalSize size) {
    return size.rows < kRows || size.columns < kColumns;
}

// Long work flushes at most this often: often enough to look alive, rarely enough to cost
// nothing.
constexpr std::chrono::milliseconds kFlushInterval{30};

// The bytes of each glyph in the locale's character set; a glyph of the line-drawing set as
// lineDrawingCode has it.
GlyphCodes glyphCodes() {
    GlyphCodes codes;
    const GlyphTable glyphs = glyphTable();
    const std::string acsc = capability("acsc");
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
        const Glyph& glyph = glyphs[c];
        if (glyph.lineDrawing) {
            codes[c] = lineDrawingCode(static_cast<char>(glyph.ch), acsc);
            continue;
        }
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const std::size_t length = std::wcrtomb(bytes, glyph.ch, &state);
        if (length != static_cast<std::size_t>(-1)) codes[c].bytes.assign(bytes, length);
    }
    return codes;
}

} // namespace

TerminalScreen::TerminalScreen(int outputFd, ColourDepth depth, const TerminalCodes& codes)
    : outputFd_(outputFd), encoder_(codes, depth, glyphCodes()) {
    // Nothing is sent yet: the first flush shows the first screen, not a blank one before it.
    tooSmall_ = tooSmallFor(terminalSize(outputFd_));
    if (tooSmall_) fitToTerminal();
}

TerminalScreen::~TerminalScreen() {
    handBack();
}

void TerminalScreen::handBack() {
    send(encoder_.finish());
}

void TerminalScreen::put(int row, int col, std::string_view cp437, Attr attr) {
    assert(row >= 1 && row <= kRows);
    if (row < 1 || row > kRows) return;
    placeText(col, cp437, [&](int at, unsigned char c) { cells_[row - 1][at - 1] = {c, attr}; });
}

void TerminalScreen::clear(Attr attr) {
    for (auto& row : cells_)
        row.fill(Cell{' ', attr});
}

Attr TerminalScreen::attrAt(int row, int col) const {
    assert(row >= 1 && row <= kRows && col >= 1 && col <= kColumns);
    if (row < 1 || row > kRows || col < 1 || col > kColumns) return {};
    return cells_[row - 1][col - 1].attr;
}

unsigned char TerminalScreen::charAt(int row, int col) const {
    assert(row >= 1 && row <= kRows && col >= 1 && col <= kColumns);
    if (row < 1 || row > kRows || col < 1 || col > kColumns) return ' ';
    return cells_[row - 1][col - 1].ch;
}

// The encoder compares every cell with what it sent: a name written over a thousand times
// between two flushes, as the progress screen does, costs one cell.
void TerminalScreen::flush() {
    // Saving what the user did after a hang-up must not wait on a terminal that is gone.
    if (terminalHungUp()) return;
    if (!tooSmall_) send(encoder_.update(cells_));
    lastFlush_ = std::chrono::steady_clock::now();
}

bool TerminalScreen::flushDue() const {
    return std::chrono::steady_clock::now() - lastFlush_ >= kFlushInterval;
}

void TerminalScreen::fitToTerminal() {
    const TerminalSize size = terminalSize(outputFd_);
    tooSmall_ = tooSmallFor(size);
    // What the terminal shows after a resize is not what was last sent: send it all, once.
    encoder_.forget();
    if (tooSmall_)
        send(encoder_.message(tooSmallMessage(size), size.rows, size.columns));
    else
        send(encoder_.update(cells_));
    lastFlush_ = std::chrono::steady_clock::now();
}

void TerminalScreen::send(const std::string& bytes) {
    if (!terminalHungUp()) writeToTerminal(outputFd_, bytes.data(), bytes.size());
}

} // namespace platform
