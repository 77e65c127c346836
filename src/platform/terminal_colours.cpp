#include "platform/terminal_colours.hpp"

#include <array>

namespace platform {

namespace {

// PC order: black, blue, green, cyan, red, magenta, brown, light grey. Curses (ANSI) order:
// black, red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<short, 8> kPcToCurses = {0, 4, 2, 6, 1, 5, 3, 7};

// Under eight colours light grey on black must land on pair 0, the only pair the terminal's
// default colours cover, so the numbering is flipped on the foreground bits.
constexpr int eightColourPair(int fg, int bg) {
    return ((fg & 7) << 3 | (bg & 7)) ^ 0x38;
}

} // namespace

ColourDepth colourDepth(bool hasColours, int colours, int pairs) {
    if (!hasColours || colours < 8 || pairs < 64) return ColourDepth::none;
    if (colours >= 16 && pairs >= 129) return ColourDepth::sixteen;
    return ColourDepth::eight;
}

short cursesColour(int pc) {
    const short base = kPcToCurses[static_cast<std::size_t>(pc & 7)];
    return static_cast<short>(pc & 8 ? base + 8 : base);
}

CellStyle cellStyle(Attr attr, ColourDepth depth) {
    const int fg = attr.fg & 15;
    const int bg = attr.bg & 7;
    CellStyle style;
    style.blink = attr.fg >= 16;
    switch (depth) {
    case ColourDepth::sixteen:
        style.pair = static_cast<short>(1 + fg * 8 + bg);
        break;
    case ColourDepth::eight:
        style.pair = static_cast<short>(eightColourPair(fg, bg));
        style.bold = fg >= 8;
        break;
    case ColourDepth::none:
        style.bold = fg >= 8;
        style.reverse = bg != 0;
        break;
    }
    return style;
}

int pairCount(ColourDepth depth) {
    switch (depth) {
    case ColourDepth::sixteen:
        return 128;
    case ColourDepth::eight:
        return 63;
    case ColourDepth::none:
        break;
    }
    return 0;
}

PairColours pairColours(int index, ColourDepth depth) {
    if (depth == ColourDepth::sixteen) {
        const int fg = index / 8, bg = index % 8;
        return {static_cast<short>(1 + index), cursesColour(fg), cursesColour(bg)};
    }
    const int pair = index + 1;
    const int pcCode = pair ^ 0x38;
    return {static_cast<short>(pair), cursesColour(pcCode >> 3), cursesColour(pcCode & 7)};
}

} // namespace platform
