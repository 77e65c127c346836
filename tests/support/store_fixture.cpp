/*
 * Drives filing without a screen and turns its results into values a test can compare. appendNames
 * puts records behind the filed ones, fileNewRecords sorts them in, and filedOrder and startsText
 * show the index that results; FilingLog collects the names reported on the way.
 */
#include "support/store_fixture.hpp"

#include "store/alphabetize.hpp"

namespace testing_support {

void FilingLog::filing(std::string_view familyName) {
    filed.push_back(store::trimTrailingBlanks(familyName));
}

void FilingLog::comparing(std::string_view familyName) {
    compared.push_back(store::trimTrailingBlanks(familyName));
}

void FilingBook::write(const std::vector<store::AddressRecord>& names) {
    writeBook(dir(), names);
    load();
}

void appendNames(store::Book& book, const std::vector<store::AddressRecord>& names) {
    store::UserData& user = heldUser(book);
    // Taken before the count rises, so the records added below lie past the last filed one.
    heldIndex(book).lastFiledRecord = user.recordCount;
    store::WritableRecordFile& records = store::BookTestAccess::records(book);
    for (const auto& name : names) {
        records.buffer = name;
        // user refers to the book's own count: at 5, the next name becomes record 6.
        records.writeRecord(++user.recordCount);
    }
}

void fileNewRecords(store::Book& book, store::FilingProgress& progress) {
    store::alphabetizeNewRecords(book.records(), heldIndex(book), heldUser(book), progress);
}

std::vector<int> filedOrder(const store::Book& book) {
    std::vector<int> order;
    for (int p = store::kFirstNamePosition; p <= book.user().sortedCount; ++p)
        order.push_back(book.index().position[p]);
    return order;
}

std::string startsText(const store::SortIndex& index) {
    std::string text;
    for (int b = 1; b <= store::kBucketCount; ++b) {
        if (index.letterStart[b] == 0) continue;
        if (!text.empty()) text += ' ';
        // Bucket 3 gives 'C'; the last bucket gives '#'.
        text += b == store::kBucketCount ? '#' : static_cast<char>('A' + b - 1);
        text += "=" + std::to_string(index.letterStart[b]);
    }
    return text;
}

} // namespace testing_support
