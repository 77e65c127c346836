#include "platform/screen_encoder.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {

namespace {

// A cell the terminal may show anything in: it equals no cell that can be wanted.
constexpr short kUnknownColour = -2;

constexpr std::size_t kNever = static_cast<std::size_t>(-1);

std::size_t sizeOr(const std::string& code) {
    return code.empty() ? kNever : code.size();
}

// Adjacent "select graphic rendition" sequences as one (ESC [ 30 m ESC [ 40 m is ESC [ 30;40 m).
// The shifts in and out of the line-drawing set (SO, SI) between them select the character set,
// not the rendition: they go after the joined sequence.
std::string joinRenditions(const std::string& codes) {
    std::string out, params, shifts, single;
    int joined = 0;
    const auto flush = [&] {
        if (joined == 1) out += single;
        if (joined > 1) out += "\x1b[" + params + "m";
        out += shifts;
        params.clear();
        shifts.clear();
        joined = 0;
    };
    for (std::size_t i = 0; i < codes.size();) {
        if (codes.compare(i, 2, "\x1b[") == 0) {
            std::size_t end = i + 2;
            while (end < codes.size() &&
                   (std::isdigit(static_cast<unsigned char>(codes[end])) || codes[end] == ';'))
                ++end;
            if (end < codes.size() && codes[end] == 'm') {
                const std::string p = codes.substr(i + 2, end - i - 2);
                params += (joined > 0 ? ";" : "") + (p.empty() ? "0" : p);
                single = codes.substr(i, end + 1 - i);
                ++joined;
                i = end + 1;
                continue;
            }
        }
        if (joined > 0 && (codes[i] == '\x0e' || codes[i] == '\x0f')) {
            shifts += codes[i++];
            continue;
        }
        flush();
        out += codes[i++];
    }
    flush();
    return out;
}

} // namespace

ScreenEncoder::ScreenEncoder(TerminalCodes codes, ColourDepth depth, GlyphCodes glyphs)
    : codes_(std::move(codes)), depth_(depth), glyphs_(std::move(glyphs)) {
    for (int n = 0; n <= kColumns; ++n) {
        hpa_.push_back(expand(codes_.hpa, n));
        cuf_.push_back(n == 1 && !codes_.cuf1.empty() ? codes_.cuf1 : expand(codes_.cuf, n));
        // A few backspaces are shorter than any code with a number.
        std::string back = expand(codes_.cub, n);
        if (!codes_.cub1.empty() && (back.empty() || n * codes_.cub1.size() < back.size())) {
            back.clear();
            for (int i = 0; i < n; ++i)
                back += codes_.cub1;
        }
        cub_.push_back(back);
        ech_.push_back(expand(codes_.ech, n));
        // rep writes the character itself, then repeats it: keep what follows the character.
        const std::string rep = n >= 2 ? expand(codes_.rep, 'X', n) : std::string{};
        repeat_.push_back(rep.starts_with('X') ? rep.substr(1) : std::string{});
    }
    for (int row = 0; row < kRows; ++row)
        vpa_.push_back(expand(codes_.vpa, row));
    for (int colour = 0; colour < 16; ++colour) {
        setaf_.push_back(expand(codes_.setaf, colour));
        setab_.push_back(expand(codes_.setab, colour));
    }
    for (std::size_t i = 0; i < attributes_.size(); ++i)
        attributes_[i] = expandAttributes(codes_.sgr, i & 4, i & 2, i & 1, i & 8);
}

std::string ScreenEncoder::update(const Cells& wanted) {
    out_.clear();
    // A screen of nothing but one blank is cleared in it.
    if (known_ && erasedLook_ && !(clearingLook(wanted) == *erasedLook_)) known_ = false;
    if (!known_) startOver(wanted);
    for (int row = 0; row < kRows; ++row) {
        Row looks;
        for (int col = 0; col < kColumns; ++col)
            looks[col] = lookOf(wanted[row][col]);
        updateRow(row, looks);
    }
    return std::exchange(out_, {});
}

void ScreenEncoder::forget() {
    known_ = false;
    row_ = col_ = wrapRow_ = -1;
    pen_.reset();
}

std::string ScreenEncoder::message(std::string_view text, int rows, int columns) {
    out_.clear();
    setPen(penOf(Look{' ', cellStyle(Attr{7, 0}, depth_)}));
    if (!codes_.clear.empty()) sendBytes(codes_.clear);
    if (!codes_.eraseInBackground) {
        // The clear left the terminal's own background: black takes blanks.
        for (int row = 0; row < rows; ++row) {
            const int unsafe = row == rows - 1 && codes_.autoMargin && !codes_.marginGlitch;
            sendBytes(expand(codes_.cup, row, 0) +
                      std::string(static_cast<std::size_t>(std::max(columns - unsafe, 0)), ' '));
        }
    }
    sendBytes(expand(codes_.cup, 0, 0));
    sendBytes(std::string(text.substr(0, static_cast<std::size_t>(std::max(columns, 0)))));
    forget();
    return std::exchange(out_, {});
}

std::string ScreenEncoder::finish() {
    out_.clear();
    if (sentAny_) {
        sendBytes(codes_.sgr0);
        if (codes_.sgr0.find(codes_.rmacs) == std::string::npos && (!pen_ || pen_->lineDrawing))
            sendBytes(codes_.rmacs);
    }
    pen_.reset();
    wrapRow_ = -1;
    return std::exchange(out_, {});
}

// What the terminal is cleared and erased in: the program's own black on black, or the blank
// that fills the whole screen.
ScreenEncoder::Look ScreenEncoder::clearingLook(const Cells& wanted) const {
    const Cell& first = wanted[0][0];
    for (const auto& row : wanted)
        for (const Cell& cell : row)
            if (!(cell == first)) return lookOf(Cell{' ', Attr{0, 0}});
    const Look look = lookOf(first);
    return blank(look) ? look : lookOf(Cell{' ', Attr{0, 0}});
}

// The terminal shows anything: clear it where erasing keeps the background; otherwise every cell
// is written. Only the clearing blank is erased later: tmux keeps no foreground for erased
// cells, and its capture-pane then shows other colours for them than were written.
void ScreenEncoder::startOver(const Cells& wanted) {
    known_ = true;
    row_ = col_ = wrapRow_ = -1;
    const Look unknown{0, CellStyle{kUnknownColour, kUnknownColour}};
    for (Row& row : shown_)
        row.fill(unknown);
    for (auto& row : erased_)
        row.fill(false);
    erasedLook_.reset();
    if (!codes_.eraseInBackground || codes_.clear.empty()) return;
    const Look cleared = clearingLook(wanted);
    setPen(penOf(cleared));
    sendBytes(codes_.clear);
    erasedLook_ = cleared;
    row_ = col_ = 0;
    for (Row& row : shown_)
        row.fill(cleared);
    for (auto& row : erased_)
        row.fill(true);
}

// Where a row changes to the erased blank, erasing the rest of the row and writing what is not
// blank again may be shorter than writing the blanks: both are tried.
void ScreenEncoder::updateRow(int row, const Row& wanted) {
    int first = 0;
    while (first < kColumns && !changed(row, first, wanted))
        ++first;
    if (first == kColumns || !erasedLook_ || !alike(wanted[first], *erasedLook_) ||
        codes_.el.empty()) {
        encodeRow(row, wanted, first, false);
        return;
    }
    const auto save = [&] {
        return RowState{shown_[row], erased_[row], row_, col_, wrapRow_, pen_, out_};
    };
    const auto restore = [&](RowState state) {
        shown_[row] = state.shown;
        erased_[row] = state.erased;
        row_ = state.cursorRow;
        col_ = state.cursorCol;
        wrapRow_ = state.wrapRow;
        pen_ = state.pen;
        out_ = std::move(state.out);
    };
    const RowState before = save();
    encodeRow(row, wanted, first, false);
    RowState writing = save();
    restore(before);
    encodeRow(row, wanted, first, true);
    if (out_.size() >= writing.out.size()) restore(std::move(writing));
}

void ScreenEncoder::encodeRow(int row, const Row& wanted, int col, bool eraseFirst) {
    if (eraseFirst) {
        reach(row, col, *erasedLook_, false);
        setPen(penOf(*erasedLook_));
        sendBytes(codes_.el);
        std::fill(shown_[row].begin() + col, shown_[row].end(), *erasedLook_);
        std::fill(erased_[row].begin() + col, erased_[row].end(), true);
    }
    while (true) {
        while (col < kColumns && !changed(row, col, wanted))
            ++col;
        if (col == kColumns) break;
        col = erasedLook_ && alike(wanted[col], *erasedLook_) ? eraseOrWriteBlanks(row, col, wanted)
                                                              : writeRun(row, col, wanted);
    }
    writeAfterLastWritten(row);
}

// tmux leaves the erased cells at a line's end out of what it copies and captures, and trims the
// written blanks before them: where a row's written cells end in a blank of other colours, the
// erased cell after it is written too.
void ScreenEncoder::writeAfterLastWritten(int row) {
    const auto& erased = erased_[row];
    const auto last = std::find(erased.rbegin(), erased.rend(), false);
    if (last == erased.rbegin() || last == erased.rend()) return;
    const int col = static_cast<int>(erased.rend() - last); // the first erased cell after them
    const Look& written = shown_[row][col - 1];
    if (written.ch != ' ' || alike(written, *erasedLook_)) return;
    reach(row, col, *erasedLook_);
    put(row, col, *erasedLook_);
}

// At a changed cell that wants the erased blank: erase to the end of the line, erase the changed
// ones of the blanks from here, or write them, whichever is shortest. Erased cells take the
// current background but the terminal's own foreground, which a blank does not show. Returns the
// column to go on from.
int ScreenEncoder::eraseOrWriteBlanks(int row, int col, const Row& wanted) {
    const Look& first = wanted[col];
    int end = col; // the equal blanks run from col to end
    while (end + 1 < kColumns && alike(wanted[end + 1], first))
        ++end;
    int last = col;
    for (int c = col + 1; c <= end; ++c)
        if (changed(row, c, wanted)) last = c;
    int next = end + 1; // the next changed cell after them
    while (next < kColumns && !changed(row, next, wanted))
        ++next;
    const int count = last - col + 1;

    reach(row, col, first, false);
    const Pen pen = penFor(first);
    const std::size_t penCost = penChange(pen_, pen).size();
    const auto moveOn = [&](int from) {
        return next == kColumns || from == next ? 0 : move(row, from, row, next).size();
    };
    const std::string& ech = ech_[static_cast<std::size_t>(count)];
    const std::size_t writeCost = penCost + static_cast<std::size_t>(count) + moveOn(last + 1);
    const std::size_t echCost = ech.empty() ? kNever : penCost + ech.size() + moveOn(col);
    const std::size_t elCost = end == kColumns - 1 ? penCost + sizeOr(codes_.el) : kNever;
    if (elCost != kNever && elCost <= echCost && elCost <= writeCost) {
        setPen(pen);
        sendBytes(codes_.el);
        std::fill(shown_[row].begin() + col, shown_[row].end(), first);
        std::fill(erased_[row].begin() + col, erased_[row].end(), true);
        return kColumns;
    }
    if (echCost != kNever && echCost < writeCost) {
        setPen(pen);
        sendBytes(ech);
        std::fill(shown_[row].begin() + col, shown_[row].begin() + last + 1, first);
        std::fill(erased_[row].begin() + col, erased_[row].begin() + last + 1, true);
        return last + 1;
    }
    return writeRun(row, col, wanted);
}

// Writes the cell at col, or the run of equal cells from it where repeating is shorter.
// Returns the column after them.
int ScreenEncoder::writeRun(int row, int col, const Row& wanted) {
    const Look& look = wanted[col];
    reach(row, col, look);
    const std::string& glyph = glyphs_[look.ch].bytes;
    int last = col;
    for (int c = col + 1; c < kColumns && wanted[c] == look && !lastCellUnsafe(row, c); ++c)
        if (changed(row, c, wanted)) last = c;
    const auto count = static_cast<std::size_t>(last - col + 1);
    const std::string& repeat = repeat_[count];
    // Only a character of one byte: tmux, for one, repeats no other.
    if (count >= 2 && !repeat.empty() && glyph.size() == 1 && 1 + repeat.size() < count) {
        setPen(penFor(look));
        sendBytes(glyph + repeat);
        std::fill(shown_[row].begin() + col, shown_[row].begin() + last + 1,
                  Look{look.ch, pen_->style});
        std::fill(erased_[row].begin() + col, erased_[row].begin() + last + 1, false);
        if (last + 1 < kColumns)
            col_ = last + 1;
        else
            row_ = col_ = -1;
        return last + 1;
    }
    put(row, col, look);
    return col + 1;
}

// Moves the cursor to (row, col), or writes the unchanged cells before it again when that is
// shorter; `next` is the cell to be written there.
void ScreenEncoder::reach(int row, int col, const Look& next, bool printing) {
    // Printed with the pen in force (a rendition might end the wait), the character after the
    // last column goes to the start of the next row.
    const int wrapRow = std::exchange(wrapRow_, -1);
    if (printing && wrapRow == row && col == 0 && penChange(pen_, penFor(next)).empty()) {
        row_ = row;
        col_ = 0;
        return;
    }
    if (row_ == row && col_ == col) return;
    const std::string jump = move(row_, col_, row, col);
    if (row_ == row && col_ >= 0 && col_ < col &&
        static_cast<std::size_t>(col - col_) < jump.size()) {
        std::optional<Pen> pen = pen_;
        std::size_t cost = 0;
        for (int c = col_; c < col && cost < jump.size(); ++c) {
            const Look& look = shown_[row][c];
            if (look.style.fg == kUnknownColour) cost = kNever / 2;
            const Pen p = penFor(look, pen);
            cost += penChange(pen, p).size() + glyphs_[look.ch].bytes.size();
            pen = p;
        }
        const Pen after = penFor(next, pen);
        if (cost + penChange(pen, after).size() < jump.size() + penChange(pen_, after).size()) {
            for (int c = col_; c < col; ++c)
                put(row, c, shown_[row][c]);
            return;
        }
    }
    if (!codes_.moveInAttributes && pen_ &&
        (pen_->style.bold || pen_->style.blink || pen_->style.reverse)) {
        sendBytes(codes_.sgr0);
        pen_.reset();
    }
    sendBytes(jump);
    row_ = row;
    col_ = col;
}

// The shortest way from (fromRow, fromCol), which may be unknown (-1), to (row, col).
std::string ScreenEncoder::move(int fromRow, int fromCol, int row, int col) const {
    std::string best =
        row == 0 && col == 0 && !codes_.home.empty() ? codes_.home : expand(codes_.cup, row, col);
    if (fromRow < 0 || fromCol < 0) return best;
    std::string along = moveAlong(fromCol, col);
    if (fromRow != row) {
        const std::string& down = vpa_[static_cast<std::size_t>(row)];
        along = down.empty() || along == "?" ? "?" : down + along;
    }
    if (along != "?" && along.size() < best.size()) best = along;
    // A few rows down: a carriage return first, so that it ends in the first column whether
    // or not the line feed returns the carriage too (the terminal's output settings decide).
    if (row > fromRow && !codes_.cr.empty() && !codes_.cud1.empty()) {
        const std::string across = moveAlong(0, col);
        std::string down = codes_.cr;
        for (int r = fromRow; r < row && down.size() < best.size(); ++r)
            down += codes_.cud1;
        if (across != "?" && down.size() + across.size() < best.size()) best = down + across;
    }
    return best;
}

// Along the row, "?" where the terminal has no code for it.
std::string ScreenEncoder::moveAlong(int from, int to) const {
    if (from == to) return {};
    std::vector<std::string> ways = {hpa_[static_cast<std::size_t>(to)]};
    if (to > from) {
        ways.push_back(cuf_[static_cast<std::size_t>(to - from)]);
    } else {
        ways.push_back(cub_[static_cast<std::size_t>(from - to)]);
        if (!codes_.cr.empty() && (to == 0 || !cuf_[static_cast<std::size_t>(to)].empty()))
            ways.push_back(codes_.cr + (to == 0 ? "" : cuf_[static_cast<std::size_t>(to)]));
    }
    std::string best = "?";
    for (const std::string& way : ways)
        if (!way.empty() && (best == "?" || way.size() < best.size())) best = way;
    return best;
}

void ScreenEncoder::setPen(const Pen& pen) {
    if (pen_ && pen_->style == pen.style && pen_->lineDrawing == pen.lineDrawing) return;
    sendBytes(penChange(pen_, pen));
    pen_ = pen;
}

// From the attributes `from` (unknown when empty) to `to`: an attribute turned off needs them
// all reset, which also resets the colours.
std::string ScreenEncoder::penChange(const std::optional<Pen>& from, const Pen& to) const {
    if (from && from->style == to.style && from->lineDrawing == to.lineDrawing) return {};
    const CellStyle& s = to.style;
    std::string codes;
    std::optional<bool> lineDrawing = from ? std::optional(from->lineDrawing) : std::nullopt;
    const bool reset = !from || (from->style.bold && !s.bold) || (from->style.blink && !s.blink) ||
                       (from->style.reverse && !s.reverse);
    if (reset) {
        if (!codes_.sgr.empty()) {
            codes += attributes_[(s.bold ? 1u : 0u) | (s.blink ? 2u : 0u) | (s.reverse ? 4u : 0u) |
                                 (to.lineDrawing ? 8u : 0u)];
            lineDrawing = to.lineDrawing;
        } else {
            codes += codes_.sgr0;
            if (!codes_.rmacs.empty() && codes_.sgr0.find(codes_.rmacs) != std::string::npos)
                lineDrawing = false;
            if (s.bold) codes += codes_.bold;
            if (s.blink) codes += codes_.blink;
            if (s.reverse) codes += codes_.rev;
        }
    } else {
        if (s.bold && !from->style.bold) codes += codes_.bold;
        if (s.blink && !from->style.blink) codes += codes_.blink;
        if (s.reverse && !from->style.reverse) codes += codes_.rev;
    }
    if (s.fg >= 0 && (reset || s.fg != from->style.fg))
        codes += setaf_[static_cast<std::size_t>(s.fg)];
    if (s.bg >= 0 && (reset || s.bg != from->style.bg))
        codes += setab_[static_cast<std::size_t>(s.bg)];
    if (lineDrawing != to.lineDrawing) codes += to.lineDrawing ? codes_.smacs : codes_.rmacs;
    return joinRenditions(codes);
}

// Writes one cell where the cursor is.
void ScreenEncoder::put(int row, int col, const Look& look) {
    const bool unsafe = lastCellUnsafe(row, col);
    // Without a way to write the last cell that does not scroll, it stays as it is.
    if (!unsafe || (!codes_.rmam.empty() && !codes_.smam.empty())) {
        if (unsafe) sendBytes(codes_.rmam);
        setPen(penFor(look));
        sendBytes(glyphs_[look.ch].bytes);
        if (unsafe) sendBytes(codes_.smam);
    }
    shown_[row][col] = Look{look.ch, pen_ ? pen_->style : look.style};
    erased_[row][col] = false;
    if (col + 1 < kColumns) {
        col_ = col + 1;
        return;
    }
    // After the last column the cursor waits for the next character, which goes to the start of
    // the next row where the margins wrap; for anything else, a jump with cup finds it.
    row_ = col_ = -1;
    if (codes_.autoMargin && row + 1 < kRows) wrapRow_ = row + 1;
}

void ScreenEncoder::sendBytes(const std::string& bytes) {
    out_ += bytes;
    sentAny_ = sentAny_ || !bytes.empty();
}

ScreenEncoder::Look ScreenEncoder::lookOf(const Cell& cell) const {
    return Look{cell.ch, cellStyle(cell.attr, depth_)};
}

ScreenEncoder::Pen ScreenEncoder::penOf(const Look& look) const {
    return Pen{look.style, glyphs_[look.ch].lineDrawing};
}

bool ScreenEncoder::changed(int row, int col, const Row& wanted) const {
    return !alike(shown_[row][col], wanted[col]);
}

bool ScreenEncoder::blank(const Look& look) const {
    return look.ch == ' ' && !look.style.reverse;
}

// Equal to the eye: a blank shows its background, not its foreground.
bool ScreenEncoder::alike(const Look& a, const Look& b) const {
    return a == b ||
           (blank(a) && blank(b) && a.style.bg == b.style.bg && a.style.blink == b.style.blink);
}

// The pen to write a look with after `current`: for a blank, the current pen where it shows the
// same.
ScreenEncoder::Pen ScreenEncoder::penFor(const Look& look,
                                         const std::optional<Pen>& current) const {
    const Pen pen = penOf(look);
    if (current && blank(look) && !current->style.reverse &&
        current->lineDrawing == pen.lineDrawing && alike(look, Look{look.ch, current->style}))
        return *current;
    return pen;
}

ScreenEncoder::Pen ScreenEncoder::penFor(const Look& look) const {
    return penFor(look, pen_);
}

// The bottom right cell, where writing on a terminal that wraps at once would scroll.
bool ScreenEncoder::lastCellUnsafe(int row, int col) const {
    return row == kRows - 1 && col == kColumns - 1 && codes_.autoMargin && !codes_.marginGlitch;
}

} // namespace platform
