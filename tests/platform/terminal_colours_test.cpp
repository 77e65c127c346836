/*
 * Checks how PC text attributes turn into terminal colours and styles. The first test picks a
 * colour depth from the terminal's colour and pair counts, the second renumbers the sixteen PC
 * colours, and the third combines both ideas, turning an attribute into a style at each depth.
 */
#include "platform/terminal_colours.hpp"

#include <gtest/gtest.h>

namespace {

using platform::Attr;
using platform::CellStyle;
using platform::ColourDepth;

Attr attr(int fg, int bg) {
    // The casts are needed because braces reject narrowing an int; values must fit 0 to 255.
    return Attr{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

TEST(ColourDepth, FromWhatTheTerminalHas) {
    EXPECT_EQ(platform::colourDepth(true, 256, 65536), ColourDepth::sixteen);
    EXPECT_EQ(platform::colourDepth(true, 16, 256), ColourDepth::sixteen);
    EXPECT_EQ(platform::colourDepth(true, 8, 64), ColourDepth::eight);  // TERM=screen, linux
    EXPECT_EQ(platform::colourDepth(true, 16, 64), ColourDepth::eight); // too few pairs for 128
    EXPECT_EQ(platform::colourDepth(false, 0, 0), ColourDepth::none);
    // Eight foregrounds on eight backgrounds need 64 pairs, so 8 pairs give no colour at all.
    EXPECT_EQ(platform::colourDepth(true, 8, 8), ColourDepth::none);
}

// The renumbering swaps bits 0 and 2 and keeps bit 3: 6 (110) becomes 3 (011), and 9 becomes 12.
TEST(TerminalColour, PcOrderBecomesAnsiOrder) {
    // PC: black blue green cyan red magenta brown grey; ANSI: black red green yellow blue magenta
    // cyan white.
    const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc)
        EXPECT_EQ(platform::terminalColour(pc), expected[pc]) << pc;
}

TEST(CellStyle, BrightBlinkAndBackground) {
    struct Case {
        Attr attr;
        ColourDepth depth;
        CellStyle style;
    };
    // In a foreground, 16 is blink and 8 is bright; a background loses its 8. At sixteen colours,
    // 20 over 9 is blinking 4 over 1, renumbered to 1 over 4.
    const Case cases[] = {
        // Black is an explicit colour 0, never the terminal's default.
        {attr(7, 0), ColourDepth::eight, {7, 0, false, false, false}},
        {attr(15, 0), ColourDepth::eight, {7, 0, true, false, false}},
        {attr(23, 0), ColourDepth::eight, {7, 0, false, true, false}},
        {attr(31, 15), ColourDepth::eight, {7, 7, true, true, false}},
        {attr(1, 4), ColourDepth::eight, {4, 1, false, false, false}},
        {attr(7, 0), ColourDepth::sixteen, {7, 0, false, false, false}},
        {attr(15, 0), ColourDepth::sixteen, {15, 0, false, false, false}},
        {attr(20, 9), ColourDepth::sixteen, {1, 4, false, true, false}},
        {attr(9, 3), ColourDepth::sixteen, {12, 6, false, false, false}},
        {attr(0, 7), ColourDepth::none, {-1, -1, false, false, true}},
        {attr(14, 0), ColourDepth::none, {-1, -1, true, false, false}},
    };
    for (const Case& c : cases) {
        // The int casts print the attribute bytes as numbers, not characters.
        SCOPED_TRACE(testing::Message()
                     << int(c.attr.fg) << "," << int(c.attr.bg) << " depth " << int(c.depth));
        EXPECT_EQ(platform::cellStyle(c.attr, c.depth), c.style);
    }
}

} // namespace
