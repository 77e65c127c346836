/*
 * Checks the text form of the sort index: one number to a line, first the start of each letter
 * bucket, then as many positions as the record count says. Indexes are formatted, parsed, and
 * saved to and loaded from a temporary directory, and the bytes or the values are compared.
 * Parsing is strict about missing, malformed or oversized numbers, but lenient about spacing,
 * surplus lines and record numbers that make no sense. Both arrays are used from index 1.
 */
#include "support/book_fixture.hpp"

#include "platform/run_failure.hpp"
#include "store/sort_index.hpp"

#include <gtest/gtest.h>

namespace {

using platform::RunFailure;
using store::SortIndex;
using testing_support::TempDir;
using testing_support::writeFile;

// The file's lines for these numbers: sign place, digits, a blank, CR LF.
std::string lines(std::initializer_list<int> numbers) {
    // to_string brings its own minus sign, so only numbers from zero up get a blank in the sign
    // place: 3 gives " 3 \r\n" and -5 gives "-5 \r\n", five bytes each.
    std::string out;
    for (int n : numbers)
        out += (n < 0 ? "" : " ") + std::to_string(n) + " \r\n";
    return out;
}

// Each line here is five bytes long, so callers drop the first start with substr(5) and the first
// two with substr(10) to put other lines in their place.
std::string zeroStarts() {
    std::string out;
    for (int b = 0; b < store::kBucketCount; ++b)
        out += lines({0});
    return out;
}

// Starts of all kinds, and positions as an alphabetizing run leaves them.
SortIndex sample() {
    SortIndex index;
    index.letterStart[1] = 3;  // A
    index.letterStart[3] = 5;  // C
    index.letterStart[20] = 7; // T
    index.letterStart[27] = 4;
    index.letterStart[26] = -2; // damaged, kept as it is
    const std::int16_t order[] = {1, 2, 5, 3, 7, 6, 4};
    // The array counts from 0 and positions from 1: position[3] takes order[2], which is record 5.
    for (int p = 1; p <= 7; ++p)
        index.position[p] = order[p - 1];
    return index;
}

TEST(SortIndexFile, WritesEachNumberAsSignPlaceDigitsBlankCrLf) {
    struct Case {
        int value;
        const char* line;
    };
    const Case cases[] = {{3, " 3 \r\n"},     {0, " 0 \r\n"},         {-5, "-5 \r\n"},
                          {500, " 500 \r\n"}, {32767, " 32767 \r\n"}, {-32768, "-32768 \r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SortIndex index;
        // Only the first start differs from zero, and a count of 0 leaves out the positions, so
        // the expected text is this one line and the remaining zero lines.
        index.letterStart[1] = static_cast<std::int16_t>(c.value);
        EXPECT_EQ(store::formatSortIndex(index, 0), c.line + zeroStarts().substr(5));
    }
}

TEST(SortIndexFile, HoldsTheStartsThenRecordCountPositions) {
    SortIndex index = sample();
    index.position[6] = 6; // filled but not counted: not written
    // A count of 5 gives 27 starts and 5 positions, hence the 32 line ends checked below.
    const std::string bytes = store::formatSortIndex(index, 5);
    EXPECT_EQ(bytes, lines({3, 0, 5, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,
                            0, 0, 0, 7, 0, 0, 0, 0, 0, -2, 4, 1, 2, 5, 3, 7}));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 32);
}

TEST(SortIndexFile, RoundTripsByteForByteThroughTheFile) {
    TempDir dir;
    const SortIndex index = sample();
    store::saveSortIndex(dir.path(), index, 7);
    const std::string bytes = testing_support::readFile(dir.path() / store::kSortIndexFile);
    EXPECT_EQ(bytes, store::formatSortIndex(index, 7));
    EXPECT_EQ(store::loadSortIndex(dir.path(), 7), index);
    // The other direction: bytes parsed and formatted again must not change.
    EXPECT_EQ(store::formatSortIndex(store::parseSortIndex(bytes, 7), 7), bytes);
}

TEST(SortIndexFile, ReadsNumbersHoweverTheyAreSpaced) {
    const SortIndex expected = store::parseSortIndex(store::formatSortIndex(sample(), 7), 7);
    // The same numbers in three spacings: without sign place or closing blank, with extra blanks
    // and LF alone, and all on a single line. Line ends therefore count only as space between
    // numbers.
    std::string bare, lfOnly, oneLine;
    for (int b = 1; b <= store::kBucketCount; ++b) {
        bare += std::to_string(sample().letterStart[b]) + "\r\n";
        lfOnly += "  " + std::to_string(sample().letterStart[b]) + "  \n";
        oneLine += std::to_string(sample().letterStart[b]) + " ";
    }
    for (int p = 1; p <= 7; ++p) {
        bare += std::to_string(sample().position[p]) + "\r\n";
        lfOnly += "  " + std::to_string(sample().position[p]) + "  \n";
        oneLine += std::to_string(sample().position[p]) + " ";
    }
    // The last two cases go on after the final counted position, with further numbers or a Ctrl-Z.
    // Parsing has to stop at the count and ignore both.
    const std::string cases[] = {
        bare,
        lfOnly,
        oneLine,
        store::formatSortIndex(sample(), 7) + " 9 \r\n 8 \r\n", // more lines than counted
        store::formatSortIndex(sample(), 7) + "\x1a",
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(store::parseSortIndex(bytes, 7), expected);
    }
}

TEST(SortIndexFile, DamagedFileIsARunFailure) {
    const std::string good = zeroStarts() + lines({1, 2, 3});
    struct Case {
        const char* what;
        std::string bytes;
        int recordCount;
    };
    // One start too few fails even with a count of 0, where no position is wanted. 40000 fails
    // because a 16-bit number ends at 32767.
    const Case cases[] = {
        {"empty", "", 3},
        {"one position short", zeroStarts() + lines({1, 2}), 3},
        {"a start short", zeroStarts().substr(5), 0},
        {"not a number", zeroStarts() + lines({1}) + " x \r\n" + lines({3}), 3},
        {"a start beyond 16 bits", lines({40000}) + good.substr(5), 3},
        {"more names than a book holds", good, 501},
        {"a negative count", good, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(store::parseSortIndex(c.bytes, c.recordCount), RunFailure);
    }
    TempDir dir;
    // Nothing was saved in this directory, so a missing file has to fail in the same way as a
    // damaged one.
    EXPECT_THROW(store::loadSortIndex(dir.path(), 2), RunFailure);
}

TEST(SortIndexFile, TakesTheRecordNumbersOfOldBooksAsTheyAre) {
    // 0 comes from the old program's redo of a tiny book; the others from damage that a redo mends.
    for (int number : {0, -3, 501, 32767}) {
        SCOPED_TRACE(number);
        // Position values are not checked against the count of 3: even 501 and -3 come back
        // unchanged, so code that uses them as record numbers cannot rely on their range.
        const SortIndex index = store::parseSortIndex(zeroStarts() + lines({1, 2, number}), 3);
        EXPECT_EQ(index.position[3], number);
    }
}

TEST(SortIndexFile, TakesWhatALaterRunCanLeave) {
    // Saved after names 4 and 5 were added, but the user data file still counts 3 names.
    const std::string bytes =
        lines({-32768, 32767}) + zeroStarts().substr(10) + lines({1, 2, 5, 3, 4});
    // Five positions are in the file but only three are read. The third is record 5, above the
    // count, and is kept; position 4 stays 0 although the file has a 3 there. The extreme starts
    // show that the full 16-bit range is accepted.
    const SortIndex index = store::parseSortIndex(bytes, 3);
    EXPECT_EQ(index.position[3], 5);
    EXPECT_EQ(index.position[4], 0);
    EXPECT_EQ(index.letterStart[1], -32768);
    EXPECT_EQ(index.letterStart[2], 32767);
}

} // namespace
