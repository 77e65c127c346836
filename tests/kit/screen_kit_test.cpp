/*
 * Checks what the screen functions put on an 80-column console. Apart from the plain column
 * arithmetic, the tests build a Book, set its user data, clock or keyboard by hand, call a drawing
 * or waiting function and read characters and colours back from the memory console by row and
 * column, both counted from 1. Table cases get a new Book each, because drawn text and selected
 * colours carry over from one call to the next.
 */
#include "support/book_fixture.hpp"

#include "platform/run_failure.hpp"

#include <gtest/gtest.h>

namespace {

using platform::Attr;
using store::ColourSlot;
using testing_support::Book;
using testing_support::heldUser;

TEST(CentreColumn, HalvesGoToTheEvenNeighbour) {
    // The column is 40 - length / 2, and a half goes to the even neighbour: 17 gives 31.5 and so
    // 32, while 19 gives 30.5 and so 30. Integer division alone would get one of the two wrong.
    const std::pair<int, int> cases[] = {{17, 32}, {18, 31}, {19, 30}, {21, 30}, {23, 28},
                                         {32, 24}, {0, 40},  {1, 40},  {3, 38}};
    for (auto [length, column] : cases)
        EXPECT_EQ(kit::centreColumn(length), column) << "length " << length;
}

TEST(Header, CountIsCentredWithItsCaption) {
    // With their outer blanks the captions are 17, 18 and 19 characters long, hence the columns
    // 32, 31 and 30.
    const std::tuple<int, int, const char*> cases[] = {{5, 32, " 5 names in use. "},
                                                       {42, 31, " 42 names in use. "},
                                                       {245, 30, " 245 names in use. "}};
    for (auto [count, column, text] : cases) {
        Book book;
        heldUser(book.program).recordCount = static_cast<std::int16_t>(count);
        book.program.screen.drawHeader();
        EXPECT_EQ(
            book.machine.console.rowText(1, column, column + static_cast<int>(strlen(text)) - 1),
            text);
        EXPECT_EQ(book.machine.console.charAt(1, column - 1), ' ');
    }
}

TEST(Header, DateAndTwelveHourClock) {
    // From 13:00 on, 12 is taken off the hour and a blank replaces a missing first digit. Earlier
    // hours keep their digits, so 00:30 stays 00:30 and 09:15 keeps its zero.
    const std::pair<const char*, const char*> cases[] = {
        {"00:30:10", " 00:30 "}, {"09:15:00", " 09:15 "}, {"12:05:00", " 12:05 "},
        {"13:05:59", "  1:05 "}, {"21:59:00", "  9:59 "}, {"22:10:00", " 10:10 "},
        {"23:45:00", " 11:45 "}};
    for (auto [time, shown] : cases) {
        Book book;
        book.machine.clock.time = time;
        book.program.screen.drawHeader();
        EXPECT_EQ(book.machine.console.rowText(1, 73, 79), shown) << time;
    }
    Book book;
    // The date comes as month-day-year; the header spells out the month and shortens the year to
    // two digits.
    book.machine.clock.date = "01-05-1990";
    book.program.screen.drawDateAndClock();
    EXPECT_EQ(book.machine.console.rowText(1, 1, 16), " January, 05/90 ");
    EXPECT_EQ(book.machine.console.attrAt(1, 2), (Attr{0, 7}));
}

TEST(Colours, OutOfRangeIsARunFailure) {
    // Text colours run from 0 to 31, backgrounds from 0 to 15; one step outside either range must
    // throw.
    const std::tuple<int, int, bool> cases[] = {{0, 0, true},   {31, 15, true}, {32, 0, false},
                                                {-1, 0, false}, {7, 16, false}, {7, -1, false}};
    for (auto [fg, bg, shown] : cases) {
        Book book;
        // The regular slot takes its text colour from numbers[2] and its background from
        // numbers[3].
        heldUser(book.program).colours.numbers[2] = static_cast<std::int16_t>(fg);
        heldUser(book.program).colours.numbers[3] = static_cast<std::int16_t>(bg);
        if (shown)
            EXPECT_NO_THROW(book.program.screen.selectColours(ColourSlot::regular));
        else
            EXPECT_THROW(book.program.screen.selectColours(ColourSlot::regular),
                         platform::RunFailure);
    }
}

TEST(Box, CornersEdgesAndUntouchedInside) {
    Book book;
    auto& screen = book.program.screen;
    screen.selectFixed(7, 0);
    screen.print(6, 2, "x");
    // The arguments are top row, left column, right column and bottom row. The box brings its own
    // colour, {5, 0}, although {7, 0} is selected here.
    screen.drawBox(5, 1, 79, 17);
    const auto& c = book.machine.console;
    EXPECT_EQ(c.charAt(5, 1), 218);
    EXPECT_EQ(c.charAt(5, 79), 191);
    EXPECT_EQ(c.charAt(17, 1), 192);
    EXPECT_EQ(c.charAt(17, 79), 217);
    EXPECT_EQ(c.rowText(5, 2, 78), std::string(77, '\xc4'));
    EXPECT_EQ(c.charAt(10, 1), 179);
    EXPECT_EQ(c.charAt(10, 79), 179);
    EXPECT_EQ(c.charAt(6, 2), 'x');
    EXPECT_EQ(c.charAt(5, 80), ' ');
    EXPECT_EQ(c.attrAt(5, 1), (Attr{5, 0}));
}

TEST(StatusLine, BrowseTextEndsAtColumn79) {
    Book book;
    auto& screen = book.program.screen;
    screen.selectFixed(2, 3);
    // The status text is exactly 79 characters long, so this mark in column 80 must survive.
    screen.print(25, 80, "#");
    screen.setStatusText(
        " F2/EDIT  F3/OTHER  F4/Add name  PRINT F5/6/7 Label/List/Total  F10/CLOSE BOOK ");
    screen.showStatusLine();
    EXPECT_EQ(book.machine.console.charAt(25, 79), ' ');
    EXPECT_EQ(book.machine.console.charAt(25, 80), '#');
    EXPECT_EQ(book.machine.console.attrAt(25, 1), (Attr{7, 1}));
}

TEST(WaitForKey, KeyAlreadyWaitingDrawsNothingAndKeepsColours) {
    Book book;
    book.machine.keyboard.type("x");
    book.program.screen.selectColours(ColourSlot::highlight);
    book.program.screen.waitForKey();
    EXPECT_EQ(book.machine.console.rowText(1, 73, 79), "       ");
    book.program.screen.print(2, 1, "y");
    EXPECT_EQ(book.machine.console.attrAt(2, 1), (Attr{15, 0}));
    // The wait only notices the key; it stays in the queue for whoever reads it next.
    EXPECT_EQ(book.machine.keyboard.pending(), 1u);
}

TEST(WaitForKey, DrawsTheClockWhileNoKeyIsWaiting) {
    Book book;
    EXPECT_THROW(book.program.screen.waitForKey(), platform::ScriptEnded);
    EXPECT_EQ(book.machine.console.rowText(1, 73, 79), "  1:05 ");
}

// The clock shows minutes: the wait sleeps until the next one has begun, not a moment longer.
TEST(WaitForKey, SleepsUntilTheClocksMinuteChanges) {
    // The wait is the rest of the minute plus 20 milliseconds: at 13:05:42 that is 18,000 + 20.
    const std::pair<const char*, long> cases[] = {
        {"13:05:00", 60'020}, {"13:05:42", 18'020}, {"13:05:59", 1'020}, {"23:59:30", 30'020}};
    for (const auto& [time, wait] : cases) {
        SCOPED_TRACE(time);
        Book book;
        book.machine.clock.time = time;
        // Without the pause the x would already be waiting, and there would be no sleep to
        // measure.
        book.machine.keyboard.pause();
        book.machine.keyboard.type("x");
        book.program.screen.waitForKey();
        EXPECT_EQ(book.machine.keyboard.lastWait.count(), wait);
    }
}

} // namespace
