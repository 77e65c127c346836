#pragma once

#include "support/book_fixture.hpp"
#include "support/keys.hpp"

namespace testing_support {

// Writes and loads a book of `recordCount` records (at least 2) whose names after the two
// reserved ones are "Name 003", "Name 004", ... in record order, so that sorted position p holds
// record p. Counts below 2 are set in memory afterwards, as a damaged user data file would.
void loadNumberedBook(Book& book, int recordCount);

// Opens the book with `opening`, then runs it until F10 (true) or until the keys run out (false).
bool runBook(Book& book, platform::Key opening, const Keys& keys = {});

} // namespace testing_support
