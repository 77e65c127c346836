/*
 * Works out which sorted position stands at the top of the page and which one the pointer marks,
 * and where both go on a key. Nothing is drawn or read here. movePointer may leave the pointer on
 * a cell past the last name, so settlePointer has to follow it before the stored pointedPosition
 * is used.
 */
#include "browse/navigation.hpp"

#include "platform/key.hpp"
#include "store/address_record.hpp"

#include <algorithm>

namespace browse {

namespace scan = platform::scan;

int lastPosition(int recordCount) {
    return std::clamp(recordCount, 0, store::kMaxRecords);
}

// A start past the last name falls back so that the last two names show: start 61 of 60 names
// gives 59.
std::int16_t openingPageTop(int start, int last) {
    int top = std::max(start, 1);
    if (top > last) top = last - 1;
    // A book of one name would open at position 0, which holds no name.
    return static_cast<std::int16_t>(std::max(top, 1));
}

std::int16_t pageBack(int pageTop) {
    return static_cast<std::int16_t>(std::max(pageTop - kPageTurn, 1));
}

// Keeps the last page full: with 60 names, top 31 goes to min(51, 39) = 39, which shows 39 to 60.
std::int16_t pageForward(int pageTop, int last) {
    const int top = std::min(pageTop + kPageTurn, last - (kPageCells - 1));
    return static_cast<std::int16_t>(std::max(top, 1));
}

// Positions run across each row, left then right: pageTop 21, row 8 and the right column give 21 +
// 4 + 1 = 26.
int pointedPosition(const BrowseState& state) {
    return state.pageTop + 2 * (state.pointerRow - kFirstRow) +
           (state.pointerColumn == kRightPointerColumn ? 1 : 0);
}

void movePointer(BrowseState& state, unsigned char scan) {
    switch (scan) {
    case scan::Left:
    case scan::Right:
        state.pointerColumn =
            state.pointerColumn == kLeftPointerColumn ? kRightPointerColumn : kLeftPointerColumn;
        break;
    case scan::Up:
        state.pointerRow = state.pointerRow == kFirstRow ? kLastRow : state.pointerRow - 1;
        break;
    case scan::Down:
        state.pointerRow = state.pointerRow == kLastRow ? kFirstRow : state.pointerRow + 1;
        break;
    default:
        break;
    }
}

// With 5 names from pageTop 1, Down from position 5 reaches 7 and goes to the top row, position 1;
// Right from 5 reaches 6 and goes back to 5.
void settlePointer(BrowseState& state, unsigned char scan, int last) {
    const auto pastLast = [&] { return pointedPosition(state) > last; };
    if (pastLast()) {
        switch (scan) {
        case scan::Up:
        case scan::Down:
        case scan::Left:
            state.pointerRow = kFirstRow;
            break;
        case scan::Right:
            state.pointerColumn = kLeftPointerColumn;
            break;
        default:
            break;
        }
        // Left on a page of a single name, or a page that changed under the pointer: the first
        // cell holds a name on every page.
        if (pastLast()) {
            state.pointerRow = kFirstRow;
            state.pointerColumn = kLeftPointerColumn;
        }
    }
    state.pointedPosition = static_cast<std::int16_t>(pointedPosition(state));
}

} // namespace browse
