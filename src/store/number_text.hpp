#pragma once

#include <string>

namespace store {

// A number with its sign place: a blank or a minus sign, then the digits. The screen shows
// numbers so; the sort index file and the printer add one trailing blank.
inline std::string withSignPlace(int n) {
    const long v = n; // the magnitude of the least int fits a long
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v);
}

// Half of n, a half going to the even neighbour (5 halves to 2, 7 to 4, -5 to -2), as the old
// program rounded when it centred a text.
constexpr int halfToEven(int n) {
    int half = n / 2;
    if (n % 2 != 0 && half % 2 != 0) half += n > 0 ? 1 : -1;
    return half;
}

} // namespace store
