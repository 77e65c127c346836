#pragma once

#include <cstdint>

namespace kit {

// Where the browse page stands, kept for the whole run: the page's first position, and the
// pointer's cell (row 6 to 16, column 2 or 42) with the one it was drawn in before.
struct BrowseState {
    std::int16_t pageTop = 1;
    std::int16_t pointedPosition = 1;
    int pointerRow = 6;
    int pointerColumn = 2;
    int previousPointerRow = 6;
    int previousPointerColumn = 2;
    std::int16_t currentNamePosition = 0; // 0: no name shown in the detail panel yet
};

} // namespace kit
