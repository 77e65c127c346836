#pragma once

#include "platform/platform.hpp"

#include <array>
#include <string_view>

namespace platform {

struct Cell {
    unsigned char ch = ' ';
    Attr attr{7, 0};
    friend constexpr bool operator==(Cell, Cell) = default;
};

// The 25 x 80 cells of a console, counted from 0.
using Cells = std::array<std::array<Cell, kColumns>, kRows>;

// Calls place(column, character) for each character of `text` written from `col` on that lands
// on the screen: text outside columns 1 to 80 is cut off, never wrapped.
template <typename Place> void placeText(int col, std::string_view text, Place place) {
    for (unsigned char c : text) {
        if (col > kColumns) break;
        if (col >= 1) place(col, c);
        ++col;
    }
}

} // namespace platform
