#pragma once

#include <array>
#include <string_view>

namespace other {

// The anniversary gifts that the reference display shows.
extern const std::array<std::string_view, 24> GiftTable; // entries 1-24 at indexes 0-23

} // namespace other
