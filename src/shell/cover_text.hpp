#pragma once

#include <array>
#include <string_view>

namespace shell {

// The lines of the cover, from its fourth row down; an empty one is not drawn.
constexpr int kCoverLineCount = 18;
extern const std::array<std::string_view, kCoverLineCount> CoverText;

} // namespace shell
