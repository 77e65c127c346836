/*
 * Builds a full book on disk in a temporary directory and deletes it again. The constructor starts
 * from a new book, writes the name records over it, then saves an order and counts to match.
 */
#include "bench_book.hpp"

#include "store/new_book.hpp"
#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

BenchBook::BenchBook(const std::function<store::AddressRecord(int n)>& record) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kardello-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path only after this call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    store::writeNewBook(dir_, "12-22-2026");
    store::WritableRecordFile records(dir_ / store::kRecordFile);
    for (int n = store::kFirstNamePosition; n <= store::kMaxRecords; ++n) {
        records.buffer = record(n);
        records.writeRecord(n);
    }
    store::SortIndex index;
    for (int p = 1; p <= store::kMaxRecords; ++p)
        index.position[p] = static_cast<std::int16_t>(p);
    store::saveSortIndex(dir_, index, store::kMaxRecords);
    // Loaded rather than made afresh, so the fields not set here keep what the new book wrote.
    store::UserData user = store::loadUserData(dir_);
    user.recordCount = user.sortedCount = store::kMaxRecords;
    store::saveUserData(dir_, user, "12-22-2026");
}

BenchBook::~BenchBook() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}
