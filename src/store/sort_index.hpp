#pragma once

#include "store/address_record.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace store {

constexpr std::string_view kSortIndexFile = "Order.kdl";
constexpr int kBucketCount = 27;

// Record 1 heads the book and record 2 is its owner's own entry, the letterhead of letters; they
// stand at positions 1 and 2 for good, and the names proper are the records after them.
constexpr int kOwnerRecord = 2;
constexpr int kReservedRecords = kOwnerRecord;
// The first sorted position of the alphabetical order.
constexpr int kFirstNamePosition = kReservedRecords + 1;

// Alphabetical order of the book: sorted position to record number, and the first sorted
// position of each initial-letter bucket (1-26 for A-Z, 27 for everything else).
struct SortIndex {
    std::array<std::int16_t, kMaxRecords + 1> position{};     // [1..500]; [0] unused
    std::array<std::int16_t, kBucketCount + 1> letterStart{}; // [1..27]; [0] unused
    std::int16_t lastFiledRecord = 0;                         // held in memory only

    friend bool operator==(const SortIndex&, const SortIndex&) = default;
};

// Puts the records that head the book at their own positions.
inline void placeReservedRecords(SortIndex& index) {
    for (int p = 1; p <= kReservedRecords; ++p)
        index.position[p] = static_cast<std::int16_t>(p);
}

// 1-26 for a letter in either case, 27 for every other character.
int letterBucket(unsigned char first);
inline int letterBucket(std::string_view text) {
    return letterBucket(text.empty() ? static_cast<unsigned char>(' ')
                                     : static_cast<unsigned char>(text[0]));
}

// family_name (20) then first_name (15), a-z turned to A-Z: always 35 characters.
std::string sortKey(const AddressRecord& record);
// The same key after `out`: a filing run keeps all of its keys in one string.
void appendSortKey(std::string& out, const AddressRecord& record);

// Reads 27 letter starts and `recordCount` record numbers, both taken as they are. Too few numbers,
// a value that is no 16-bit number or a count outside 0..500 is a RunFailure.
SortIndex parseSortIndex(std::string_view bytes, int recordCount);
// The file's bytes: one number a line, each as sign place, digits, blank, CR LF.
std::string formatSortIndex(const SortIndex& index, int recordCount);

SortIndex loadSortIndex(const std::filesystem::path& dir, int recordCount);
// Replaces the file whole: a failed save leaves the old file as it was.
void saveSortIndex(const std::filesystem::path& dir, const SortIndex& index, int recordCount);

} // namespace store
