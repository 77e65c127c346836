#pragma once

#include "kit/browse_state.hpp"

#include <cstdint>

namespace browse {

// The page: 22 cells in rows 6 to 16, a left and a right one in each row, the pointer in the
// column just before its entry.
constexpr int kFirstRow = 6;
constexpr int kLastRow = 16;
constexpr int kLeftPointerColumn = 2;
constexpr int kRightPointerColumn = 42;
constexpr int kPageCells = 22;
constexpr int kPageTurn = 20;
constexpr int kLeftListColumn = 3;
constexpr int kRightListColumn = 43;

// The state lives in the Program, below the screens; the pointer starts in the first cell.
using kit::BrowseState;
static_assert(BrowseState{}.pointerRow == kFirstRow &&
              BrowseState{}.pointerColumn == kLeftPointerColumn);

// The last sorted position that holds a name: recordCount, kept within the index so that no
// position outside it is ever read.
int lastPosition(int recordCount);

// The first position shown when the book opens at a bucket whose letter start is `start`.
std::int16_t openingPageTop(int start, int last);
std::int16_t pageBack(int pageTop);
std::int16_t pageForward(int pageTop, int last);

// The sorted position in front of which the pointer stands.
int pointedPosition(const BrowseState& state);

// Left and Right switch the column, Up and Down move a row with wrapping; the page stays.
void movePointer(BrowseState& state, unsigned char scan);

// Works out pointedPosition and brings a pointer that stands past the last name back onto a name,
// by the rule of the key (scan code) that moved it there.
void settlePointer(BrowseState& state, unsigned char scan, int last);

} // namespace browse
