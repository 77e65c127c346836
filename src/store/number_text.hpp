#pragma once

#include <string>

namespace store {

// A number with its sign place: a blank or a minus sign, then the digits. The screen shows
// numbers so; the sort index file and the printer add one trailing blank.
inline std::string withSignPlace(int n) {
    const long v = n; // the magnitude of the least int fits a long
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v);
}

} // namespace store
