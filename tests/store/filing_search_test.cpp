// The filing finds a name's place by halving while the order ascends: on random books, sound and
// damaged, it must leave what a scan of one position after another leaves, and report the same
// names compared.
#include "support/store_fixture.hpp"

#include "store/alphabetize.hpp"
#include "store/user_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using store::AddressRecord;
using store::SortIndex;
using testing_support::FilingBook;
using testing_support::person;

// Filing as a plain scan: each record compared in turn with the names from its bucket's start.
struct PlainFiling {
    std::vector<AddressRecord> records;
    SortIndex index;
    std::vector<std::string> compared;

    AddressRecord record(int n) const {
        const auto i = static_cast<std::size_t>(std::max(n, 1) - 1);
        return i < records.size() ? records[i] : AddressRecord{};
    }
    std::string key(int n) const { return store::sortKey(record(n)); }

    void file(int r, int filled) {
        const std::string k = key(r);
        const int bucket = store::letterBucket(k);
        int at = filled + 1;
        for (int p = std::max<int>(index.letterStart[bucket], store::kFirstNamePosition);
             p <= filled; ++p) {
            compared.push_back(store::trimTrailingBlanks(
                record(index.position[p]).field(store::Field::family_name)));
            if (k < key(index.position[p])) {
                at = p;
                break;
            }
        }
        for (int p = filled; p >= at; --p)
            index.position[p + 1] = index.position[p];
        index.position[at] = static_cast<std::int16_t>(r);
        if (index.letterStart[bucket] == 0)
            index.letterStart[bucket] = static_cast<std::int16_t>(at);
        for (int b = bucket + 1; b <= store::kBucketCount; ++b)
            if (index.letterStart[b] > 0) ++index.letterStart[b];
    }
};

// Family names of few letters, so that keys repeat and share long beginnings, with initials of
// every kind: both cases, digits, blanks, and bytes that sort after Z.
AddressRecord randomName(std::mt19937& random) {
    static constexpr std::string_view initials = "AaBbMmZz09 [\x8e";
    static constexpr std::string_view letters = "aabmz";
    std::string family;
    if (random() % 10 != 0) family += initials[random() % initials.size()];
    for (int n = static_cast<int>(random() % 4); n > 0; --n)
        family += letters[random() % letters.size()];
    return person(family, random() % 2 ? "Ann" : "ann");
}

TEST(FilingSearch, LeavesWhatAPlainScanLeavesOnRandomBooks) {
    std::mt19937 random(33);
    for (int bookNumber = 0; bookNumber < 300; ++bookNumber) {
        SCOPED_TRACE(bookNumber);
        // The filed names; then, in one book of three, an order that was damaged or written
        // before names were edited: positions shuffled and letter starts anywhere.
        std::vector<AddressRecord> filed(random() % 40);
        for (auto& name : filed)
            name = randomName(random);
        FilingBook book;
        book.write(filed);
        SortIndex& index = heldIndex(book);
        const int count = book.user().recordCount;
        if (bookNumber % 3 == 0) {
            std::shuffle(index.position.begin() + store::kFirstNamePosition,
                         index.position.begin() + count + 1, random);
            for (int b = 1; b <= store::kBucketCount; ++b)
                if (random() % 4 == 0)
                    index.letterStart[b] =
                        static_cast<std::int16_t>(static_cast<int>(random() % (count + 4)) - 1);
        }
        std::vector<AddressRecord> added(1 + random() % 60);
        for (auto& name : added)
            name = randomName(random);
        testing_support::appendNames(book, added);

        PlainFiling plain{book.records().readAll(), index, {}};
        const bool redo = bookNumber % 2 == 1;
        int filled = store::kFirstNamePosition;
        if (redo) {
            plain.index.letterStart.fill(0);
            plain.index.position.fill(0);
            store::placeReservedRecords(plain.index);
            plain.index.position[store::kFirstNamePosition] = store::kFirstNamePosition;
            plain.index.letterStart[store::letterBucket(plain.key(store::kFirstNamePosition))] =
                store::kFirstNamePosition;
            book.redoAlphabeticalOrder(book.log);
        } else {
            filled = std::max<int>(index.lastFiledRecord, store::kReservedRecords);
            testing_support::fileNewRecords(book, book.log);
        }
        for (int r = filled + 1; r <= count + static_cast<int>(added.size()); ++r, ++filled)
            plain.file(r, filled);

        EXPECT_EQ(book.index().position, plain.index.position);
        EXPECT_EQ(book.index().letterStart, plain.index.letterStart);
        EXPECT_EQ(book.log.compared, plain.compared);
    }
}

} // namespace
