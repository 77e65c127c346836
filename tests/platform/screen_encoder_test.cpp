#include "platform/screen_encoder.hpp"

#include "platform/code_page/cp437.hpp"
#include "platform/code_page/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

// Last: its macros (lines, columns, ...) would clash with the headers above.
#include <term.h>

namespace {

using platform::Attr;
using platform::Cell;
using platform::Cells;
using platform::ColourDepth;
using platform::GlyphCodes;
using platform::kColumns;
using platform::kRows;
using platform::ScreenEncoder;
using platform::TerminalCodes;

// The codes of a terminal type from the machine's terminfo, as the program reads them.
TerminalCodes codesOf(const char* term) {
    std::FILE* null = std::fopen("/dev/null", "w");
    int error = 0;
    const bool found = setupterm(term, fileno(null), &error) == 0;
    std::fclose(null);
    if (!found) ADD_FAILURE() << "no terminfo entry for " << term;
    TerminalCodes codes = platform::terminalCodes(term);
    del_curterm(cur_term);
    return codes;
}

GlyphCodes utf8Glyphs() {
    GlyphCodes glyphs;
    for (int c = 0; c < 256; ++c) {
        glyphs[c].bytes.clear();
        platform::appendUtf8(glyphs[c].bytes,
                             platform::cp437ToUnicode(static_cast<unsigned char>(c)));
    }
    return glyphs;
}

// As in the C locale: ASCII, and the box characters through the line-drawing set.
GlyphCodes asciiGlyphs() {
    GlyphCodes glyphs;
    for (int c = 32; c < 127; ++c)
        glyphs[c].bytes = std::string(1, static_cast<char>(c));
    glyphs[0xC4] = {"q", true};
    glyphs[0xB3] = {"x", true};
    glyphs[0xDA] = {"l", true};
    return glyphs;
}

// The part of a terminal that the encoder's codes drive: cells with their colours, the
// cursor with the pending wrap of the last column, the line-drawing set, and erasing with the
// current background or, without bce, the terminal's own.
class Terminal {
public:
    struct Shown {
        std::string text = " ";
        int fg = -1, bg = -1; // -1: the terminal's default
        bool bold = false, blink = false, reverse = false, lineDrawing = false, erased = true;
    };

    explicit Terminal(bool bce) : bce_(bce) {}

    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t end = i + 2;
                while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e))
                    ++end;
                ASSERT_LT(end, bytes.size()) << "unfinished sequence";
                control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                i = end + 1;
            } else if (c == 0x1b && i + 2 < bytes.size() && bytes[i + 1] == '(') {
                g0LineDrawing_ = bytes[i + 2] == '0';
                i += 3;
            } else if (c == 0x1b && i + 2 < bytes.size() && bytes[i + 1] == ')') {
                i += 3; // G1 is the line-drawing set
            } else if (c == 0x0e || c == 0x0f) {
                shifted_ = c == 0x0e;
                ++i;
            } else if (c == '\b') {
                col_ = std::max(col_ - 1, 0);
                wrap_ = false;
                ++i;
            } else if (c == '\r') {
                col_ = 0;
                wrap_ = false;
                ++i;
            } else if (c == '\n') {
                ASSERT_LT(row_, kRows - 1) << "a line feed on the last row scrolls the screen";
                ++row_;
                wrap_ = false;
                ++i;
            } else {
                ASSERT_GE(c, 0x20) << "control byte " << int(c);
                std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                print(bytes.substr(i, length));
                i += length;
            }
        }
    }

    const Shown& at(int row, int col) const { return cells_[row][col]; }

private:
    void control(const std::string& params, char final) {
        if (!params.empty() && params[0] == '?') {
            if (params == "?7") return;
            autoMargin_ = final == 'h';
            return;
        }
        std::vector<int> n;
        std::size_t start = 0;
        do {
            const std::size_t semi = params.find(';', start);
            const std::string p = params.substr(start, semi - start);
            n.push_back(p.empty() ? 0 : std::stoi(p));
            start = semi == std::string::npos ? semi : semi + 1;
        } while (start != std::string::npos);
        const auto arg = [&](std::size_t i) { return i < n.size() && n[i] > 0 ? n[i] : 1; };
        if (final != 'b') wrap_ = false;
        switch (final) {
        case 'H':
            row_ = arg(0) - 1;
            col_ = arg(1) - 1;
            break;
        case 'G':
            col_ = arg(0) - 1;
            break;
        case 'd':
            row_ = arg(0) - 1;
            break;
        case 'C':
            col_ += arg(0);
            break;
        case 'D':
            col_ -= arg(0);
            break;
        case 'K':
            erase(row_, col_, kColumns);
            break;
        case 'X':
            erase(row_, col_, std::min(col_ + arg(0), kColumns));
            break;
        case 'J':
            erase(row_, col_, kColumns);
            for (int r = row_ + 1; r < kRows; ++r)
                erase(r, 0, kColumns);
            break;
        case 'b':
            for (int i = 0; i < arg(0); ++i)
                print(last_);
            break;
        case 'm':
            for (std::size_t i = 0; i < n.size(); ++i)
                rendition(n[i]);
            break;
        default:
            FAIL() << "unexpected sequence ending in " << final;
        }
        ASSERT_TRUE(row_ >= 0 && row_ < kRows && col_ >= 0 && col_ < kColumns)
            << "cursor off the screen at " << row_ << "," << col_;
    }

    void rendition(int p) {
        if (p == 0) pen_ = Shown{};
        if (p == 1) pen_.bold = true;
        if (p == 5) pen_.blink = true;
        if (p == 7) pen_.reverse = true;
        if (p >= 30 && p <= 37) pen_.fg = p - 30;
        if (p >= 40 && p <= 47) pen_.bg = p - 40;
        if (p >= 90 && p <= 97) pen_.fg = p - 90 + 8;
        if (p >= 100 && p <= 107) pen_.bg = p - 100 + 8;
    }

    void erase(int row, int from, int to) {
        for (int c = from; c < to; ++c)
            cells_[row][c] = Shown{" ", -1, bce_ ? pen_.bg : -1};
    }

    void print(const std::string& text) {
        if (wrap_) {
            ASSERT_LT(row_, kRows - 1) << "the screen would scroll";
            ++row_;
            col_ = 0;
            wrap_ = false;
        }
        Shown cell = pen_;
        cell.text = text;
        cell.lineDrawing = shifted_ || g0LineDrawing_;
        cell.erased = false;
        cells_[row_][col_] = cell;
        last_ = text;
        if (col_ + 1 < kColumns)
            ++col_;
        else
            wrap_ = autoMargin_;
    }

    bool bce_;
    Shown cells_[kRows][kColumns];
    Shown pen_;
    int row_ = 0, col_ = 0;
    bool wrap_ = false, shifted_ = false, g0LineDrawing_ = false, autoMargin_ = true;
    std::string last_ = " ";
};

Attr attr(int fg, int bg) {
    return Attr{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

void put(Cells& cells, int row, int col, const std::string& text, Attr a) {
    for (char c : text)
        if (col < kColumns) cells[row][col++] = Cell{static_cast<unsigned char>(c), a};
}

Cells blackScreen() {
    Cells cells;
    for (auto& row : cells)
        row.fill(Cell{' ', attr(0, 0)});
    return cells;
}

// What the terminal shows unlike the cells, at the first such cell: each character with its
// colours, and of a blank only the background.
std::string difference(const Terminal& terminal, const Cells& cells, const GlyphCodes& glyphs,
                       ColourDepth depth) {
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            const Cell& cell = cells[row][col];
            const auto& shown = terminal.at(row, col);
            const auto style = platform::cellStyle(cell.attr, depth);
            // A blank shows no foreground: it may be written in any.
            const bool blank = cell.ch == ' ' && !style.reverse;
            const bool same = shown.text == glyphs[cell.ch].bytes &&
                              shown.lineDrawing == glyphs[cell.ch].lineDrawing &&
                              shown.bg == style.bg && shown.reverse == style.reverse &&
                              (shown.erased ? blank
                               : blank      ? shown.blink == style.blink
                                            : shown.fg == style.fg && shown.bold == style.bold &&
                                             shown.blink == style.blink);
            if (!same)
                return "row " + std::to_string(row) + ", column " + std::to_string(col) +
                       ": shows \"" + shown.text + "\" in " + std::to_string(shown.fg) + " on " +
                       std::to_string(shown.bg) + (shown.erased ? " (erased)" : "") +
                       ", wanted byte " + std::to_string(cell.ch) + " in " +
                       std::to_string(style.fg) + " on " + std::to_string(style.bg);
        }
    return "";
}

// tmux erases in the current background although its entries lack bce; GNU screen, whose
// entries TERM=screen names, does not unless told to.
TEST(TerminalCodes, EraseKeepsTheBackgroundWhereTheTerminalDoes) {
    const std::pair<const char*, bool> terms[] = {{"tmux-256color", true},
                                                  {"xterm-256color", true},
                                                  {"linux", true},
                                                  {"screen", false},
                                                  {"screen-256color", false}};
    for (auto [term, keeps] : terms)
        EXPECT_EQ(codesOf(term).eraseInBackground, keeps) << term;
}

struct Kind {
    const char* term;
    ColourDepth depth;
    bool bce; // as the terminal of that type does it
    GlyphCodes (*glyphs)();
};

// Random screens as the program draws them: cleared screens, texts and boxes in a few colour
// pairs (bright, blinking, on a background), with a resize now and then; after each update the
// terminal must show exactly the cells.
TEST(ScreenEncoder, TerminalShowsEveryScreenItIsSent) {
    const Kind kinds[] = {
        {"xterm-256color", ColourDepth::sixteen, true, utf8Glyphs},
        {"tmux-256color", ColourDepth::sixteen, true, utf8Glyphs},
        {"screen", ColourDepth::eight, false, utf8Glyphs},
        {"screen", ColourDepth::eight, false, asciiGlyphs},
        {"linux", ColourDepth::eight, true, asciiGlyphs},
        {"vt100", ColourDepth::none, true, asciiGlyphs},
    };
    const Attr palette[] = {attr(0, 0),  attr(5, 0), attr(0, 7), attr(15, 0),
                            attr(31, 0), attr(7, 1), attr(14, 4)};
    const std::string texts[] = {" F10/CLOSE BOOK ",
                                 "Abbott          Ann       <555-0000>",
                                 " ",
                                 "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
                                 "\xDA\xB3",
                                 "     ",
                                 "x"};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.term);
        const GlyphCodes glyphs = kind.glyphs();
        ScreenEncoder encoder(codesOf(kind.term), kind.depth, glyphs);
        Terminal terminal(kind.bce);
        std::mt19937 random(23);
        const auto pick = [&](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        Cells cells = blackScreen();
        for (int update = 0; update < 300; ++update) {
            SCOPED_TRACE(testing::Message() << "update " << update);
            if (pick(20) == 0) cells = blackScreen();
            if (pick(30) == 0) {
                encoder.forget();
                terminal = Terminal(kind.bce);
            }
            for (int i = pick(12); i > 0; --i) {
                const std::string& text = texts[pick(std::size(texts))];
                put(cells, pick(kRows), pick(kColumns), text, palette[pick(std::size(palette))]);
            }
            terminal.feed(encoder.update(cells));
            if (HasFatalFailure()) return;
            const std::string wrong = difference(terminal, cells, glyphs, kind.depth);
            ASSERT_EQ(wrong, "");
        }
    }
}

// The bytes of the changes that matter most: few, and only for what changed.
TEST(ScreenEncoder, SendsOnlyWhatChangedInFewBytes) {
    struct Case {
        const char* term;
        ColourDepth depth;
        void (*change)(Cells&);
        std::string bytes;
    };
    const auto pointer = [](Cells& c) {
        put(c, 5, 1, " ", attr(0, 0));
        put(c, 6, 1, "\x10", attr(15, 0));
    };
    const Case cases[] = {
        {"tmux-256color", ColourDepth::sixteen, [](Cells&) {}, ""},
        // The old pointer blanked in the colours in force, the new one a short move away.
        {"tmux-256color", ColourDepth::sixteen, pointer, "\x1b[6;2H \x1b[7d\b\x1b[97m\xe2\x96\xba"},
        // Bold, for a bright colour under eight, is only turned on.
        {"screen", ColourDepth::eight, pointer, "\x1b[6;2H \x1b[7d\b\x1b[1;37m\xe2\x96\xba"},
        // Two colours in one sequence.
        {"xterm-256color", ColourDepth::sixteen, [](Cells& c) { put(c, 0, 0, "A", attr(1, 3)); },
         "\x1b[H\x1b[34;46mA"},
        // A blank shows only its background: one on black in other colours is there already.
        {"tmux-256color", ColourDepth::sixteen, [](Cells& c) { put(c, 10, 5, "Hi ", attr(15, 0)); },
         "\x1b[11;6H\x1b[97mHi"},
        // Blanks between two texts are written in the colours in force.
        {"screen", ColourDepth::eight, [](Cells& c) { put(c, 10, 5, "\xB3  \xB3", attr(5, 0)); },
         "\x1b[11;6H\x1b[35m\xe2\x94\x82  \xe2\x94\x82"},
        // Past the last column the next character goes on to the next row, without a move.
        {"screen", ColourDepth::eight,
         [](Cells& c) { put(c, 3, 77, "abc", attr(5, 0)), put(c, 4, 0, "d", attr(5, 0)); },
         "\x1b[4;78H\x1b[35mabcd"},
        // A row down in the same column, one colour; moved over the unchanged cells.
        {"xterm-256color", ColourDepth::sixteen,
         [](Cells& c) { put(c, 3, 10, "ab", attr(0, 7)), put(c, 3, 20, "c", attr(0, 7)); },
         "\x1b[4d\x1b[47mab\x1b[8Cc"},
        // Cleared again: the ends of the rows erased, a single blank written.
        {"tmux-256color", ColourDepth::sixteen, [](Cells& c) { c = blackScreen(); },
         "\x1b[3;71H\x1b[K\x1b[6;2H\x1b[K\x1b[7;3H\x1b[K\x1b[24;20H\x1b[K\r\n\x1b[K"},
        // Text made black: the rest of the row erased, what stays written again.
        {"tmux-256color", ColourDepth::sixteen,
         [](Cells& c) {
             put(c, 6, 2, std::string(30, ' '), attr(0, 0));
             put(c, 6, 40, "\xB3", attr(5, 0));
         },
         "\x1b[7;3H\x1b[K\x1b[41G\x1b[35m\xe2\x94\x82"},
        // A screen of one blank in other colours, as at the end: cleared in them.
        {"tmux-256color", ColourDepth::sixteen,
         [](Cells& c) {
             for (auto& row : c)
                 row.fill(Cell{' ', attr(7, 0)});
         },
         "\x1b[37m\x1b[H\x1b[J"},
        // GNU screen erases in its own background: the blanks are written.
        {"screen", ColourDepth::eight, [](Cells& c) { c = blackScreen(); },
         "\x1b[3;71H     \x1b[6;2H       \x1b[7;3H" + std::string(30, ' ') +
             "\x1b[24;20H          \r\n         "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        ScreenEncoder encoder(codesOf(c.term), c.depth, utf8Glyphs());
        Cells cells = blackScreen();
        put(cells, 2, 70, "\xB3 hi ", attr(5, 1));
        put(cells, 5, 1, "\x10", attr(15, 0));
        put(cells, 5, 2, "Abbott", attr(0, 7));
        put(cells, 6, 2, "Baker                         ", attr(0, 7));
        put(cells, 23, 18, " Push a key ", attr(15, 0));
        put(cells, 24, 0, " F2/EDIT ", attr(7, 1));
        encoder.update(cells);
        c.change(cells);
        EXPECT_EQ(encoder.update(cells), c.bytes);
    }
}

// On a terminal that wraps as soon as the last column is written, the bottom right cell is
// written with the automatic margins off, or not at all: the screen must not scroll.
TEST(ScreenEncoder, BottomRightCellNeverScrolls) {
    TerminalCodes codes = codesOf("vt100");
    codes.marginGlitch = false;
    Cells cells = blackScreen();
    cells[kRows - 1][kColumns - 1] = Cell{'x', attr(7, 0)};
    ScreenEncoder margins(codes, ColourDepth::none, asciiGlyphs());
    EXPECT_TRUE(margins.update(cells).ends_with("\x1b[?7lx\x1b[?7h"));
    codes.rmam.clear();
    ScreenEncoder none(codes, ColourDepth::none, asciiGlyphs());
    EXPECT_EQ(none.update(cells).find('x'), std::string::npos);
}

} // namespace
