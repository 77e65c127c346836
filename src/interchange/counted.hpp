#pragma once

#include <string>
#include <string_view>

namespace interchange {

// "1 name", "2 names": a count as the commands tell it.
inline std::string counted(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

} // namespace interchange
