#pragma once

#include "platform/cells.hpp"
#include "platform/terminal_codes.hpp"
#include "platform/terminal_colours.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the terminal is sent for one code page byte: the character in the locale's encoding or,
// with lineDrawing, its byte in the terminal's line-drawing set. Always one column wide.
struct GlyphCode {
    std::string bytes = "?";
    bool lineDrawing = false;
};
using GlyphCodes = std::array<GlyphCode, 256>;

// The bytes that bring the terminal from what it shows to the 80x25 cells wanted: only the
// cells that differ; one sequence per change of colours where the terminal's codes allow it;
// the cursor moved over unchanged cells when that is shorter than writing them again; the
// program's black erased instead of written where erasing keeps the background. It remembers
// what it sent, so it must see every byte the terminal gets; it does no I/O itself.
class ScreenEncoder {
public:
    ScreenEncoder(TerminalCodes codes, ColourDepth depth, GlyphCodes glyphs);

    // Afterwards the terminal shows `wanted`.
    std::string update(const Cells& wanted);
    // After a resize: the terminal's contents, cursor and attributes are unknown, so the next
    // update draws every cell.
    void forget();
    // A screen of `rows` x `columns` cleared in light grey on black, with `text` at the top
    // left (the message that asks for a larger window). Forgets the screen.
    std::string message(std::string_view text, int rows, int columns);
    // Normal attributes again, for handing the terminal back.
    std::string finish();

private:
    struct Look {
        unsigned char ch = 0;
        CellStyle style;
        friend bool operator==(const Look&, const Look&) = default;
    };
    struct Pen {
        CellStyle style;
        bool lineDrawing = false;
    };
    using Row = std::array<Look, kColumns>;
    // What encoding a row changes, to try it two ways.
    struct RowState {
        Row shown;
        std::array<bool, kColumns> erased;
        int cursorRow, cursorCol, wrapRow;
        std::optional<Pen> pen;
        std::string out;
    };

    Look clearingLook(const Cells& wanted) const;
    void startOver(const Cells& wanted);
    void updateRow(int row, const Row& wanted);
    void encodeRow(int row, const Row& wanted, int col, bool eraseFirst);
    void writeAfterLastWritten(int row);
    int eraseOrWriteBlanks(int row, int col, const Row& wanted);
    int writeRun(int row, int col, const Row& wanted);
    void reach(int row, int col, const Look& next, bool printing = true);
    std::string move(int fromRow, int fromCol, int row, int col) const;
    std::string moveAlong(int from, int to) const;
    void setPen(const Pen& pen);
    std::string penChange(const std::optional<Pen>& from, const Pen& to) const;
    void put(int row, int col, const Look& look);
    void sendBytes(const std::string& bytes);
    Look lookOf(const Cell& cell) const;
    Pen penOf(const Look& look) const;
    Pen penFor(const Look& look, const std::optional<Pen>& current) const;
    Pen penFor(const Look& look) const;
    bool changed(int row, int col, const Row& wanted) const;
    bool blank(const Look& look) const;
    bool alike(const Look& a, const Look& b) const;
    bool lastCellUnsafe(int row, int col) const;

    TerminalCodes codes_;
    ColourDepth depth_;
    GlyphCodes glyphs_;
    // Expanded codes by their number.
    std::vector<std::string> hpa_, vpa_, cuf_, cub_, ech_, repeat_, setaf_, setab_;
    std::array<std::string, 16> attributes_; // sgr by bold, blink, reverse, line drawing

    std::array<Row, kRows> shown_{};
    // What erasing shows, once the screen was cleared with it; only that blank is erased.
    std::optional<Look> erasedLook_;
    // Cells that show it because they were erased, not written.
    std::array<std::array<bool, kColumns>, kRows> erased_{};
    bool known_ = false;
    int row_ = -1, col_ = -1; // the cursor; -1 where unknown
    int wrapRow_ = -1;        // the row the next character goes to, after a last column
    std::optional<Pen> pen_;
    bool sentAny_ = false;
    std::string out_;
};

} // namespace platform
