#pragma once

#include <charconv>
#include <iterator>
#include <string>

namespace store {

// A number with its sign place: a blank or a minus sign, then the digits. The screen shows
// numbers so; the sort index file and the printer add one trailing blank.
inline void appendWithSignPlace(std::string& out, int n) {
    const long v = n; // the magnitude of the least int fits a long
    char digits[24];
    const char* end = std::to_chars(digits, std::end(digits), v < 0 ? -v : v).ptr;
    out += v < 0 ? '-' : ' ';
    out.append(digits, static_cast<std::size_t>(end - digits));
}
inline std::string withSignPlace(int n) {
    std::string text;
    appendWithSignPlace(text, n);
    return text;
}

// Half of n, a half going to the even neighbour (5 halves to 2, 7 to 4, -5 to -2), as the old
// program rounded when it centred a text.
constexpr int halfToEven(int n) {
    int half = n / 2;
    if (n % 2 != 0 && half % 2 != 0) half += n > 0 ? 1 : -1;
    return half;
}

} // namespace store
