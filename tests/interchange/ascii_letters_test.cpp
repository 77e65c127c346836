#include "interchange/ascii_letters.hpp"

#include <gtest/gtest.h>

namespace {

// Eight bytes are lowered at once: every byte, at each place in the eight, is lowered as a byte
// alone would be (A to Z, and nothing else).
TEST(AsciiLetters, LowersTheCapitalsOfAsciiAloneWhereverTheyStand) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    for (std::size_t shift = 0; shift < 8; ++shift) {
        SCOPED_TRACE(shift);
        const std::string text = std::string(shift, 'Q') + bytes;
        std::string lowered = text;
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        EXPECT_EQ(interchange::asciiLower(text), lowered);
    }
}

} // namespace
