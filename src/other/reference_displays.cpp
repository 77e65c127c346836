/*
 * Draws the month, zodiac and gift screens from the built-in tables. Each display builds its
 * columns with monthColumn or giftColumn and hands them to showTable, which does all the drawing
 * and then waits for a key. The columns hold views into the tables, so the text is copied only as
 * a row is printed.
 */
#include "other/reference_displays.hpp"

#include "kit/program.hpp"
#include "other/gift_table.hpp"
#include "store/reference_tables.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace other {

using kit::ScreenText;
using store::ColourSlot;

namespace {

constexpr int kTableRows = 12;
constexpr int kRuleColumn = 10;
// The single horizontal line of code page 437, one byte for each screen column.
constexpr char kRule = '\xc4';

constexpr std::array<ScreenText, 1> kMonthHeading = {{
    {4, 14, ColourSlot::instruction, " Month          Flower                   Birthstone "},
}};
constexpr std::array<ScreenText, 1> kReturnPrompt = {{
    {25, 15, ColourSlot::highlight, " Press any key to return to the OTHER FUNCTIONS menu "},
}};

// One column of a display: where it starts and its text on each of the twelve rows.
struct TableColumn {
    int column;
    std::array<std::string_view, kTableRows> texts;
};

// The member pointer picks which text of a month fills the column, so one loop serves both the
// month and the zodiac display.
TableColumn monthColumn(int column, std::string_view store::Month::*field) {
    TableColumn c{column, {}};
    for (int i = 0; i < kTableRows; ++i)
        c.texts[i] = store::MonthTable[i].*field;
    return c;
}

// Takes twelve entries in a row, so `firstEntry` can be at most 12: 0 gives indexes 0 to 11, and
// 12 gives 12 to 23.
TableColumn giftColumn(int column, int firstEntry) {
    TableColumn c{column, {}};
    for (int i = 0; i < kTableRows; ++i)
        c.texts[i] = GiftTable[firstEntry + i];
    return c;
}

// The twelve rows from below `firstRow` on, a ruled line after every second one; then the way
// back, and the wait.
void showTable(kit::Program& program, std::span<const ScreenText> heading, int firstRow,
               int ruleLength, std::span<const TableColumn> columns) {
    auto& screen = program.screen;
    screen.clearInColours(ColourSlot::regular);
    screen.drawHeader();
    screen.printTexts(heading);
    const std::string rule(static_cast<std::size_t>(ruleLength), kRule);
    // Twelve rows and six rules take 18 screen rows: from 5 the table fills rows 6 to 23, from 4
    // rows 5 to 22. A start above 6 would run into the prompt on row 25.
    int row = firstRow;
    for (int i = 1; i <= kTableRows; ++i) {
        ++row;
        // Chosen anew for each row, since a rule leaves the instruction colours selected.
        screen.selectColours(ColourSlot::regular);
        for (const TableColumn& c : columns)
            screen.print(row, c.column, " " + std::string(c.texts[i - 1]) + " ");
        if (i % 2 == 0) {
            ++row;
            screen.selectColours(ColourSlot::instruction);
            screen.print(row, kRuleColumn, rule);
        }
    }
    screen.printTexts(kReturnPrompt);
    screen.waitForKey();
}

} // namespace

void showMonthDisplay(kit::Program& program) {
    const std::array<TableColumn, 3> columns = {
        monthColumn(14, &store::Month::name),
        monthColumn(29, &store::Month::flower),
        monthColumn(54, &store::Month::birthstone),
    };
    showTable(program, kMonthHeading, 5, 60, columns);
}

void showZodiacDisplay(kit::Program& program) {
    const std::array<TableColumn, 2> columns = {
        monthColumn(12, &store::Month::zodiacSign),
        monthColumn(52, &store::Month::zodiacDates),
    };
    // With no heading to print, the table starts one row higher than the months do.
    showTable(program, {}, 4, 62, columns);
}

void showGiftDisplay(kit::Program& program) {
    const std::array<TableColumn, 2> columns = {giftColumn(15, 0), giftColumn(55, 12)};
    showTable(program, {}, 4, 60, columns);
}

} // namespace other
