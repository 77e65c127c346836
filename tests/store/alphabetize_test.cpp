/*
 * Drives the filing of appended names into a book's alphabetical order, and the complete rebuild
 * of that order. A test writes names that are already filed, appends new ones or damages the held
 * index or counts, runs the filing or the redo, and reads the order back as record numbers from
 * position 3. Names take records 3 on, so a new name's number shows where it landed. The book's
 * log goes into each run and gathers what was compared and filed, which shows how a result was
 * reached as well as what it was.
 */
#include "support/store_fixture.hpp"

#include "platform/run_failure.hpp"
#include "store/alphabetize.hpp"
#include "store/user_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using store::AddressRecord;
using testing_support::appendNames;
using testing_support::filedOrder;
using testing_support::FilingBook;
using testing_support::person;
using testing_support::startsText;

// Everything an alphabetizing run must leave, whatever it filed.
void expectSettled(const FilingBook& book) {
    // Positions count from 1, and the first two belong to records 1 and 2, so a name filed too low
    // would show here.
    EXPECT_EQ(book.index().position[1], 1);
    EXPECT_EQ(book.index().position[2], 2);
    EXPECT_EQ(book.index().lastFiledRecord, book.user().recordCount);
}

TEST(AlphabetizeNewRecords, FilesOneNameByInsertion) {
    struct Case {
        const char* what;
        std::vector<AddressRecord> filed; // records 3 on, already in order
        AddressRecord added;
        std::vector<int> order;            // record numbers from position 3 afterwards
        std::vector<std::string> compared; // the names the scan read, in order
        // A bucket without a start is left out of this text. The # is bucket 27, which takes the
        // empty family name and those whose first byte is no letter.
        const char* starts;
    };
    // In the case of equal keys, the new Baker is record 6. Its scan begins at B=3, passes the two
    // equal names and stops at Carter in position 5, so 6 goes there and Carter moves to 6. B
    // keeps its start and C grows from 5 to 6.
    const Case cases[] = {
        {"first name of an empty book: no comparison", {}, person("Smith", "Anna"), {3}, {}, "S=3"},
        {"equal keys: after all of them",
         {person("Baker", "Ann"), person("Baker", "Ann"), person("Carter", "Joe")},
         person("Baker", "Ann"),
         {3, 4, 6, 5},
         {"Baker", "Baker", "Carter"},
         "B=3 C=6"},
        {"before its bucket's first: the start stays, later set starts grow",
         {person("Adams"), person("Brown"), person("Clark"), person("Zane")},
         person("Bell"),
         {3, 7, 4, 5, 6},
         {"Brown"},
         "A=3 B=4 C=6 Z=7"},
        {"bucket without a start: scanned from position 3, on past other buckets",
         {person("Adams"), person("Clark")},
         person("Baker"),
         {3, 5, 4},
         {"Adams", "Clark"},
         "A=3 B=4 C=5"},
        {"greater than every name: at sortedCount + 1",
         {person("Adams"), person("Clark")},
         person("Young"),
         {3, 4, 5},
         {"Adams", "Clark"},
         "A=3 C=4 Y=5"},
        {"a shorter family name before a longer one it begins",
         {person("Smithers")},
         person("Smith"),
         {4, 3},
         {"Smithers"},
         "S=3"},
        {"equal family names by first name",
         {person("Lee", "Mark")},
         person("Lee", "Anna"),
         {4, 3},
         {"Lee"},
         "L=3"},
        {"digit initial: bucket 27, no letter start changes",
         {person("Adams"), person("Clark")},
         person("4 Seasons"),
         {5, 3, 4},
         {"Adams"},
         "A=3 C=4 #=3"},
        {"empty family name: bucket 27",
         {person("Adams")},
         person("", "Zoe"),
         {4, 3},
         {"Adams"},
         "A=3 #=3"},
        {"a letter name adds 1 to the set start of bucket 27",
         {person("Adams"), person("9 Lives")},
         person("Baker"),
         {4, 3, 5},
         {"9 Lives", "Adams"},
         "A=4 B=5 #=4"},
        {"lower-case initial files like a capital",
         {person("Davis"), person("Dunn")},
         person("de Vries"),
         {3, 5, 4},
         {"Davis", "Dunn"},
         "D=3"},
        {"lower-case key equals the capitalised one",
         {person("Vance", "Ed")},
         person("vance", "Ed"),
         {3, 4},
         {"Vance"},
         "V=3"},
        {"bytes compare unsigned: 142 after Z",
         {person("Zimmer")},
         person("\x8e"
                "berg"),
         {3, 4},
         {"Zimmer"},
         "Z=3 #=4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBook book;
        // These names are in order from the outset, so the one appended next is all that is left
        // to file.
        book.write(c.filed);
        appendNames(book, {c.added});
        testing_support::fileNewRecords(book, book.log);

        EXPECT_EQ(filedOrder(book), c.order);
        // The order alone would not show where the scan began. Bell lands at position 4 from
        // either start, but a scan from position 3 would have read Adams before Brown.
        EXPECT_EQ(book.log.compared, c.compared);
        // Starts grow by bucket number, not by where the bucket's names stand. Baker therefore
        // adds 1 to the start of bucket 27 although 9 Lives sorts before it, and a name filed in
        // bucket 27 leaves the letters' starts as they were.
        EXPECT_EQ(startsText(book.index()), c.starts);
        EXPECT_EQ(book.user().sortedCount, book.user().recordCount);
        expectSettled(book);
    }
}

TEST(AlphabetizeNewRecords, FilesSeveralNamesInRecordOrder) {
    FilingBook book;
    book.write({person("Moss", "Ian"), person("Ward")});
    // The new names are records 5, 6 and 7. Record 5 goes after its equal, record 3; Adams then
    // takes position 3 and pushes the rest up; record 7 goes after both equals. Ward moves from
    // position 4 to 7, one step for each name, and W follows it.
    appendNames(book, {person("Moss", "Ian"), person("Adams"), person("moss", "ian")});
    testing_support::fileNewRecords(book, book.log);

    EXPECT_EQ(filedOrder(book), (std::vector<int>{6, 3, 5, 7, 4}));
    EXPECT_EQ(startsText(book.index()), "A=3 M=4 W=7");
    expectSettled(book);
    // One run covers all three names, so the log sees a single beginning.
    EXPECT_EQ(book.log.begun, 1);
    EXPECT_EQ(book.log.filed, (std::vector<std::string>{"Moss", "Adams", "moss"}));
}

TEST(AlphabetizeNewRecords, BeginsEvenWithNothingToFileAndSavesNothing) {
    FilingBook book;
    book.write({person("Adams")});
    appendNames(book, {person("Baker")});
    // With the order file gone, finding one afterwards would mean that the filing had saved it.
    std::filesystem::remove(book.dir() / store::kSortIndexFile);
    testing_support::fileNewRecords(book, book.log);
    // Nothing is left to file by now, yet this run is counted as begun while the list of filed
    // names stays as it was.
    testing_support::fileNewRecords(book, book.log);

    EXPECT_EQ(book.log.begun, 2);
    EXPECT_EQ(book.log.filed, (std::vector<std::string>{"Baker"}));
    expectSettled(book);
    // The caller saves the order together with the count that goes with it.
    EXPECT_FALSE(std::filesystem::exists(book.dir() / store::kSortIndexFile));
}

// Letter-only family names with repeats, in an order unlike the sorted one.
std::vector<AddressRecord> scrambledNames() {
    // Case does not count in a key, so Smith and smith with Ann and ann make four records of one
    // key.
    const char* families[] = {"Smith",   "smith",   "Lee",  "Ng",       "Nguyen",
                              "O'Brien", "MacLeod", "Mack", "van Dyke", "Zhou",
                              "Abbott",  "Young",   "Bell", "Bellamy"};
    const char* firsts[] = {"Ann", "", "Ben", "ann"};
    std::vector<AddressRecord> names;
    // The running number in the third field makes each record distinct even where keys are equal.
    for (const char* family : families)
        for (const char* first : firsts)
            names.push_back(person(family, first, std::to_string(names.size())));
    // The seed is fixed so that a failure can be repeated. The test does not depend on the
    // particular shuffle, since the expected order is worked out from the same names.
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    return names;
}

TEST(RedoAlphabeticalOrder, RebuildsAscendingOrderWithEqualKeysInRecordOrder) {
    FilingBook book;
    // The fixture writes the order as a stable sort of the keys with each bucket's first position:
    // what a redo must rebuild from any index, however damaged.
    book.write(scrambledNames());
    const std::string sorted = book.file(store::kSortIndexFile);
    auto& index = heldIndex(book);
    // The end is exclusive, hence the + 1. With 56 names the reversal covers positions 3 to 58 and
    // leaves the two reserved ones alone.
    std::reverse(index.position.begin() + 3, index.position.begin() + book.user().recordCount + 1);
    // None of these starts can be a real position, and the count of 17 set below is short of the
    // 58 records, so a redo that relied on either would go astray.
    index.letterStart.fill(-300);
    index.letterStart[5] = 32767;
    heldUser(book).sortedCount = 17;
    const std::string userData = book.file(store::kUserDataFile);

    book.redoAlphabeticalOrder(book.log);

    EXPECT_EQ(book.file(store::kSortIndexFile), sorted);
    EXPECT_EQ(book.user().sortedCount, book.user().recordCount);
    EXPECT_TRUE(book.records().isOpen());
    expectSettled(book);
    // The redo saves the order only; the user data file takes the count at its next save.
    EXPECT_EQ(book.file(store::kUserDataFile), userData);
}

TEST(RedoAlphabeticalOrder, BookOfFewerThanThreeRecordsKeepsCountsItHas) {
    struct Case {
        int recordCount;
        const char* positions; // the lines after the 27 letter starts
        const char* starts;
    };
    const Case cases[] = {
        {0, "", ""},
        {1, " 1 \r\n", ""},
        {2, " 1 \r\n 2 \r\n", ""},
        {3, " 1 \r\n 2 \r\n 3 \r\n", "P=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordCount);
        FilingBook book;
        book.write({person("Park")});
        heldUser(book).recordCount = static_cast<std::int16_t>(c.recordCount);
        // P is bucket 16. Its start is set before the redo, so the empty text expected for counts
        // 0 to 2 proves that old starts are cleared.
        heldIndex(book).letterStart[16] = 3;
        book.redoAlphabeticalOrder(book.log);

        EXPECT_EQ(book.user().sortedCount, c.recordCount);
        EXPECT_EQ(startsText(book.index()), c.starts);
        // The file holds one line for each bucket, with 0 for no start, and then one line for each
        // counted record.
        std::string expected;
        for (int b = 1; b <= store::kBucketCount; ++b)
            expected += b == 16 && c.recordCount == 3 ? " 3 \r\n" : " 0 \r\n";
        EXPECT_EQ(book.file(store::kSortIndexFile), expected + c.positions);
        // This holds even for a count of 0, where the file lists no position at all: the reserved
        // two are still set in memory.
        expectSettled(book);
    }
}

TEST(AlphabetizeNewRecords, WildLetterStartNeverReachesTheReservedPositions) {
    struct Case {
        int start; // of bucket B, where the new name files
        std::vector<int> order;
        int startAfter;
    };
    // B would start at 4. A start below 3 is scanned as if from 3, so Baker passes Adams and stops
    // at Brown. One past the filed names leaves nothing to scan, and Baker goes to the end,
    // position 6. The start itself is kept as found in both situations.
    const Case cases[] = {
        {1, {3, 6, 4, 5}, 1},           {2, {3, 6, 4, 5}, 2},     {-7, {3, 6, 4, 5}, -7},
        {-32768, {3, 6, 4, 5}, -32768}, {400, {3, 4, 5, 6}, 400}, {32767, {3, 4, 5, 6}, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        FilingBook book;
        book.write({person("Adams"), person("Brown"), person("Clark")});
        heldIndex(book).letterStart[2] = static_cast<std::int16_t>(c.start);
        appendNames(book, {person("Baker")});
        testing_support::fileNewRecords(book, book.log);

        EXPECT_EQ(filedOrder(book), c.order);
        EXPECT_EQ(book.index().letterStart[2], c.startAfter);
        // C started at 5 and gains 1 whatever B held.
        EXPECT_EQ(book.index().letterStart[3], 6);
        expectSettled(book);
    }
}

TEST(AlphabetizeNewRecords, SortedCountThatDisagreesWithTheBookIsNotTrusted) {
    // Filing works on the positions the index holds: neither positions never loaded (which hold
    // 0, record 1) are scanned, nor are loaded ones filed over. Young sorts after every name, so
    // a scan past the loaded positions would meet record 1 and file it among them.
    for (int sortedCount : {0, 1, 3, 10, 499, 500}) {
        SCOPED_TRACE(sortedCount);
        FilingBook book;
        book.write({person("Adams"), person("Clark")});
        heldUser(book).sortedCount = static_cast<std::int16_t>(sortedCount);
        appendNames(book, {person("Young"), person("Baker")});
        testing_support::fileNewRecords(book, book.log);
        // Young is record 5 and goes last, at position 5; Baker, record 6, then goes in at
        // position 4 before Clark. The result is the same for each wrong count.
        EXPECT_EQ(filedOrder(book), (std::vector<int>{3, 6, 4, 5}));
        EXPECT_EQ(book.user().sortedCount, 6);
        expectSettled(book);
    }
}

} // namespace
