#pragma once

#include "support/book_fixture.hpp"

#include <string_view>

namespace testing_support {

// Writes and loads a book of `recordCount` records (at least 2) whose names after the two
// reserved ones are "Name 003", "Name 004", ... in record order, so that sorted position p holds
// record p. Counts below 2 are set in memory afterwards, as a damaged user data file would.
void loadNumberedBook(Book& book, int recordCount);

// Queues keys named by blank-separated words: up down left right pgup pgdn home end ins del
// enter esc f1 to f10; any other word is typed as its characters.
void pressKeys(platform::MemoryKeyboard& keyboard, std::string_view words);

// Opens the book with `opening`, then runs it until F10 (true) or until the keys run out (false).
bool runBook(Book& book, platform::Key opening, std::string_view words = "");

} // namespace testing_support
