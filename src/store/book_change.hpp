#pragma once

#include "store/address_record.hpp"
#include "store/book.hpp"
#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace store {

class FilingProgress;

// One change of the book, as the add flow, an import and a sync make it: new names appended after
// the last record, records replaced, and one more file of the book's folder (the sync's state),
// committed with the count and the order as one change.
//
// New names are written at once, after the counted records, where no count reaches them; the
// commit files them into the order and saves the count with it. A change that is never committed
// leaves them so, uncounted, for the next add to show as its first forms. A failure takes the
// change back: the count and the order in memory as they were, and the record file cut back to
// its length when the change began, so that no record of a failed change, whole or torn, is left
// after the counted ones. A commit whose journal is whole stands (the next start completes it, and
// its count needs the records).
class BookChange {
public:
    // Begins a change of `book`, which must be loaded and stay so until the change is over.
    explicit BookChange(Book& book);
    BookChange(const BookChange&) = delete;
    BookChange& operator=(const BookChange&) = delete;

    // The record number the next name appended takes: after the last record in use, and after the
    // two reserved ones even in a book whose count says it lacks them, so that a new name is never
    // filed over them.
    int nextRecord() const { return last_ + 1; }
    // How many more names the book has room for (of kMaxRecords in all).
    int room() const { return kMaxRecords - last_; }

    // Writes the RecordBuffer as the next record, as the add flow writes a form ended with Enter.
    // The book must have room.
    void appendRecordBuffer();
    // Writes `names` as the next records, in one write. A RunFailure, and nothing written, when the
    // book has no room for all of them.
    void append(std::span<const AddressRecord> names);
    // Records to replace in the commit, by a new record file renamed over the old one rather than
    // each written in place: a write in place cut off halfway (a power loss tears a write) would
    // leave a name neither old nor new.
    void replace(std::span<const NumberedRecord> records);
    // A file of the book's folder (one that store::commitFiles may replace) to commit with the
    // book's.
    void alsoCommit(std::string_view name, std::string bytes);

    // Counts the names appended, files them into the order, reporting to `progress`, and saves the
    // records replaced, the count, the order and the file of alsoCommit as one change
    // (store::commitFiles), the user data dated `today`. Saves nothing for a change that holds
    // nothing. Closes the record file. Returns whether names were appended.
    bool commit(std::string_view today, FilingProgress& progress);
    // The same, filing where nobody watches.
    bool commit(std::string_view today);

    // Takes the change back, for a failure of the caller's own between its writes (the add flow's
    // forms); a failure of the change's own writes and of its commit takes it back already. A
    // change committed stays.
    void takeBack();

private:
    template <typename Work> void orTakeBack(Work work);

    Book& book_;
    // What takeBack restores.
    UserData user_;
    SortIndex index_;
    off_t length_;
    int counted_; // the last record before the change
    int last_;    // the last record written
    bool committed_ = false;
    std::vector<NumberedRecord> replaced_;
    struct ExtraFile {
        std::string name, bytes;
    };
    std::optional<ExtraFile> extra_;
};

} // namespace store
