#pragma once

#include "platform/key.hpp"

namespace kit {
struct Program;
}

namespace browse {

// The open book (the BookPage): 22 names a page with a pointer, paging, letter jumps and the
// detail panel. The record file is open while it is shown.

// Opens the book at the letter of the `opening` key (any other key opens bucket 27) and runs
// its key loop. Returns after F10, with the record file closed and the screen cleared.
void openBook(kit::Program& program, platform::Key opening);

// Sets pageTop from the letter start of `bucket` (1-26 for A-Z, 27 for the rest), puts the
// pointer on the first name and draws the whole screen: what a flow calls to open the book anew.
void openAt(kit::Program& program, int bucket);

// The full draw with the present pageTop and pointer cell; opens the record file.
void drawBookScreen(kit::Program& program);

// Writes the entries from pageTop on; the RecordBuffer then holds the last name drawn.
void drawPage(kit::Program& program);

// Works out pointedPosition, corrects a pointer past the last name by the rule of `lastKey`,
// erases the pointer where it stood and draws it. An empty book has no pointer.
void placePointer(kit::Program& program, platform::Key lastKey);

} // namespace browse
