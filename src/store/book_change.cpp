#include "store/book_change.hpp"

#include "platform/run_failure.hpp"
#include "store/alphabetize.hpp"
#include "store/commit.hpp"
#include "store/file_io.hpp"
#include "store/filing_progress.hpp"

#include <algorithm>
#include <cassert>

namespace store {

BookChange::BookChange(Book& book)
    : book_(book), user_(book.user_), index_(book.index_), length_(book.records_.length()),
      counted_(std::max<int>(book.user_.recordCount, kReservedRecords)), last_(counted_) {}

template <typename Work> void BookChange::orTakeBack(Work work) {
    try {
        work();
    } catch (...) {
        takeBack();
        throw;
    }
}

void BookChange::appendRecordBuffer() {
    assert(room() > 0);
    orTakeBack([&] {
        book_.records_.writeRecord(nextRecord());
        ++last_;
    });
}

void BookChange::append(std::span<const AddressRecord> names) {
    if (names.empty()) return;
    orTakeBack([&] {
        const int count = static_cast<int>(names.size());
        if (count > room())
            throw platform::RunFailure("no room for " + std::to_string(names.size()) +
                                       " names; the book has room for " + std::to_string(room()));
        book_.records_.appendRecords(nextRecord(), names);
        last_ += count;
    });
}

void BookChange::replace(std::span<const NumberedRecord> records) {
    replaced_.insert(replaced_.end(), records.begin(), records.end());
}

void BookChange::alsoCommit(std::string_view name, std::string bytes) {
    extra_ = ExtraFile{std::string(name), std::move(bytes)};
}

bool BookChange::commit(std::string_view today, FilingProgress& progress) {
    const bool appended = last_ > counted_;
    orTakeBack([&] {
        WritableRecordFile& records = book_.records_;
        UserData& user = book_.user_;
        SortIndex& index = book_.index_;
        if (appended) {
            if (user.recordCount < kReservedRecords) placeReservedRecords(index);
            index.lastFiledRecord = static_cast<std::int16_t>(counted_);
            user.recordCount = static_cast<std::int16_t>(last_);
            alphabetizeNewRecords(records, index, user, progress);
            // The new records first: after a power loss, a count must not show records never
            // written.
            records.syncToDisk();
        }
        // The commit may put a new record file in the place of the one open.
        records.closeRecordFile();

        std::vector<FileChange> files;
        std::string recordBytes, userData, order;
        if (!replaced_.empty()) {
            recordBytes = recordFileWith(readWholeFile(book_.dir_ / kRecordFile), replaced_);
            files.push_back({kRecordFile, recordBytes});
        }
        if (appended) {
            userData = formatUserData(user, today);
            order = formatSortIndex(index, user.recordCount);
            // The count first: should the disk fail between the renames and again at the next
            // start, a count past the old order makes the book refuse to open, where an order past
            // the old count would hide names.
            files.push_back({kUserDataFile, userData});
            files.push_back({kSortIndexFile, order});
        }
        if (extra_) files.push_back({extra_->name, extra_->bytes});
        if (!files.empty()) commitFiles(book_.dir_, files);
    });
    committed_ = true;
    return appended;
}

bool BookChange::commit(std::string_view today) {
    SilentFiling quietly;
    return commit(today, quietly);
}

void BookChange::takeBack() {
    if (committed_ || commitUnderWay(book_.dir_)) return;
    book_.user_ = user_;
    book_.index_ = index_;
    last_ = counted_;
    try {
        book_.records_.cutBackTo(length_);
    } catch (const platform::RunFailure&) {
        // The failure that ends the change is the one to tell; the records stay uncounted.
    }
}

} // namespace store
