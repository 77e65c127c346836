#pragma once

#include "store/address_record.hpp"
#include "store/colour_scheme.hpp"
#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class FilingProgress;

// The book's files and what is held of them in memory: the user data, the alphabetical order and
// the record file with its one record. Screens and commands read through it and change the book
// only by its operations; names are added, and records replaced in a sync, by a BookChange.
class Book {
public:
    explicit Book(std::filesystem::path bookDir)
        : dir_(std::move(bookDir)), records_(dir_ / kRecordFile) {}

    const std::filesystem::path& dir() const { return dir_; }
    const UserData& user() const { return user_; }
    const SortIndex& index() const { return index_; }
    // The record file's reading side, and the one record held in memory, which the form editor
    // changes before replaceRecord writes it.
    RecordFile& records() { return records_; }
    const RecordFile& records() const { return records_; }

    // Completes or takes back a save that was interrupted, then reads the user data file and the
    // sort index it counts, as the start-up does.
    void load();
    // load(), for a program that holds the book's lock to change it: also cuts away the part of a
    // record that a power loss tore from the end of an append. Readers leave it: they read only
    // the counted records, and must not write.
    void loadToChange();
    // The same reads for a program that does not hold the book's lock and so must not write: an
    // interrupted save is left to the next program that opens the book, and a save under way is
    // waited out (the user data file must read the same before and after the order). Fails when a
    // save stays unfinished.
    void loadWithoutRecovery();
    // Reads the order from its file again.
    void reloadSortIndex();

    // Records 1 to recordCount, read from the record file without writing to it (a record the file
    // lacks reads as blanks).
    std::vector<AddressRecord> readRecords() const;

    // Writes the RecordBuffer over record n, as the edit flow saves a name. Record 1, the heading,
    // is never written, nor a number past the book's 500 records: an old book's order may send a
    // position to record 0 (read as record 1) or past the book, and such a name is shown only.
    void replaceRecord(int n);

    // Values of the user data file, kept in memory until saveUserData.
    void setMemo(std::string memo) { user_.memo = std::move(memo); }
    void setColours(const ColourScheme& colours) { user_.colours = colours; }
    void setLabelGap(std::int16_t gap) { user_.labelGap = gap; }
    // Replaces the user data file whole, dated `today`.
    void saveUserData(std::string_view today);

    // Empties the order and files every record again, reporting to `progress`; saves the index
    // file, not the user data, which takes the new sortedCount at its next save.
    void redoAlphabeticalOrder(FilingProgress& progress);

private:
    friend class BookChange;
    // For tests, which set up in memory what a damaged or unusual file would give.
    friend struct BookTestAccess;

    std::filesystem::path dir_;
    UserData user_;
    SortIndex index_;
    WritableRecordFile records_;
};

// Which of the book's three files a directory holds.
struct BookFiles {
    std::vector<std::string_view> present, missing;
};
BookFiles bookFiles(const std::filesystem::path& dir);

} // namespace store
