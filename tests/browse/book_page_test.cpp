/*
 * Runs the address book's page on a console held in memory: the tests load a small book, feed it
 * keys and compare the rows, attributes and program state that are left. A page shows 22 positions
 * of the index, two to a row from row 6 to row 16, with the pointer in column 2 or 42 beside one
 * of them. Names begin at position 3, after the two reserved records. F10 closes the book and
 * clears the screen, so tests that look at the page let the keys run out with the book still open.
 */
#include "browse/book_page.hpp"

#include "support/browse_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using platform::Attr;
using platform::Key;
using namespace testing_support;
using testing_support::person;

const std::string kStatus =
    " F2/EDIT  F3/OTHER  F4/Add name  PRINT F5/6/7 Label/List/Total  F10/CLOSE BOOK ";

// Needs a book whose count is 60, as row 1 is compared with that number. The frame is drawn in
// code page 437, where 179 is the upright line; 1 + 38 + 1 + 38 + 1 = 79 puts the uprights in
// columns 1, 40 and 79.
void expectFrameHelpAndStatus(const platform::MemoryConsole& console) {
    EXPECT_EQ(console.rowText(5, 1, 79),
              "\xda" + std::string(38, '\xc4') + "\xc2" + std::string(38, '\xc4') + "\xbf");
    EXPECT_EQ(console.rowText(17, 1, 79),
              "\xc0" + std::string(38, '\xc4') + "\xc1" + std::string(38, '\xc4') + "\xd9");
    for (int row = 6; row <= 16; ++row)
        for (int column : {1, 40, 79}) {
            EXPECT_EQ(console.charAt(row, column), 179) << row << "," << column;
            EXPECT_EQ(console.attrAt(row, column), (Attr{5, 0}));
        }
    EXPECT_EQ(console.rowText(1, 31, 48), " 60 names in use. ");
    EXPECT_EQ(console.rowText(19, 12, 57), " Use the  ARROW  keys to  navigate this page. ");
    EXPECT_EQ(console.rowText(21, 12, 57), " PgUp / PgDn (Num Lock off) for a fresh page. ");
    EXPECT_EQ(console.rowText(23, 12, 71),
              " Press the ENTER or RETURN key to see all your information. ");
    EXPECT_EQ(console.attrAt(19, 12), (Attr{7, 1}));
    EXPECT_EQ(console.rowText(25, 1, 79), kStatus);
    EXPECT_EQ(console.attrAt(25, 79), (Attr{7, 1}));
    EXPECT_EQ(console.charAt(25, 80), ' ');
}

TEST(BookScreen, FullDrawShowsFrameHeaderHelpStatusAndPage) {
    Book book;
    testing_support::loadNumberedBook(book, 60);
    testing_support::runBook(book, Key::character('n'));
    const auto& console = book.machine.console;
    expectFrameHelpAndStatus(console);
    // An entry is 36 columns wide, 3 to 38 or 43 to 78. Row 6 begins with position 3 and row 16 is
    // ten rows on, so its right entry is 3 + 2 * 10 + 1 = 24.
    EXPECT_EQ(console.rowText(6, 3, 38), "Name 003        First     <555-0103>");
    EXPECT_EQ(console.rowText(6, 43, 78), "Name 004        First     <555-0104>");
    EXPECT_EQ(console.rowText(16, 43, 78), "Name 024        First     <555-0124>");
    EXPECT_EQ(console.attrAt(6, 3), (Attr{0, 7}));
    EXPECT_EQ(console.attrAt(16, 78), (Attr{0, 7}));
    EXPECT_EQ(console.charAt(6, 39), ' ');
    EXPECT_TRUE(book.program.records().isOpen());
}

TEST(BookScreen, EntryTakesFieldsWithTheirBlanks) {
    Book book;
    testing_support::writeBook(book.dir.path(),
                               {person("Abcdefghijklmnopqrst", "Firstnameislong", "555-1234"),
                                person("Lee", "Al"), person("Mo")});
    book.load();
    testing_support::runBook(book, Key::character('a'));
    const auto& console = book.machine.console;
    // The family name gets 15 letters and a blank, the first name 10 with no blank after it, the
    // telephone 8 between the angle signs: 16 + 10 + 10 = 36. A missing telephone leaves the signs
    // around eight blanks.
    EXPECT_EQ(console.rowText(6, 3, 38), "Abcdefghijklmno Firstnamei<555-1234>");
    EXPECT_EQ(console.rowText(6, 43, 78), "Lee             Al        <        >");
    EXPECT_EQ(console.rowText(7, 3, 38), "Mo                        <        >");
}

TEST(BookScreen, DrawPageLeavesCellsAfterTheLastNameAndEndsOnIt) {
    Book book;
    testing_support::loadNumberedBook(book, 30);
    // Positions 25 to 30 fill rows 6 to 8 and the book ends there. The # signs in row 8 must be
    // written over, while the texts put in row 9 and row 16 must still stand.
    book.program.browse.pageTop = 25;
    auto& console = book.machine.console;
    console.put(8, 3, std::string(36, '#'), Attr{7, 0});
    console.put(9, 3, "left", Attr{7, 0});
    console.put(16, 43, "right", Attr{7, 0});
    browse::drawPage(book.program);
    EXPECT_EQ(console.rowText(8, 3, 38), "Name 029        First     <555-0129>");
    EXPECT_EQ(console.rowText(8, 43, 78), "Name 030        First     <555-0130>");
    EXPECT_EQ(console.rowText(9, 3, 6), "left");
    EXPECT_EQ(console.rowText(16, 43, 47), "right");
    EXPECT_EQ(book.program.records().currentRecordNumber(), 30);
    EXPECT_EQ(book.program.records().buffer.field(store::Field::family_name).substr(0, 8),
              "Name 030");
}

TEST(BookScreen, DamagedIndexEntriesReadLikeRecordsDo) {
    Book book;
    testing_support::loadNumberedBook(book, 8);
    heldIndex(book.program).position[4] = 400; // past the end of the file: a blank record
    heldIndex(book.program).position[5] = 0;   // below 1: record 1
    heldIndex(book.program).position[6] = -300;
    // Home opens the page at position 1, so position 4 is the right entry of row 7 and positions 5
    // and 6 make up row 8. Position 7 is untouched and must still show its own record.
    testing_support::runBook(book, Key::extended(platform::scan::Home));
    const auto& console = book.machine.console;
    EXPECT_EQ(console.rowText(7, 43, 78), std::string(26, ' ') + "<        >");
    EXPECT_EQ(console.rowText(8, 3, 38), "* KARDELLO *    ADDRESSES <        >");
    EXPECT_EQ(console.rowText(8, 43, 78), "* KARDELLO *    ADDRESSES <        >");
    EXPECT_EQ(console.rowText(9, 3, 38), "Name 007        First     <555-0107>");
}

TEST(BookScreen, EmptyBookShowsNoNamesAndNoPointer) {
    Book book;
    testing_support::loadNumberedBook(book, 2);
    heldUser(book.program).recordCount = 0;
    // The index still sends the letter a to position 3 while the count is 0. The count must win,
    // or a record would be read for a book without names.
    heldIndex(book.program).letterStart[1] = 3;
    EXPECT_TRUE(testing_support::runBook(book, Key::character('a'),
                                         keyDown + keyRight + keyPgDn + keyPgUp + keyEnter + keyUp +
                                             Keys("a") + keyF10));
    EXPECT_EQ(book.program.records().currentRecordNumber(), 0); // nothing was read

    // The first run ended on a cleared screen, so a second book is left open to look at. The
    // columns compared take in 2 and 42, where a pointer would stand.
    Book open;
    testing_support::loadNumberedBook(open, 2);
    heldUser(open.program).recordCount = 0;
    testing_support::runBook(open, Key::character('a'), keyDown + keyPgDn + keyEnter + Keys("a"));
    const auto& console = open.machine.console;
    for (int row = 6; row <= 16; ++row) {
        EXPECT_EQ(console.rowText(row, 2, 39), std::string(38, ' ')) << row;
        EXPECT_EQ(console.rowText(row, 41, 78), std::string(38, ' ')) << row;
    }
    EXPECT_EQ(console.rowText(19, 12, 57), " Use the  ARROW  keys to  navigate this page. ");
    EXPECT_EQ(console.rowText(25, 1, 79), kStatus);
    EXPECT_EQ(open.program.browse.pageTop, 1);
}

TEST(BookScreen, F10ClosesTheRecordFileAndClearsTheScreen) {
    Book book;
    testing_support::loadNumberedBook(book, 60);
    EXPECT_TRUE(testing_support::runBook(book, Key::character('n'), keyDown + keyEnter + keyF10));
    EXPECT_FALSE(book.program.records().isOpen());
    const auto& console = book.machine.console;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_TRUE(console.charAt(row, column) == ' ' &&
                        console.attrAt(row, column) == (Attr{0, 0}))
                << row << "," << column;
    EXPECT_EQ(book.machine.keyboard.pending(), 0u);
}

TEST(BookScreen, PanelStaysUntilTheNextFullDraw) {
    Book book;
    testing_support::loadNumberedBook(book, 60);
    const auto& console = book.machine.console;
    const std::string panelName = "First Name 005";

    // Down from position 3 is position 5, whose panel Enter shows. The page then turns to 23, yet
    // the panel still reads 005: turning pages and moving the pointer leave it alone.
    testing_support::runBook(book, Key::character('n'),
                             keyDown + keyEnter + keyPgDn + keyDown + keyLeft + keyUp);
    EXPECT_EQ(console.rowText(18, 1, 14), panelName);
    EXPECT_EQ(console.rowText(19, 60, 73), " Home 555-0105");
    EXPECT_EQ(console.charAt(7, 42), 16); // pointer moves still drawn
    EXPECT_EQ(console.rowText(6, 3, 10), "Name 023");

    testing_support::runBook(book, Key::character('n'), keyDown + keyEnter);
    EXPECT_EQ(console.rowText(18, 1, 14), panelName);
    // A letter key draws the whole screen again, which brings the help text back over the panel
    // and blanks row 18.
    testing_support::runBook(book, Key::character('n'), keyDown + keyEnter + Keys("n"));
    expectFrameHelpAndStatus(console);
    EXPECT_EQ(console.rowText(18, 1, 79), std::string(79, ' '));
}

// What flows that come back to the book call.
TEST(BookScreen, DrawBookScreenKeepsPageAndPointerAndOpenAtResetsThem) {
    Book book;
    testing_support::loadNumberedBook(book, 60);
    // PgDn goes 20 positions on, from 3 to 23, so the last row of one page is the first of the
    // next. One row down on the right is 23 + 2 + 1 = 26, and the full page ends at 23 + 21 = 44,
    // the record read last.
    testing_support::runBook(book, Key::character('n'), keyPgDn + keyDown + keyRight);
    book.program.records().closeRecordFile();
    // Has to open the record file again by itself before it can read the page.
    browse::drawBookScreen(book.program);
    EXPECT_TRUE(book.program.records().isOpen());
    EXPECT_EQ(book.program.browse.pageTop, 23);
    EXPECT_EQ(book.machine.console.charAt(7, 42), 16);
    EXPECT_EQ(book.program.browse.pointedPosition, 26);
    EXPECT_EQ(book.program.records().currentRecordNumber(), 44);

    // A numbered book has no name in the last bucket, so the page falls back to position 1; the
    // pointer returns to row 6 and its old mark is wiped.
    browse::openAt(book.program, store::kBucketCount);
    EXPECT_EQ(book.program.browse.pageTop, 1);
    EXPECT_EQ(book.machine.console.charAt(6, 2), 16);
    EXPECT_EQ(book.machine.console.charAt(7, 42), ' ');
}

} // namespace

namespace {

// F2 and F4 hand the book over to the editing flows, and the book comes back: at the same page
// and pointer after an edit, at the names that begin with no letter after an add of nothing, at
// A after an add of names.
TEST(BookScreen, EditAndAddFlowsReturnToTheBook) {
    struct Case {
        Keys keys;
        int pageTop;
        int pointerRow;
        int pointerColumn;
        int recordCount;
    };
    // No name here begins with a, so the book opens at 1 and PgDn gives 21. The add cases first
    // move the pointer down, so that finding it in row 6 shows it was reset. Page top 1 stands for
    // either bucket in this book; the tests with Moore and Baker tell them apart.
    const Case cases[] = {
        {keyPgDn + keyDown + keyRight + keyF(2) + keyF10, 21, 7, 42, 60},
        {keyDown + keyF(4) + keyF10, 1, 6, 2, 60}, // nothing added: no name of bucket 27
        {keyDown + keyF(4) + keyEnter * 2 + Keys("Aaron") + keyF10, 1, 6, 2,
         60}, // the form being typed is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Book book;
        testing_support::loadNumberedBook(book, 60);
        testing_support::runBook(book, Key::character('a'), c.keys);
        expectFrameHelpAndStatus(book.machine.console);
        EXPECT_EQ(book.program.browse.pageTop, c.pageTop);
        EXPECT_EQ(book.program.browse.pointerRow, c.pointerRow);
        EXPECT_EQ(book.program.browse.pointerColumn, c.pointerColumn);
        EXPECT_EQ(book.program.user().recordCount, c.recordCount);
        EXPECT_TRUE(book.program.records().isOpen());
    }
}

// After the other-functions menu the book takes the order from its file again and opens at the
// names that begin with no letter; what else the menu changed holds, as the colours here.
TEST(BookScreen, OtherFunctionsReturnToTheNamesThatBeginWithNoLetter) {
    Book book;
    testing_support::writeBook(
        book.dir.path(), {person("Moore", "Al"), person("Baker", "Bo"), person("9 Lives", "Cat")});
    book.load();
    // Changed in memory only, so the 3 expected below must come from reading the file again.
    heldIndex(book.program).letterStart[store::kBucketCount] = 0; // the file says 3
    auto& keyboard = book.machine.keyboard;
    testing_support::press(keyboard, keyF(3) + "c44q");
    keyboard.pause();
    testing_support::press(keyboard, keyF10);
    // The F10 after the pause leaves the menu and not the book, so the keys run out there and
    // runBook is false. The second book gets one F10 more and is closed.
    EXPECT_FALSE(testing_support::runBook(book, Key::character('m')));
    const auto& console = book.machine.console;
    EXPECT_EQ(book.program.index().letterStart[store::kBucketCount], 3);
    EXPECT_EQ(book.program.browse.pageTop, 3);
    EXPECT_EQ(console.charAt(6, 2), 16);
    EXPECT_EQ(console.rowText(6, 3, 17), "9 Lives        ");
    EXPECT_EQ(console.attrAt(6, 3), (Attr{0, 9}));
    EXPECT_EQ(console.rowText(25, 1, 79), kStatus);
    EXPECT_EQ(book.program.user().colours.numbers[3], 9);
    EXPECT_TRUE(book.program.records().isOpen());

    Book plain;
    testing_support::loadNumberedBook(plain, 30);
    EXPECT_TRUE(
        testing_support::runBook(plain, Key::character('n'), keyPgDn + keyF(3) + keyF10 + keyF10));
    EXPECT_EQ(plain.program.browse.pageTop, 1);
}

TEST(BookScreen, AddOfNothingOpensTheNamesThatBeginWithNoLetter) {
    Book book;
    testing_support::writeBook(
        book.dir.path(), {person("Moore", "Al"), person("Baker", "Bo"), person("9 Lives", "Cat")});
    book.load();
    ASSERT_EQ(book.program.index().letterStart[store::kBucketCount], 3);
    testing_support::runBook(book, Key::character('m'), keyF(4) + keyF10);
    EXPECT_EQ(book.program.browse.pageTop, 3);
    EXPECT_EQ(book.machine.console.rowText(6, 3, 17), "9 Lives        ");
}

TEST(BookScreen, AddedNameOpensTheBookAtA) {
    Book book;
    testing_support::writeBook(book.dir.path(), {person("Moore", "Al"), person("Baker", "Bo")});
    book.load();
    // Two Enters pass the fields before the family name; the sixteen after it finish the form and
    // file the name. The count takes in the two reserved records, 2 + 2 + 1 = 5, and Adams sorts
    // before Baker, to position 3.
    testing_support::runBook(book, Key::character('m'),
                             keyF(4) + keyEnter * 2 + "Adams" + keyEnter * 16 + keyF10);
    EXPECT_EQ(book.program.user().recordCount, 5);
    EXPECT_EQ(book.program.browse.pageTop, 3);
    EXPECT_EQ(book.machine.console.rowText(6, 3, 17), "Adams          ");
    EXPECT_EQ(book.machine.console.rowText(1, 32, 48), " 5 names in use. ");
}

} // namespace
