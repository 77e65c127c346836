#pragma once

namespace store {

class FilingProgress;
class RecordFile;
struct SortIndex;
struct UserData;

// The filing that the book's own operations run (Book::redoAlphabeticalOrder, BookChange::commit)
// on the book's parts.

// Files records lastFiledRecord+1 .. user.recordCount of `records` into `index`, counting them in
// user.sortedCount and reporting each name to `progress`. Saves nothing: the caller saves the
// order with the count that goes with it. Opens the record file if it is closed.
void alphabetizeNewRecords(RecordFile& records, SortIndex& index, UserData& user,
                           FilingProgress& progress);

// Empties the order and files every record again. Saves nothing.
void redoAlphabeticalOrder(RecordFile& records, SortIndex& index, UserData& user,
                           FilingProgress& progress);

} // namespace store
