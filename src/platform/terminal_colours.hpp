#pragma once

#include "platform/platform.hpp"

namespace platform {

// How many colours the terminal can show: decides how PC attributes become terminal colours.
enum class ColourDepth {
    none,    // no colours: bold and reverse only
    eight,   // 8 colours: bright foregrounds shown bold
    sixteen, // 16 colours and at least 129 pairs: bright foregrounds as colours 8-15
};

ColourDepth colourDepth(bool hasColours, int colours, int pairs);

// The terminal's colour number of a PC colour number 0-15 (PC 1 is blue, ANSI 1 is red).
short terminalColour(int pc);

// A PC attribute as the terminal shows it: colours as the terminal numbers them, always
// explicit (black is colour 0, never the terminal's default background), or -1 without colours.
struct CellStyle {
    short fg = -1;
    short bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend constexpr bool operator==(CellStyle, CellStyle) = default;
};

CellStyle cellStyle(Attr attr, ColourDepth depth);

} // namespace platform
