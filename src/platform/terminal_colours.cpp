#include "platform/terminal_colours.hpp"

#include <array>

namespace platform {

namespace {

// PC order: black, blue, green, cyan, red, magenta, brown, light grey. ANSI order: black, red,
// green, yellow, blue, magenta, cyan, white.
constexpr std::array<short, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

} // namespace

ColourDepth colourDepth(bool hasColours, int colours, int pairs) {
    if (!hasColours || colours < 8 || pairs < 64) return ColourDepth::none;
    if (colours >= 16 && pairs >= 129) return ColourDepth::sixteen;
    return ColourDepth::eight;
}

short terminalColour(int pc) {
    const short base = kPcToAnsi[static_cast<std::size_t>(pc & 7)];
    return static_cast<short>(pc & 8 ? base + 8 : base);
}

CellStyle cellStyle(Attr attr, ColourDepth depth) {
    const int fg = attr.fg & 15;
    const int bg = attr.bg & 7;
    CellStyle style;
    style.blink = attr.fg >= 16;
    switch (depth) {
    case ColourDepth::sixteen:
        style.fg = terminalColour(fg);
        style.bg = terminalColour(bg);
        break;
    case ColourDepth::eight:
        style.fg = terminalColour(fg & 7);
        style.bg = terminalColour(bg);
        style.bold = fg >= 8;
        break;
    case ColourDepth::none:
        style.bold = fg >= 8;
        style.reverse = bg != 0;
        break;
    }
    return style;
}

} // namespace platform
