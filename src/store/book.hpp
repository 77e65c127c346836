#pragma once

#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <filesystem>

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

    // Reads the user data file, then the sort index it counts, as the start-up does.
    void load();
};

} // namespace store
