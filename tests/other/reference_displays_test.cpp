/*
 * Shows the three reference displays, months, zodiac and gifts, on an in-memory console and
 * compares the cells with tables spelled out here. A list of displays gives each one's function,
 * rows, ruled lines and columns, and two of the tests walk that list, so a display added to it is
 * covered by both. The remaining test reads whole lines, which also fixes the gaps between the
 * columns. A key has to be queued before a display is called, since it returns only when one is
 * waiting.
 */
#include "other/reference_displays.hpp"

#include "support/book_fixture.hpp"
#include "support/keys.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Attr;
using platform::Key;
using testing_support::Book;

// These equal the default scheme's regular, instruction and highlight pairs. They hold as long as
// DisplayBook leaves the book's colours alone.
const Attr kRegular{0, 7}, kInstruction{7, 1}, kHighlight{15, 0};
const std::string kReturnPrompt = " Press any key to return to the OTHER FUNCTIONS menu ";

// The screen rows of the twelve table rows and of the six ruled lines.
constexpr std::array<int, 12> kMonthRows = {6, 7, 9, 10, 12, 13, 15, 16, 18, 19, 21, 22};
// Each rule lies directly under a pair of table rows: rows 6 and 7 have theirs on 8.
constexpr std::array<int, 6> kMonthRules = {8, 11, 14, 17, 20, 23};
// One row higher than the months throughout, for the zodiac and the gifts alike.
constexpr std::array<int, 12> kOtherRows = {5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21};
constexpr std::array<int, 6> kOtherRules = {7, 10, 13, 16, 19, 22};

struct DisplayBook : Book {
    DisplayBook() {
        testing_support::writeBook(dir.path(), {testing_support::person("Baker")});
        load();
    }
};

// Texts of table rows 1-12, as the displays' tables give them: written out, not read from the
// tables the displays draw from.
using Texts = std::array<std::string_view, 12>;

constexpr Texts kMonths = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
constexpr Texts kFlowers = {"Snowdrop",      "Primrose",  "Daffodil",      "Daisy",
                            "Hawthorn",      "Rose",      "Larkspur",      "Poppy",
                            "Morning Glory", "Calendula", "Chrysamthemum", "Holly"};
constexpr Texts kBirthstones = {"Garnet",   "Amethyst", "Aquamarine", "Diamond",
                                "Emerald",  "Pearl",    "Ruby",       "Peridot",
                                "Sapphire", "Opal",     "Topaz",      "Turquoise"};
// Index i belongs with index i of kSignDates. The list starts with the sign that covers the first
// of January, not with Aries.
constexpr Texts kSigns = {"Capricorn the Goat",   "Aquarius the Water Bearer",
                          "Pices the Fishes",     "Aries the Ram",
                          "Taurus the Bull",      "Gemini the Twins",
                          "Cancer the Crab",      "Leo the Lion",
                          "Virgo the Virgin",     "Libra the Balance",
                          "Scorpio the Scorpion", "Sagittarius the Archer"};
// The ranges join without a gap or an overlap: each starts the day after the one before it ends,
// and the last ends on Dec. 21, the day before the first begins.
constexpr Texts kSignDates = {"Dec. 22 to Jan. 19",  "Jan. 20 to Feb. 18", "Feb. 19 to Mar. 20",
                              "Mar. 21 to Apr. 19",  "Apr. 20 to May 20",  "May 21 to June 20",
                              "June 21 to July 22",  "July 23 to Aug. 22", "Aug. 23 to Sept. 22",
                              "Sept. 23 to Oct. 22", "Oct. 23 to Nov. 21", "Nov. 22 to Dec. 21"};
// Gifts 1-12, the last two empty, and gifts 13-24.
constexpr Texts kEarlyGifts = {"1st Paper",
                               "2nd Cotton",
                               "3rd Leather",
                               "4th Fruits & Flowers",
                               "5th Wood",
                               "6th Iron",
                               "7th Wool",
                               "8th Bronze",
                               "9th Pottery",
                               "10th Tin",
                               "",
                               ""};
// Drawn beside kEarlyGifts on the same rows, so the 15th stands next to the 1st, and the 70th and
// 75th next to the two empty places.
constexpr Texts kLaterGifts = {"15th Crystal", "20th China",   "25th Silver",   "30th Pearl",
                               "35th Coral",   "40th Ruby",    "45th Sapphire", "50th Gold",
                               "55th Emerald", "60th Diamond", "70th Diamond",  "75th Diamond"};

struct Column {
    // The column of the blank before the text, not of its first letter: with 15 here, "1st Paper"
    // starts in column 16.
    int column;
    // A reference, so the table must outlive the entry. The namespace-level arrays do; a temporary
    // would leave it dangling.
    const Texts& texts;
};

struct Display {
    const char* name;
    void (*show)(kit::Program&);
    const std::array<int, 12>& rows;
    const std::array<int, 6>& rules;
    // Counted from column 10, where the rules start: a length of 60 ends in column 69, one of 62
    // in column 71.
    int ruleLength;
    std::vector<Column> columns;
};

const Display kDisplays[] = {
    {"months",
     other::showMonthDisplay,
     kMonthRows,
     kMonthRules,
     60,
     {{14, kMonths}, {29, kFlowers}, {54, kBirthstones}}},
    {"zodiac",
     other::showZodiacDisplay,
     kOtherRows,
     kOtherRules,
     62,
     {{12, kSigns}, {52, kSignDates}}},
    {"gifts",
     other::showGiftDisplay,
     kOtherRows,
     kOtherRules,
     60,
     {{15, kEarlyGifts}, {55, kLaterGifts}}},
};

// Every text of the table between two blanks at its row and column, a ruled line after every
// second row, all on a screen cleared to the regular colours.
TEST(ReferenceDisplays, ShowTheirTablesAtTheirRowsAndColumns) {
    for (const Display& d : kDisplays) {
        SCOPED_TRACE(d.name);
        // A new book for each display gives it a console of its own, so nothing left by the
        // display before can satisfy a check.
        DisplayBook book;
        book.machine.keyboard.press(Key::character('x'));
        d.show(book.program);
        const auto& console = book.machine.console;
        for (int i = 0; i < 12; ++i)
            for (const Column& c : d.columns) {
                // January becomes nine characters in columns 14 to 22. An empty gift becomes two
                // blanks, so its place is checked as well.
                const std::string text = " " + std::string(c.texts[i]) + " ";
                const int end = c.column + static_cast<int>(text.size()) - 1;
                EXPECT_EQ(console.rowText(d.rows[i], c.column, end), text) << console.dump();
                EXPECT_EQ(console.attrAt(d.rows[i], c.column), kRegular);
                EXPECT_EQ(console.attrAt(d.rows[i], end), kRegular);
            }
        for (int row : d.rules) {
            SCOPED_TRACE(row);
            const int end = 10 + d.ruleLength - 1;
            EXPECT_EQ(console.rowText(row, 10, end), std::string(d.ruleLength, '\xc4'));
            EXPECT_EQ(console.attrAt(row, 10), kInstruction);
            EXPECT_EQ(console.attrAt(row, end), kInstruction);
            // The cells on both sides must be blank, which catches a rule that is too long or
            // starts too early; the text comparison alone would miss that.
            EXPECT_EQ(console.rowText(row, 9, 9) + console.rowText(row, end + 1, end + 1), "  ");
            EXPECT_EQ(console.attrAt(row, end + 1), kRegular);
        }
        // One person was written, yet the header counts three: the fixture's book holds two more
        // names than the test gives it.
        EXPECT_EQ(console.rowText(1, 32, 48), " 3 names in use. ");
        EXPECT_EQ(console.rowText(25, 15, 67), kReturnPrompt);
        EXPECT_EQ(console.attrAt(25, 15), kHighlight);
        // Cells that no text covers, among them the end of row 25 past the prompt, show that the
        // clearing reached the whole screen.
        for (const auto& [row, column] : {std::pair{2, 1}, {24, 80}, {25, 80}, {3, 40}})
            EXPECT_TRUE(console.charAt(row, column) == ' ' &&
                        console.attrAt(row, column) == kRegular)
                << row << "," << column;
    }
}

TEST(ReferenceDisplays, ShowTheTablesAsTheyRead) {
    DisplayBook months;
    months.machine.keyboard.press(Key::character('x'));
    other::showMonthDisplay(months.program);
    const auto& m = months.machine.console;
    EXPECT_EQ(m.rowText(4, 14, 65), " Month          Flower                   Birthstone ");
    EXPECT_EQ(m.attrAt(4, 14), kInstruction);
    // The first blank run fills columns 23 to 28, so Snowdrop's leading blank falls on 29, and the
    // second fills 39 to 53, ahead of Garnet's on 54.
    EXPECT_EQ(m.rowText(6, 14, 61),
              " January " + std::string(6, ' ') + " Snowdrop " + std::string(15, ' ') + " Garnet ");
    EXPECT_EQ(m.rowText(22, 14, 64), " December " + std::string(5, ' ') + " Holly " +
                                         std::string(18, ' ') + " Turquoise ");

    DisplayBook zodiac;
    zodiac.machine.keyboard.press(Key::character('x'));
    other::showZodiacDisplay(zodiac.program);
    const auto& z = zodiac.machine.console;
    EXPECT_EQ(z.rowText(5, 12, 71),
              " Capricorn the Goat " + std::string(20, ' ') + " Dec. 22 to Jan. 19 ");
    EXPECT_EQ(z.rowText(4, 1, 80), std::string(80, ' ')); // no heading

    DisplayBook gifts;
    gifts.machine.keyboard.press(Key::character('x'));
    other::showGiftDisplay(gifts.program);
    const auto& g = gifts.machine.console;
    EXPECT_EQ(g.rowText(5, 16, 24), "1st Paper");
    EXPECT_EQ(g.rowText(5, 56, 67), "15th Crystal");
    EXPECT_EQ(g.rowText(18, 15, 25), " 10th Tin  ");
    // The rows of the two empty gifts stay blank from column 15 up to the later gifts' column at
    // 55.
    for (int row : {20, 21})
        EXPECT_EQ(g.rowText(row, 15, 54), std::string(40, ' ')) << row;
    EXPECT_EQ(g.rowText(21, 55, 68), " 75th Diamond ");
}

// A display waits for a key, any key, and leaves it for the menu to read.
TEST(ReferenceDisplays, ReturnOnAKeyWithoutReadingIt) {
    for (const Display& d : kDisplays) {
        SCOPED_TRACE(d.name);
        DisplayBook book;
        auto& keyboard = book.machine.keyboard;
        // The key pressed after the pause arrives only once the program waits for one, so the
        // display has to wait and cannot end on a key typed ahead.
        keyboard.pause();
        keyboard.press(testing_support::keyF10.list[0]);
        d.show(book.program);
        // The key must still be there afterwards, because the menu reads it and throws it away.
        // Asserting this first also makes sure that readKey below has a key to return.
        ASSERT_EQ(keyboard.pending(), 1u);
        EXPECT_EQ(keyboard.readKey(), testing_support::keyF10.list[0]);
        EXPECT_EQ(book.machine.console.rowText(1, 73, 79), "  1:05 "); // the clock ran meanwhile
    }
}

} // namespace
