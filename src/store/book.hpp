#pragma once

#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <filesystem>
#include <string_view>
#include <vector>

namespace store {

// The book's files and what is held of them in memory: the user data, the alphabetical order and
// the record file with its one record.
struct Book {
    explicit Book(std::filesystem::path bookDir)
        : dir(std::move(bookDir)), records(dir / kRecordFile) {}

    std::filesystem::path dir;
    UserData user;
    SortIndex index;
    RecordFile records;

    // Completes or takes back a save that was interrupted, then reads the user data file and the
    // sort index it counts, as the start-up does.
    void load();
    // The same reads for a program that does not hold the book's lock and so must not write: an
    // interrupted save is left to the next program that opens the book, and a save under way is
    // waited out (the user data file must read the same before and after the order). Fails when a
    // save stays unfinished.
    void loadWithoutRecovery();

    // Records 1 to recordCount, read from the record file without writing to it (a record the file
    // lacks reads as blanks).
    std::vector<AddressRecord> readRecords() const;
};

// Which of the book's three files a directory holds.
struct BookFiles {
    std::vector<std::string_view> present, missing;
};
BookFiles bookFiles(const std::filesystem::path& dir);

} // namespace store
