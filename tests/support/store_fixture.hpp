#pragma once

#include "store/address_record.hpp"
#include "store/book.hpp"
#include "store/filing_progress.hpp"
#include "support/book_fixture.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// What an alphabetizing run reported: together, the names show where a scan began and stopped.
struct FilingLog final : store::FilingProgress {
    void begin() override { ++begun; }
    void filing(std::string_view familyName) override;
    void comparing(std::string_view familyName) override;

    int begun = 0;
    std::vector<std::string> filed;    // trimmed family names, in the order reported
    std::vector<std::string> compared; // the same for the names compared with
};

// A book in a temporary directory, without a screen, and the log of its filing.
struct FilingBook : TempDir, store::Book {
    FilingBook() : store::Book(path()) {}

    // writeBook, then loads the files the way the start-up does.
    void write(const std::vector<store::AddressRecord>& names);
    std::string file(std::string_view name) const { return readFile(dir() / name); }

    FilingLog log;
};

// Writes names as the next records, counted and waiting to be filed, as a change does before it
// files them.
void appendNames(store::Book& book, const std::vector<store::AddressRecord>& names);

// Files the records appended into the order, as a change does at its commit; saves nothing.
void fileNewRecords(store::Book& book, store::FilingProgress& progress);

// Record numbers at positions 3 to sortedCount.
std::vector<int> filedOrder(const store::Book& book);

// The letter starts that are set, e.g. "A=3 C=5 #=4" (# for the bucket of all other initials).
std::string startsText(const store::SortIndex& index);

} // namespace testing_support
