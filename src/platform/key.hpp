#pragma once

#include <cstdint>

namespace platform {

// One keystroke as the PC keyboard reports it: a character, or 0 plus a scan code.
struct Key {
    unsigned char ch = 0;
    unsigned char scan = 0;

    static constexpr Key character(unsigned char c) { return Key{c, 0}; }
    static constexpr Key extended(unsigned char code) { return Key{0, code}; }

    constexpr bool isExtended() const { return ch == 0; }
    constexpr bool is(unsigned char c) const { return !isExtended() && ch == c; }
    constexpr bool isExtended(unsigned char code) const { return isExtended() && scan == code; }
    // A character to type into a text: from the blank on, letters with marks included, which a
    // keyboard types as the code page has them (é is 130).
    constexpr bool isText() const { return !isExtended() && ch >= 32; }
    // Text of the ASCII range only, as a file name takes it.
    constexpr bool isAsciiText() const { return isText() && ch <= 127; }
    friend constexpr bool operator==(Key, Key) = default;
};

namespace scan {
constexpr unsigned char F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                        F9 = 67, F10 = 68;
constexpr unsigned char Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                        PgDn = 81, Ins = 82, Del = 83, CtrlEnd = 117;
} // namespace scan

namespace keys {
constexpr unsigned char Enter = 13, Backspace = 8, Escape = 27, Tab = 9, CtrlK = 11;
constexpr Key F(int n) {
    return Key::extended(static_cast<unsigned char>(n == 10 ? scan::F10 : scan::F1 + n - 1));
}
} // namespace keys

} // namespace platform
