/*
 * Types answers into print::choosePrintSelection and checks what it leaves in program.selection: a
 * range of positions, a field and a key. The range says which names to go through, and matches
 * then tells for one name whether the key fits its field; both together give the names to print.
 * The second test leaves the entry unfinished to look at the menu on the screen.
 */
#include "print/selection_menu.hpp"

#include "support/browse_fixture.hpp"
#include "support/print_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Attr;
using store::Field;
using testing_support::Book;
using testing_support::keyF10;
using testing_support::keyLeft;
using testing_support::Keys;

// The book has 12 names; the field a key was last matched with is the town, and the detail
// panel showed position 7 unless a case says otherwise.
constexpr int kSortedCount = 12;
// The answers * and Enter leave this field as it was and only empty the key.
constexpr Field kEarlierField = Field::town;

// One name to try against the selection: its only filled field, the text there and whether it must
// pass.
struct Check {
    Field field;
    const char* text;
    bool passes;
};

TEST(PrintSelection, EveryAnswerOfTheMenuSelects) {
    struct Case {
        // In the last case the a has to be erased before B- arrives, or the answer would be aB-, a
        // phrase for the note; F10 and the control code leave no trace in the entry.
        Keys typed;
        int first;
        int last;
        Field field;
        const char* key;
        std::vector<Check> checks = {};
        int currentName = 7;
    };
    // A letter in either case with a hyphen chooses the field, and the rest becomes the key, cut
    // to 3 characters, or 8 for a town: B-January gives Jan, h-6131 gives 613. Letter case is
    // ignored in matching, and a field shorter than the key fails. The range runs from position 3
    // to the last name, 12; Enter alone narrows it to 7 to 7, and 1 to 0 is a range with nothing
    // in it.
    const Case cases[] = {
        {"*\r", 3, kSortedCount, kEarlierField, "", {{Field::note, "", true}}},
        {"\r", 7, 7, kEarlierField, ""},
        // No name shown yet: nothing, rather than record 1, the heading of the book.
        {"\r", 1, 0, kEarlierField, "", {}, 0},
        {"A-Jun\r",
         3,
         kSortedCount,
         Field::anniversary,
         "Jun",
         {{Field::anniversary, "June 21", true},
          {Field::anniversary, "JUNE", true},
          {Field::anniversary, "July 4", false},
          {Field::birthday, "June 21", false}}},
        {"a-jun\r",
         3,
         kSortedCount,
         Field::anniversary,
         "jun",
         {{Field::anniversary, "June", true}}},
        {"B-January\r",
         3,
         kSortedCount,
         Field::birthday,
         "Jan",
         {{Field::birthday, "jan 5", true}, {Field::birthday, "June", false}}},
        {"b-jan\r", 3, kSortedCount, Field::birthday, "jan", {{Field::birthday, "JANUARY", true}}},
        {"H-613\r",
         3,
         kSortedCount,
         Field::home_area,
         "613",
         {{Field::home_area, "613", true}, {Field::home_area, "519", false}}},
        {"h-6131\r", 3, kSortedCount, Field::home_area, "613"},
        {"W-519\r",
         3,
         kSortedCount,
         Field::work_area,
         "519",
         {{Field::work_area, "519", true}, {Field::home_area, "519", false}}},
        // A key longer than its field: three characters never match two.
        {"w-12\r",
         3,
         kSortedCount,
         Field::work_area,
         "12",
         {{Field::work_area, "123", true}, {Field::work_area, "1", false}}},
        {"W-123\r", 3, kSortedCount, Field::work_area, "123", {{Field::work_area, "12", false}}},
        // Ten characters end the entry without Enter.
        {"T-Carleton",
         3,
         kSortedCount,
         Field::town,
         "Carleton",
         {{Field::town, "Carleton Place", true}, {Field::town, "Carleto", false}}},
        {"t-perth\r", 3, kSortedCount, Field::town, "perth", {{Field::town, "PERTH", true}}},
        // A prefix alone, or with an asterisk, lets every name pass.
        {"H-\r", 3, kSortedCount, Field::home_area, "", {{Field::home_area, "", true}}},
        {"A-*\r", 3, kSortedCount, Field::anniversary, "*", {{Field::anniversary, "", true}}},
        // Everything else is a phrase for the note.
        {"*x\r", 3, kSortedCount, Field::note, "*x", {{Field::note, "*x marks", true}}},
        {"bridge\r",
         3,
         kSortedCount,
         Field::note,
         "bridge",
         {{Field::note, "Bridge on Thursdays", true}, {Field::note, "Bingo", false}}},
        {"Bridge clu",
         3,
         kSortedCount,
         Field::note,
         "Bridge clu",
         {{Field::note, "Bridge", false}}},
        {"X-ray\r", 3, kSortedCount, Field::note, "X-ray"},
        {"-\r", 3, kSortedCount, Field::note, "-"},
        // Keys the entry does not take.
        {Keys("a") + keyF10 + keyLeft + "\b" + "\x01" + "B-\r", 3, kSortedCount, Field::birthday,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Book book;
        testing_support::loadNumberedBook(book, kSortedCount);
        auto& selection = book.program.selection;
        // Old values, so that an answer which failed to replace the key would show as left over.
        selection.matchField = kEarlierField;
        selection.matchKey = "left over";
        book.program.browse.currentNamePosition = static_cast<std::int16_t>(c.currentName);
        ASSERT_TRUE(testing_support::runWith(book, print::choosePrintSelection, c.typed));
        EXPECT_EQ(selection.firstPosition, c.first);
        EXPECT_EQ(selection.lastPosition, c.last);
        EXPECT_EQ(selection.matchField, c.field);
        EXPECT_EQ(selection.matchKey, c.key);
        EXPECT_EQ(book.machine.keyboard.pending(), 0u);
        for (const Check& check : c.checks) {
            // Only the tried field is filled: a June birthday leaves the anniversary empty, so
            // A-Jun rejects it.
            store::WorkingRecord name;
            name[check.field] = check.text;
            EXPECT_EQ(selection.matches(name), check.passes)
                << "field " << static_cast<int>(check.field) << " \"" << check.text << "\"";
        }
    }
}

TEST(PrintSelection, MenuShowsItsChoicesAndTheEntryField) {
    Book book;
    testing_support::loadNumberedBook(book, kSortedCount);
    // No Enter, so the entry is still open when the keys run out: the result is false and the menu
    // stays on the screen to be read.
    EXPECT_FALSE(testing_support::runWith(book, print::choosePrintSelection, "H-6"));
    const auto& s = book.machine.console;
    EXPECT_EQ(s.rowText(1, 31, 48), " 12 names in use. ");
    EXPECT_EQ(s.rowText(5, 5, 75), "\xda" + std::string(69, '\xc4') + "\xbf");
    EXPECT_EQ(s.rowText(20, 5, 75), "\xc0" + std::string(69, '\xc4') + "\xd9");
    EXPECT_EQ(s.attrAt(12, 75), (Attr{5, 0}));
    EXPECT_EQ(s.rowText(4, 22, 57), "--->>>  Print SELECTION Menu  <<<---");
    EXPECT_EQ(s.attrAt(4, 22), (Attr{15, 0}));
    const std::pair<int, const char*> lines[] = {
        {7, " Press the ENTER key to print only the current NAME "},
        {9, " Type: *  for a printout of ALL your NAMES "},
        {11, "     : a short phrase (10 characters) to match with the NOTE area "},
        {13, "     :  A-  + 1st 3 letters for month of anniversaries to print "},
        {14, "     :  B-  + 1st 3 letters for month of birthdays to print "},
        {16, "     :  H-  + area code for HOME telephone numbers to print "},
        {17, "     :  W-  + area code for WORK telephone numbers to print "},
        {19, "     :  T-  + 1st 8 letters of  TOWN  to print "},
    };
    for (const auto& [row, text] : lines) {
        // The lines start at column 7, so a text of n characters ends at column 6 + n.
        EXPECT_EQ(s.rowText(row, 7, 6 + static_cast<int>(std::string(text).size())), text);
        EXPECT_EQ(s.attrAt(row, 7), (Attr{7, 1})) << row;
    }
    // Ten places, columns 36 to 45, stand between the colons; H-6 fills three.
    EXPECT_EQ(s.rowText(22, 35, 46), ":H-6       :");
    EXPECT_EQ(s.attrAt(22, 36), (Attr{15, 0}));
    // Column 40 is past the typed text and keeps the look of an empty place.
    EXPECT_EQ(s.attrAt(22, 40), (Attr{7, 1}));
}

} // namespace
