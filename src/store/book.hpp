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

    // Completes or takes back a save that was interrupted, then reads the user data file and the
    // sort index it counts, as the start-up does.
    void load();
    // Saves the order and the user data file as one change: an order that files names the user
    // data file does not count would hide the last names of the order.
    void saveOrderAndUserData(std::string_view today);
};

} // namespace store
