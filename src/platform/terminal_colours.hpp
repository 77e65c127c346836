#pragma once

#include "platform/platform.hpp"

namespace platform {

// How many colours the terminal can show: decides how PC attributes become curses pairs.
enum class ColourDepth {
    none,    // no colours: bold and reverse only
    eight,   // 8 colours, 64 pairs: bright foregrounds shown bold
    sixteen, // 16 colours and at least 129 pairs: bright foregrounds as colours 8-15
};

ColourDepth colourDepth(bool hasColours, int colours, int pairs);

// The curses colour of a PC colour number 0-15 (PC 1 is blue, curses 1 is red).
short cursesColour(int pc);

// A PC attribute as curses shows it.
struct CellStyle {
    short pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend constexpr bool operator==(CellStyle, CellStyle) = default;
};

CellStyle cellStyle(Attr attr, ColourDepth depth);

// The pairs that cellStyle uses, with their curses foreground and background, for init_pair.
// Pair 0 is never among them: under eight colours it is light grey on black by
// assume_default_colors, under sixteen it stays the terminal's own default.
struct PairColours {
    short pair;
    short fg;
    short bg;
};
int pairCount(ColourDepth depth);
PairColours pairColours(int index, ColourDepth depth); // index 0 .. pairCount-1

} // namespace platform
