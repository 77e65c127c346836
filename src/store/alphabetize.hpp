#pragma once

namespace store {

struct Book;
class FilingProgress;

// Files records lastFiledRecord+1 .. recordCount into the order, reporting each name to
// `progress`. Saves nothing: the caller saves the order with the count that goes with it. Opens the
// record file if it is closed.
void alphabetizeNewRecords(Book& book, FilingProgress& progress);

// Empties the order and files every record again; saves the index file, not the user data.
void redoAlphabeticalOrder(Book& book, FilingProgress& progress);

} // namespace store
