#include "store/alphabetize.hpp"

#include "platform/run_failure.hpp"
#include "store/filing_progress.hpp"
#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace store {

namespace {

// The records of the book as a filing run reads them, from one read of the file, with their sort
// keys: a run compares each record many times. Numbers are taken as readRecord takes them.
class FilingRecords {
public:
    explicit FilingRecords(RecordFile& file) : records_(file.readAll()) {
        keys_.reserve(records_.size());
        for (const auto& record : records_)
            keys_.push_back(sortKey(record));
    }
    const AddressRecord& record(int n) const {
        const auto i = index(n);
        return i < records_.size() ? records_[i] : blank_;
    }
    const std::string& key(int n) const {
        const auto i = index(n);
        return i < keys_.size() ? keys_[i] : blankKey_;
    }

private:
    static std::size_t index(int n) { return static_cast<std::size_t>(std::max(n, 1) - 1); }

    std::vector<AddressRecord> records_;
    std::vector<std::string> keys_;
    AddressRecord blank_;
    std::string blankKey_ = sortKey(blank_);
};

// Files record r by insertion. `filled` is the number of filled positions, at least 2 and below
// kMaxRecords.
void fileRecord(const FilingRecords& records, SortIndex& index, int filled, int r,
                FilingProgress& progress) {
    progress.filing(records.record(r).field(Field::family_name));
    const std::string& key = records.key(r);
    const int bucket = letterBucket(key);

    // A start read from a damaged file may point anywhere: never before position 3, and the scan
    // ends at the last filled position whatever the start says. An unset start is 0.
    const int start = std::max<int>(index.letterStart[bucket], kFirstNamePosition);
    int at = filled + 1;
    for (int p = start; p <= filled; ++p) {
        const int compared = index.position[p];
        progress.comparing(records.record(compared).field(Field::family_name));
        if (key < records.key(compared)) { // std::string compares chars as unsigned
            at = p;
            break;
        }
    }
    std::copy_backward(index.position.begin() + at, index.position.begin() + filled + 1,
                       index.position.begin() + filled + 2);
    index.position[at] = static_cast<std::int16_t>(r);

    if (index.letterStart[bucket] == 0) index.letterStart[bucket] = static_cast<std::int16_t>(at);
    for (int b = bucket + 1; b <= kBucketCount; ++b)
        if (index.letterStart[b] > 0) ++index.letterStart[b];
}

} // namespace

void alphabetizeNewRecords(RecordFile& records, SortIndex& index, UserData& user,
                           FilingProgress& progress) {
    records.openRecordFile();

    const int first = index.lastFiledRecord + 1;
    const int last = user.recordCount;
    // The positions held are those of the records already filed. A sorted count that disagrees
    // (a damaged user data file, or an old redo of a tiny book) would have the scan read positions
    // never loaded, or file new names over loaded ones.
    int filled = std::max<int>(index.lastFiledRecord, kReservedRecords);
    // Only counts that disagree with each other can ask for more positions than a book has.
    if (last >= first && filled + (last - first + 1) > kMaxRecords)
        throw platform::RunFailure("the order has no room for " + std::to_string(last - first + 1) +
                                   " more names after " + std::to_string(filled) + " positions");

    progress.begin();
    const FilingRecords filing(records);
    for (int r = first; r <= last; ++r) {
        fileRecord(filing, index, filled, r, progress);
        user.sortedCount = static_cast<std::int16_t>(++filled);
    }
    progress.end();
    index.lastFiledRecord = static_cast<std::int16_t>(last);
}

void redoAlphabeticalOrder(RecordFile& records, SortIndex& index, UserData& user,
                           FilingProgress& progress) {
    index.letterStart.fill(0);
    index.position.fill(0);
    placeReservedRecords(index);
    // Record 3 is the seed. A book without it has nothing to file, and its counts must not claim
    // records it does not have.
    const int seeded = std::min<int>(user.recordCount, kFirstNamePosition);
    if (seeded == kFirstNamePosition) {
        index.position[kFirstNamePosition] = kFirstNamePosition;
        records.readRecord(kFirstNamePosition);
        index.letterStart[letterBucket(sortKey(records.buffer))] = kFirstNamePosition;
    }
    index.lastFiledRecord = user.sortedCount = static_cast<std::int16_t>(seeded);
    alphabetizeNewRecords(records, index, user, progress);
}

} // namespace store
