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
        // Every key is as long: all of them in one string, not one allocation each.
        keys_.reserve(records_.size() * blankKey_.size());
        for (const auto& record : records_)
            appendSortKey(keys_, record);
    }
    const AddressRecord& record(int n) const {
        const auto i = index(n);
        return i < records_.size() ? records_[i] : blank_;
    }
    std::string_view key(int n) const {
        const auto i = index(n);
        return i < records_.size()
                   ? std::string_view(keys_).substr(i * blankKey_.size(), blankKey_.size())
                   : std::string_view(blankKey_);
    }

private:
    static std::size_t index(int n) { return static_cast<std::size_t>(std::max(n, 1) - 1); }

    std::vector<AddressRecord> records_;
    std::string keys_; // of records_, one after another
    AddressRecord blank_;
    std::string blankKey_ = sortKey(blank_);
};

// The names at positions from .. from + count - 1 of the order, as a scan compared them.
class ScannedPositions final : public ScannedNames {
public:
    ScannedPositions(const FilingRecords& records, const SortIndex& index, int from, int count)
        : records_(records), index_(index), from_(from), count_(count) {}
    int size() const override { return count_; }
    std::string_view operator[](int i) const override {
        return records_.record(index_.position[from_ + i]).field(Field::family_name);
    }

private:
    const FilingRecords& records_;
    const SortIndex& index_;
    int from_, count_;
};

// Files records by insertion. A record goes to the first position from its start whose key is
// greater than its own (a string_view compares chars as unsigned). While the filed keys ascend,
// that is their upper bound, found by halving; an order that does not (an old book, names edited
// since, or a start past a name's place) is scanned one position after another.
class Filing {
public:
    Filing(RecordFile& file, SortIndex& index, int filled) : records_(file), index_(index) {
        for (int p = kFirstNamePosition + 1; p <= filled && ascending_; ++p)
            ascending_ = !(keyAt(p) < keyAt(p - 1));
    }

    // `filled` is the number of filled positions, at least 2 and below kMaxRecords.
    void file(int r, int filled, FilingProgress& progress) {
        progress.filing(records_.record(r).field(Field::family_name));
        const std::string_view key = records_.key(r);
        const int bucket = letterBucket(key);

        // A start read from a damaged file may point anywhere: never before position 3, and the
        // scan ends at the last filled position whatever the start says. An unset start is 0.
        const int start = std::max<int>(index_.letterStart[bucket], kFirstNamePosition);
        const int at = place(key, start, filled);
        const int compared = std::min(at, filled) - start + 1;
        if (compared > 0) progress.compared(ScannedPositions(records_, index_, start, compared));
        if (at > kFirstNamePosition && key < keyAt(at - 1)) ascending_ = false;

        std::copy_backward(index_.position.begin() + at, index_.position.begin() + filled + 1,
                           index_.position.begin() + filled + 2);
        index_.position[at] = static_cast<std::int16_t>(r);

        if (index_.letterStart[bucket] == 0)
            index_.letterStart[bucket] = static_cast<std::int16_t>(at);
        for (int b = bucket + 1; b <= kBucketCount; ++b)
            if (index_.letterStart[b] > 0) ++index_.letterStart[b];
    }

private:
    std::string_view keyAt(int p) const { return records_.key(index_.position[p]); }

    int place(std::string_view key, int start, int filled) const {
        if (!ascending_) {
            for (int p = start; p <= filled; ++p)
                if (key < keyAt(p)) return p;
            return filled + 1;
        }
        int low = std::min(start, filled + 1), high = filled + 1;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (key < keyAt(middle))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    const FilingRecords records_;
    SortIndex& index_;
    bool ascending_ = true;
};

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
    Filing filing(records, index, filled);
    for (int r = first; r <= last; ++r) {
        filing.file(r, filled, progress);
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
