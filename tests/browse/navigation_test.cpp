/*
 * Opens a numbered book at a letter, feeds it a string of keys and compares the browse state, the
 * record last read and the console with hand-computed values. Each case builds its own book, sets
 * the letter starts in the index before the run, and looks at the state only once the keys are
 * used up. A page holds 22 names in rows 6 to 16 of two columns, at 2 and 42, filled row by row.
 * The later tests use the same setup for the bucket of the opening key, the pointer's colours and
 * the number of console writes.
 */
#include "support/browse_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using platform::Attr;
using platform::Key;
using namespace testing_support;

// Letters count from 1 at A, so M is bucket 13; the opening key 'm' must find the start that the
// test stores here.
constexpr int kBucketM = 13;

// The book opens at M, whose letter start is `start`; then `keys` run in the book. In a numbered
// book position p holds record p, so `buffer` is the position of the record last read.
struct Case {
    const char* what;
    int count;
    int start;
    Keys keys;
    // These five values are tied together: pointed = pageTop + 2 * (row - 6), plus 1 in column 42.
    // With page top 3, row 7 and column 42 that gives 6. After a page is drawn, buffer is its last
    // name, the smaller of pageTop + 21 and count, until Enter reads the pointed name instead.
    int pageTop, row, column, pointed, buffer;
    // Stays 0 in the rows that never press Enter; after Enter it keeps the position taken, through
    // pointer moves and page turns.
    int current = 0;
};

// Page tops are clamped at both ends. An opening start past the last name falls back to count - 1,
// so 45 in a book of 30 opens at 29, while a start on the last name itself is kept. PgDn goes no
// further than count - 21: from 50 in a book of 60 it lands on 39, not 70. PgUp from 5 would give
// -15 and lands on 1.
const Case kCases[] = {
    {"a letter without names opens at position 1", 60, 0, {}, 1, 6, 2, 1, 22},
    {"a negative letter start opens at position 1", 60, -4, {}, 1, 6, 2, 1, 22},
    {"a start past the last name opens one before it", 30, 45, {}, 29, 6, 2, 29, 30},
    {"a start far past the index opens one before the last", 60, 30000, {}, 59, 6, 2, 59, 60},
    {"single name: Left stays", 30, 30, keyLeft, 30, 6, 2, 30, 30},
    {"single name: Right stays", 30, 30, keyRight, 30, 6, 2, 30, 30},
    {"single name: Up stays", 30, 30, keyUp, 30, 6, 2, 30, 30},
    {"single name: Down stays", 30, 30, keyDown, 30, 6, 2, 30, 30},
    {"book of one name never reads position 0", 1, 3, {}, 1, 6, 2, 1, 1},
    {"book of one name: every move stays", 1, 3,
     keyLeft + keyRight + keyUp + keyDown + keyPgDn + keyPgUp, 1, 6, 2, 1, 1},
    {"book of two names opens at position 1", 2, 3, keyRight, 1, 6, 42, 2, 2},
    {"fewer than 22 names: PgDn draws from 1", 10, 5, keyPgDn, 1, 6, 2, 1, 10},
    {"fewer than 22 names: PgUp draws from 1", 10, 5, keyPgUp, 1, 6, 2, 1, 10},
    {"exactly 22 names: PgDn draws from 1", 22, 0, keyPgDn, 1, 6, 2, 1, 22},
    {"23 names: PgDn ends the page on the last name", 23, 3, keyPgDn, 2, 6, 2, 2, 23},
    {"PgDn turns 20 positions", 60, 3, keyPgDn, 23, 6, 2, 23, 44},
    {"PgDn near the end moves back to end on the last name", 60, 50, keyPgDn, 39, 6, 2, 39, 60},
    {"PgDn twice stops at the last full page", 60, 3, keyPgDn * 3, 39, 6, 2, 39, 60},
    {"PgUp turns 20 positions", 60, 45, keyPgUp, 25, 6, 2, 25, 46},
    {"PgUp from position 5 draws from 1", 60, 5, keyPgUp, 1, 6, 2, 1, 22},
    {"the pointer keeps its cell over a page turn", 60, 3, keyDown + keyRight + keyPgDn, 23, 7, 42,
     26, 44},
    {"Down to row 16 does not turn the page", 60, 3, keyDown * 10, 3, 16, 2, 23, 24},
    {"Down from row 16 wraps to row 6", 60, 3, keyDown * 11, 3, 6, 2, 3, 24},
    {"Up from row 6 goes to row 16", 60, 3, keyRight + keyUp, 3, 16, 42, 24, 24},
    {"Up with no name in row 16 stays in row 6", 30, 25, keyUp, 25, 6, 2, 25, 30},
    {"Down from the last name of the left column wraps to row 6", 30, 25, keyDown * 3, 25, 6, 2, 25,
     30},
    {"Down from the last name of the right column wraps to row 6", 29, 25, keyRight + keyDown * 2,
     25, 6, 42, 26, 29},
    {"Right with no name to the right stays", 29, 25, keyDown * 2 + keyRight, 25, 8, 2, 29, 29},
    {"Left with no name to the right goes to row 6, right", 29, 25, keyDown * 2 + keyLeft, 25, 6,
     42, 26, 29},
    {"Left and Right switch the column", 60, 3, keyDown + keyLeft * 3, 3, 7, 42, 6, 24},
    {"a letter key opens its letter anew", 60, 3, keyPgDn + keyDown + keyRight + Keys("m"), 3, 6, 2,
     3, 24},
    {"a capital opens the same letter", 60, 3, keyPgDn + keyDown + keyRight + Keys("M"), 3, 6, 2, 3,
     24},
    {"a letter of no names opens at position 1", 60, 30, keyDown + Keys("b"), 1, 6, 2, 1, 22},
    {"other keys do nothing", 60, 3,
     keyDown + Keys("1#") + keyEsc + keyF(1) + keyF(5) + keyF(6) + keyF(7) + keyF(8) + keyF(9) +
         keyHome + keyEnd + keyIns + keyDel,
     3, 7, 2, 5, 24},
    {"Enter reads the pointed name", 60, 3, keyDown + keyEnter, 3, 7, 2, 5, 5, 5},
    {"a pointer move after Enter keeps the panel's name", 60, 3,
     keyDown + keyEnter + keyDown + keyRight, 3, 8, 42, 8, 5, 5},
    {"a page turn after Enter reads the page again", 60, 3, keyDown + keyEnter + keyPgDn, 23, 7, 2,
     25, 44, 5},
    {"Enter again takes the new name", 60, 3, keyEnter + keyDown * 2 + keyEnter, 3, 8, 2, 7, 7, 7},
};

TEST(Navigation, PageTopPointerAndRecordLastRead) {
    for (const Case& c : kCases) {
        // The keys are part of the trace because a failure inside the loop would otherwise not
        // tell which row it came from.
        SCOPED_TRACE(testing::Message() << c.what << " [" << c.keys << "]");
        Book book;
        testing_support::loadNumberedBook(book, c.count);
        // Must come after the book is loaded and before it runs, since the opening key looks up
        // its page here. The cast suits the 16-bit index; 30000, the largest start in the table,
        // still fits.
        heldIndex(book.program).letterStart[kBucketM] = static_cast<std::int16_t>(c.start);
        EXPECT_FALSE(testing_support::runBook(book, Key::character('m'), c.keys));

        const auto& state = book.program.browse;
        EXPECT_EQ(state.pageTop, c.pageTop);
        EXPECT_EQ(state.pointerRow, c.row);
        EXPECT_EQ(state.pointerColumn, c.column);
        EXPECT_EQ(state.pointedPosition, c.pointed);
        // Differs from the pointed position in most rows, because drawing a page reads on to its
        // last name while a pointer move reads nothing.
        EXPECT_EQ(book.program.records().currentRecordNumber(), c.buffer);
        EXPECT_EQ(state.currentNamePosition, c.current);

        // Exactly one pointer on the page, where the state says.
        const auto& console = book.machine.console;
        // Compares both ways for all 22 cells: character 16 must stand in the expected cell and in
        // no other, so a pointer left behind by a move fails too.
        for (int row = 6; row <= 16; ++row)
            for (int column : {2, 42})
                EXPECT_EQ(console.charAt(row, column) == 16, row == c.row && column == c.column)
                    << "row " << row << " column " << column;
        EXPECT_TRUE(book.program.records().isOpen());
    }
}

// Letters of either case go to buckets 1 to 26, and the other keys listed go to 27. The characters
// right beside the letter ranges, such as '@', '[', '`' and '{', catch a range check that is off
// by one.
TEST(Navigation, OpeningKeyChoosesTheLetterStart) {
    const std::pair<Key, int> cases[] = {
        {Key::character('a'), 1},
        {Key::character('A'), 1},
        {Key::character('q'), 17},
        {Key::character('Q'), 17},
        {Key::character('z'), 26},
        {Key::character('D'), 4},
        {Key::character('@'), 27},
        {Key::character('['), 27},
        {Key::character('`'), 27},
        {Key::character('{'), 27},
        {Key::character('5'), 27},
        {Key::character(' '), 27},
        {Key::character(13), 27},
        {Key::character(27), 27},
        {Key::character(0xe1), 27},
        {platform::keys::F(1), 27},
        {platform::keys::F(10), 27},
        {Key::extended(platform::scan::Up), 27},
        {Key::extended(platform::scan::PgDn), 27},
    };
    for (auto [key, bucket] : cases) {
        // The casts print the codes as numbers; control characters such as 13 and 27 would garble
        // the message.
        SCOPED_TRACE(testing::Message() << "key " << int(key.ch) << "/" << int(key.scan));
        Book book;
        testing_support::loadNumberedBook(book, 60);
        // Gives each bucket a start of its own, so the page top reveals which one was used: 'q' is
        // bucket 17 and opens at 20. The highest start checked, 30 for bucket 27, is well inside
        // the 60 names, so no clamping blurs the result.
        for (int b = 1; b <= store::kBucketCount; ++b)
            heldIndex(book.program).letterStart[b] = static_cast<std::int16_t>(b + 3);
        testing_support::runBook(book, key);
        EXPECT_EQ(book.program.browse.pageTop, bucket + 3);
    }
}

TEST(Navigation, PointerIsDrawnInHighlightAndErasedBlackOnBlack) {
    Book book;
    testing_support::loadNumberedBook(book, 60);
    // The last pair, 14 and 2, is what the pointer must be drawn in. It differs from the other
    // values, so a wrong choice of colour shows.
    heldUser(book.program).colours.numbers = {5, 0, 0, 7, 7, 1, 14, 2};
    testing_support::runBook(book, Key::character('m'), keyDown + keyRight);
    const auto& console = book.machine.console;
    EXPECT_EQ(console.charAt(7, 42), 16);
    EXPECT_EQ(console.attrAt(7, 42), (Attr{14, 2}));
    // The pointer went from (6, 2) by (7, 2) to (7, 42); both cells it left must be blanked, not
    // just the latest one.
    for (auto [row, column] : {std::pair{6, 2}, std::pair{7, 2}}) {
        EXPECT_EQ(console.charAt(row, column), ' ');
        EXPECT_EQ(console.attrAt(row, column), (Attr{0, 0}));
    }
    // Once a move is finished, the previous cell equals the one just drawn, ready to be erased by
    // the next move; it is not the cell that was left.
    EXPECT_EQ(book.program.browse.previousPointerRow, 7);
    EXPECT_EQ(book.program.browse.previousPointerColumn, 42);
}

// What reaches the terminal is what is written: a move must not redraw the page.
TEST(Navigation, MovesWriteOnlyWhatChanges) {
    // A pointer move costs two writes, one to erase and one to draw. A page turn adds one for each
    // of the 22 names, and a key without effect costs none.
    const std::pair<Keys, int> cases[] = {{keyDown, 2},      {keyRight, 2},     {keyUp, 2},
                                          {keyPgDn, 22 + 2}, {keyPgUp, 22 + 2}, {keyF(9), 0},
                                          {"1", 0}};
    const auto writesFor = [](const Keys& keys) {
        Book book;
        testing_support::loadNumberedBook(book, 60);
        // Position 30 leaves room both ways: PgUp goes to 10 and PgDn to 39, each a full page of
        // 22 names. Row 16 is filled as well, so Up from row 6 really moves.
        heldIndex(book.program).letterStart[kBucketM] = 30;
        testing_support::runBook(book, Key::character('m'), keys);
        return static_cast<int>(book.machine.console.puts.size());
    };
    // The writes of opening the book are counted once without keys and subtracted, leaving what
    // the keys alone cause.
    const int opening = writesFor({});
    for (auto [keys, writes] : cases)
        EXPECT_EQ(writesFor(keys) - opening, writes) << keys;
}

} // namespace
