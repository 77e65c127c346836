#pragma once

#include <string>
#include <string_view>

namespace interchange {

// Whether two texts are equal when ASCII letters are compared without their case.
bool sameLetters(std::string_view a, std::string_view b);
// The text with its ASCII capitals made small, and every other byte as it is.
std::string asciiLower(std::string_view text);

} // namespace interchange
