#pragma once

#include <array>
#include <cstdint>

namespace store {

enum class ColourSlot { frame, regular, instruction, highlight };

struct ColourPair {
    std::int16_t foreground;
    std::int16_t background;
};

// The eight colour numbers of the user data file, in pairs: frame fg/bg, regular fg/bg,
// instruction fg/bg, highlight fg/bg.
struct ColourScheme {
    std::array<std::int16_t, 8> numbers{};

    ColourPair pair(ColourSlot s) const {
        return {numbers[2 * static_cast<int>(s)], numbers[2 * static_cast<int>(s) + 1]};
    }
    friend bool operator==(const ColourScheme&, const ColourScheme&) = default;
};

} // namespace store
