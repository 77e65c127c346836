#pragma once

#include <string>
#include <string_view>

namespace interchange {

// Whether two texts are equal when ASCII letters are compared without their case. Inline: a card's
// every parameter and property is compared so.
inline bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i], y = b[i];
        if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z'))
            return false;
    }
    return true;
}
// The text with its ASCII capitals made small, and every other byte as it is.
std::string asciiLower(std::string_view text);

} // namespace interchange
