#pragma once

#include "store/address_record.hpp"

#include <filesystem>
#include <functional>

// A full book of 500 records for the benchmarks, in a temporary directory removed with its files:
// the two reserved records of a new book, then records 3 to 500 as `record(n)` makes them, an
// order that is simply record order (a redo makes its own) and counts of 500.
class BenchBook {
public:
    explicit BenchBook(const std::function<store::AddressRecord(int n)>& record);
    ~BenchBook();
    BenchBook(const BenchBook&) = delete;
    BenchBook& operator=(const BenchBook&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};
