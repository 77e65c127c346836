#include "platform/terminal_colours.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using platform::Attr;
using platform::CellStyle;
using platform::ColourDepth;

Attr attr(int fg, int bg) {
    return Attr{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

TEST(ColourDepth, FromWhatTheTerminalHas) {
    EXPECT_EQ(platform::colourDepth(true, 256, 65536), ColourDepth::sixteen);
    EXPECT_EQ(platform::colourDepth(true, 16, 256), ColourDepth::sixteen);
    EXPECT_EQ(platform::colourDepth(true, 8, 64), ColourDepth::eight);  // TERM=screen, linux
    EXPECT_EQ(platform::colourDepth(true, 16, 64), ColourDepth::eight); // too few pairs for 128
    EXPECT_EQ(platform::colourDepth(false, 0, 0), ColourDepth::none);
    EXPECT_EQ(platform::colourDepth(true, 8, 8), ColourDepth::none);
}

TEST(CursesColour, PcOrderBecomesAnsiOrder) {
    // PC: black blue green cyan red magenta brown grey; ANSI: black red green yellow blue magenta
    // cyan white.
    const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc)
        EXPECT_EQ(platform::cursesColour(pc), expected[pc]) << pc;
}

TEST(CellStyle, BrightBlinkAndBackground) {
    struct Case {
        Attr attr;
        ColourDepth depth;
        CellStyle style;
    };
    const Case cases[] = {
        {attr(7, 0), ColourDepth::eight, {0, false, false, false}},
        {attr(15, 0), ColourDepth::eight, {0, true, false, false}},
        {attr(23, 0), ColourDepth::eight, {0, false, true, false}},
        {attr(31, 15), ColourDepth::eight, {7, true, true, false}},
        {attr(7, 0), ColourDepth::sixteen, {1 + 7 * 8, false, false, false}},
        {attr(15, 0), ColourDepth::sixteen, {1 + 15 * 8, false, false, false}},
        {attr(20, 9), ColourDepth::sixteen, {1 + 4 * 8 + 1, false, true, false}},
        {attr(0, 7), ColourDepth::none, {0, false, false, true}},
        {attr(14, 0), ColourDepth::none, {0, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.attr.fg) << "," << int(c.attr.bg) << " depth " << int(c.depth));
        EXPECT_EQ(platform::cellStyle(c.attr, c.depth), c.style);
    }
}

// Every attribute lands on a pair that was set up with the colours it stands for.
TEST(CellStyle, EveryAttributeHasAPairWithItsColours) {
    for (ColourDepth depth : {ColourDepth::eight, ColourDepth::sixteen}) {
        std::map<int, std::pair<short, short>> pairs;
        for (int i = 0; i < platform::pairCount(depth); ++i) {
            const auto p = platform::pairColours(i, depth);
            EXPECT_GT(p.pair, 0);
            EXPECT_TRUE(pairs.emplace(p.pair, std::pair{p.fg, p.bg}).second)
                << "pair " << p.pair << " twice";
        }
        if (depth == ColourDepth::eight) pairs[0] = {7, 0}; // assume_default_colors(white, black)
        for (int fg = 0; fg < 32; ++fg)
            for (int bg = 0; bg < 16; ++bg) {
                SCOPED_TRACE(testing::Message() << fg << "," << bg << " depth " << int(depth));
                const CellStyle style = platform::cellStyle(attr(fg, bg), depth);
                ASSERT_TRUE(pairs.count(style.pair));
                const int shownFg = depth == ColourDepth::sixteen ? (fg & 15) : (fg & 7);
                EXPECT_EQ(pairs[style.pair].first, platform::cursesColour(shownFg));
                EXPECT_EQ(pairs[style.pair].second, platform::cursesColour(bg & 7));
                EXPECT_EQ(style.blink, fg >= 16);
            }
    }
}

} // namespace
