// Turns what `tmux capture-pane -p -e -N` shows of an 80 x 25 pane into the form of the golden
// screens: the text, then one grid of backgrounds and one of foregrounds, a character a cell, so
// that a changed cell is a changed character in a diff. tmux sends only the changes of colour from
// one cell to the next, carried across lines, and leaves the erased cells at a line's end out;
// those show as blanks in the last colours. A blank shows no foreground, so its foreground and
// boldness do not count unless it is reversed. A cell of the line-drawing set is kept as the
// letter that chose it, between SO and SI (the shift carried across lines too); it stands here
// as the glyph the terminal draws for it.
//
// Usage: screen_cells < capture   (exit status 2 on a capture it cannot read)

#include <array>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Rendition {
    char foreground = '-'; // 0-7: SGR 30-37, 8-f: 90-97, -: the terminal's default
    char background = '-'; // 0-7: SGR 40-47, -: the terminal's default
    bool bold = false, blink = false, reverse = false;
};

struct Cell {
    std::string glyph = " "; // one character, in UTF-8
    Rendition rendition;
};

[[noreturn]] void unreadable(const std::string& why) {
    std::cerr << "screen_cells: " << why << '\n';
    std::exit(2);
}

char digit(int value) {
    return "0123456789abcdef"[value];
}

void apply(Rendition& r, const std::string& parameters) {
    std::vector<int> codes;
    std::stringstream in(parameters);
    std::string code;
    while (std::getline(in, code, ';'))
        codes.push_back(code.empty() ? 0 : std::stoi(code));
    if (codes.empty()) codes.push_back(0);
    for (size_t i = 0; i < codes.size(); ++i) {
        const int c = codes[i];
        switch (c) {
        case 0:
            r = Rendition{};
            break;
        case 1:
            r.bold = true;
            break;
        case 5:
            r.blink = true;
            break;
        case 7:
            r.reverse = true;
            break;
        case 22:
            r.bold = false;
            break;
        case 25:
            r.blink = false;
            break;
        case 27:
            r.reverse = false;
            break;
        case 39:
            r.foreground = '-';
            break;
        case 49:
            r.background = '-';
            break;
        case 38:
        case 48:
            // A 256-colour terminal may name the 16 colours by number.
            if (i + 2 >= codes.size() || codes[i + 1] != 5 || codes[i + 2] > 15)
                unreadable("a colour the golden screens have no letter for: " + parameters);
            (c == 38 ? r.foreground : r.background) =
                digit(c == 38 ? codes[i + 2] : codes[i + 2] & 7);
            i += 2;
            break;
        default:
            if (c >= 30 && c <= 37)
                r.foreground = digit(c - 30);
            else if (c >= 90 && c <= 97)
                r.foreground = digit(c - 90 + 8);
            else if (c >= 40 && c <= 47)
                r.background = digit(c - 40);
            else
                unreadable("a rendition the golden screens have no letter for: " + parameters);
        }
    }
}

size_t glyphLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    unreadable("the capture is not UTF-8");
}

// The line-drawing set's letters that a terminal without the glyphs is sent for boxes.
std::string lineDrawing(const std::string& letter) {
    static constexpr std::string_view kLetters = "lkmjtuvwnqx+";
    static constexpr std::array<std::string_view, 12> kGlyphs = {"┌", "┐", "└", "┘", "├", "┤",
                                                                 "┴", "┬", "┼", "─", "│", "→"};
    const size_t at = letter.size() == 1 ? kLetters.find(letter[0]) : std::string_view::npos;
    return at == std::string_view::npos ? letter : std::string(kGlyphs[at]);
}

std::array<std::array<Cell, kColumns>, kRows> readScreen(std::istream& in) {
    std::array<std::array<Cell, kColumns>, kRows> screen{};
    Rendition current;
    bool shifted = false; // in the line-drawing set
    std::string line;
    int row = 0;
    while (row < kRows && std::getline(in, line)) {
        int col = 0;
        for (size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b') {
                if (i + 1 < line.size() && line[i + 1] == '[') {
                    size_t end = i + 2;
                    while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7E))
                        ++end;
                    if (end == line.size()) unreadable("a sequence cut off at a line's end");
                    if (line[end] == 'm') apply(current, line.substr(i + 2, end - i - 2));
                    i = end + 1;
                } else {
                    i += 2; // a character set or other sequence: not a cell
                }
                continue;
            }
            if (line[i] == '\x0e' || line[i] == '\x0f') {
                shifted = line[i++] == '\x0e';
                continue;
            }
            const size_t length = glyphLength(static_cast<unsigned char>(line[i]));
            if (col >= kColumns)
                unreadable("a row of more than 80 cells: " + std::to_string(row + 1));
            const std::string glyph = line.substr(i, length);
            screen[row][col++] = Cell{shifted ? lineDrawing(glyph) : glyph, current};
            i += length;
        }
        for (; col < kColumns; ++col)
            screen[row][col] = Cell{" ", current};
        ++row;
    }
    if (row < kRows) unreadable("fewer than 25 rows");
    return screen;
}

bool showsNoForeground(const Cell& cell) {
    return cell.glyph == " " && !cell.rendition.reverse;
}

} // namespace

int main() {
    const auto screen = readScreen(std::cin);
    std::string out;
    for (const auto& row : screen) {
        out += '|';
        for (const auto& cell : row)
            out += cell.glyph;
        out += "|\n";
    }
    out += "--- backgrounds (0-7: colours 40-47 of SGR; -: the terminal's own)\n";
    for (const auto& row : screen) {
        for (const auto& cell : row)
            out += cell.rendition.background;
        out += '\n';
    }
    out += "--- foregrounds (0-7: 30-37; 8-f: 90-97; -: the terminal's own; .: a blank)\n";
    for (const auto& row : screen) {
        for (const auto& cell : row)
            out += showsNoForeground(cell) ? '.' : cell.rendition.foreground;
        out += '\n';
    }
    std::string attributes;
    bool any = false;
    for (const auto& row : screen) {
        for (const auto& cell : row) {
            const Rendition& r = cell.rendition;
            const int bits = showsNoForeground(cell) ? 0 : r.bold | r.blink << 1 | r.reverse << 2;
            any = any || bits != 0;
            attributes += bits == 0 ? '.' : digit(bits);
        }
        attributes += '\n';
    }
    if (any) out += "--- attributes (1 bold, 2 blink, 4 reverse, added; .: none)\n" + attributes;
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
