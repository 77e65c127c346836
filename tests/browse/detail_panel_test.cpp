/*
 * Checks the panel that shows one name in full, in rows 18 to 24 of the screen. cases() pairs
 * records with the seven rows they should give; one test compares these with what showDetailPanel
 * draws, another with the text lines of store::detailLines, so that screen and text stay alike.
 * The last test swaps two entries of the index to see that the panel follows it and keeps nothing
 * of the panel before.
 */
#include "browse/detail_panel.hpp"

#include "store/detail_lines.hpp"
#include "support/browse_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

using platform::Attr;
using store::Field;
using testing_support::Book;
using testing_support::makeRecord;

// A panel row as it should read in columns 1 to 79: texts at their columns, blanks elsewhere.
std::string panelRow(std::initializer_list<std::pair<int, std::string_view>> pieces = {}) {
    std::string row(79, ' ');
    // Columns count from 1, the string from 0. A text takes the place of as many blanks as it is
    // long, so the row stays 79 long as long as the text fits in it.
    for (auto [column, text] : pieces)
        row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

// Born and Ann. stand in column 61 even for a name without these dates, unlike Home, Work, A/C and
// P.O.Box, which the cases expect only beside a value.
const std::string kBorn = panelRow({{61, "Born "}});
const std::string kAnn = panelRow({{61, "Ann. "}});
// What is left of the town line when its fields are blank: a comma and a blank after the town, the
// same after the province, and three blanks before the postal code, 2 + 2 + 3 = 7 characters.
const std::string kNoTown = panelRow({{1, ", ,    "}});

struct Case {
    const char* what;
    store::AddressRecord record;
    // Screen row r is rows[r - 18]; the last one is blank in every case.
    std::array<std::string, 7> rows; // rows 18 to 24
};

// In the name and town rows the joining signs stay when a field between them is blank: Ann, a
// blank, no family name, then a blank and (Tom) make two blanks in a row. Leading blanks of a
// field stay too, as in the province with two blanks before its X. At full width the name takes 12
// + 1 + 14 + 1 + 20 + 18 = 66 columns, and the address 45, which ends it before the area code in
// column 50.
std::vector<Case> cases() {
    return {
        {"every field",
         makeRecord({{Field::title, "Dr."},
                     {Field::first_name, "Ann"},
                     {Field::family_name, "Baker"},
                     {Field::spouse, "Tom"},
                     {Field::po_box, "12"},
                     {Field::street_no, "7"},
                     {Field::street, "Elm St"},
                     {Field::town, "Oakville"},
                     {Field::province, "ON"},
                     {Field::country, "Canada"},
                     {Field::postal_code, "L6H 1A1"},
                     {Field::home_area, "905"},
                     {Field::home_phone, "555-0101"},
                     {Field::work_area, "416"},
                     {Field::work_phone, "555-0199"},
                     {Field::birthday, "March 3"},
                     {Field::anniversary, "June 9"},
                     {Field::note, "Likes tea"}}),
         {panelRow({{1, "Dr. Ann Baker (Tom)"}}),
          panelRow({{50, "  A/C 905"}, {60, " Home 555-0101"}}),
          panelRow({{1, "P.O.Box 12, 7 Elm St"}, {50, "  A/C 416"}, {60, " Work 555-0199"}}),
          panelRow({{1, "Oakville, ON, Canada   L6H 1A1"}}), panelRow({{61, "Born March 3"}}),
          panelRow({{1, "Likes tea"}, {61, "Ann. June 9"}}), panelRow()}},
        {"only a family name",
         makeRecord({{Field::family_name, "Baker"}}),
         {panelRow({{1, "Baker"}}), panelRow(), panelRow(), kNoTown, kBorn, kAnn, panelRow()}},
        {"no family name: the first name keeps its blank",
         makeRecord({{Field::first_name, "Ann"}, {Field::spouse, "Tom"}}),
         {panelRow({{1, "Ann  (Tom)"}}), panelRow(), panelRow(), kNoTown, kBorn, kAnn, panelRow()}},
        {"fields at full width",
         makeRecord({{Field::title, "Professor Dr"},
                     {Field::first_name, "Maximiliana Jo"},
                     {Field::family_name, "Oberhausen-Westfalia"},
                     {Field::spouse, "Bartholomew Kit"},
                     {Field::po_box, "123456"},
                     {Field::street_no, "12345678"},
                     {Field::street, "Long Lane Of Willows"},
                     {Field::work_area, "416"},
                     {Field::work_phone, "555-0199"},
                     {Field::note, std::string(46, 'n')}}),
         {panelRow({{1, "Professor Dr Maximiliana Jo Oberhausen-Westfalia (Bartholomew Kit)"}}),
          panelRow(),
          panelRow({{1, "P.O.Box 123456, 12345678 Long Lane Of Willows"},
                    {50, "  A/C 416"},
                    {60, " Work 555-0199"}}),
          kNoTown, kBorn, panelRow({{1, std::string(46, 'n')}, {61, "Ann. "}}), panelRow()}},
        {"a rural route box goes without prefix",
         makeRecord({{Field::family_name, "Baker"},
                     {Field::po_box, "RR 2"},
                     {Field::street_no, "15"},
                     {Field::street, "Main St"}}),
         {panelRow({{1, "Baker"}}), panelRow(), panelRow({{1, "RR 2, 15 Main St"}}), kNoTown, kBorn,
          kAnn, panelRow()}},
        {"lowercase rr is a box number",
         makeRecord({{Field::family_name, "Baker"}, {Field::po_box, "rr 4"}}),
         {panelRow({{1, "Baker"}}), panelRow(), panelRow({{1, "P.O.Box rr 4, "}}), kNoTown, kBorn,
          kAnn, panelRow()}},
        {"a street number without a street is not shown",
         makeRecord({{Field::family_name, "Baker"}, {Field::street_no, "15"}}),
         {panelRow({{1, "Baker"}}), panelRow(), panelRow(), kNoTown, kBorn, kAnn, panelRow()}},
        {"a street without a number keeps the blank",
         makeRecord({{Field::family_name, "Baker"}, {Field::street, "Main St"}}),
         {panelRow({{1, "Baker"}}), panelRow(), panelRow({{1, " Main St"}}), kNoTown, kBorn, kAnn,
          panelRow()}},
        {"a telephone without area code",
         makeRecord({{Field::family_name, "Baker"},
                     {Field::home_phone, "555-1"},
                     {Field::work_area, "416"}}),
         {panelRow({{1, "Baker"}}), panelRow({{60, " Home 555-1"}}), panelRow({{50, "  A/C 416"}}),
          kNoTown, kBorn, kAnn, panelRow()}},
        {"only the postal code of the town line",
         makeRecord({{Field::family_name, "Baker"},
                     {Field::postal_code, "K1A 0B1"},
                     {Field::province, "  X"}}),
         {panelRow({{1, "Baker"}}), panelRow(), panelRow(), panelRow({{1, ",   X,    K1A 0B1"}}),
          kBorn, kAnn, panelRow()}},
    };
}

void expectPanel(const platform::MemoryConsole& console, const std::array<std::string, 7>& rows) {
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(console.rowText(18 + i, 1, 79), rows[i]) << "row " << 18 + i;
}

TEST(DetailPanel, RowsAndColumnsOfEachField) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        Book book;
        testing_support::writeBook(book.dir.path(), {c.record});
        book.load();
        auto& console = book.machine.console;
        // With # signs all over rows 17 to 25, the blanks expected in the panel show that it
        // clears columns 1 to 79 of its rows, and the signs that remain show that it leaves column
        // 80 and the rows around it alone.
        for (int row = 17; row <= 25; ++row)
            console.put(row, 1, std::string(80, '#'), Attr{2, 3});

        browse::showDetailPanel(book.program, 3);
        expectPanel(console, c.rows);
        EXPECT_EQ(console.attrAt(18, 1), (Attr{0, 7}));
        EXPECT_EQ(console.attrAt(24, 79), (Attr{0, 7}));
        for (int row = 18; row <= 24; ++row)
            EXPECT_EQ(console.charAt(row, 80), '#') << "column 80 of row " << row;
        EXPECT_EQ(console.charAt(17, 1), '#');
        EXPECT_EQ(console.charAt(25, 1), '#');
        EXPECT_EQ(book.program.records().currentRecordNumber(), 3);
    }
}

// The panel as text lines (what kardello-find prints) reads as the screen's rows 18 to 23.
TEST(DetailPanel, TextLinesAreTheRowsWithoutTrailingBlanks) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows;
        // Six rows, as detailLines gives no line for row 24. A blank row is expected as an empty
        // line and not left out, and blanks at the start of a row, such as the 60 before Born, are
        // kept.
        for (int i = 0; i < 6; ++i)
            rows.push_back(store::trimTrailingBlanks(c.rows[i]));
        EXPECT_EQ(store::detailLines(store::trimmedFields(c.record)), rows);
    }
}

TEST(DetailPanel, ReadsThroughTheIndexAndReplacesTheWholePanel) {
    const auto all = cases();
    Book book;
    testing_support::writeBook(book.dir.path(), {all[1].record, all[0].record}); // Baker, Baker Dr.
    book.load();
    // Record 3 is the short one and record 4 the full one. With the entries swapped position 3
    // must show record 4, so a panel that took its argument for a record number would fail here.
    testing_support::heldIndex(book.program).position[3] = 4; // the full record stands first
    testing_support::heldIndex(book.program).position[4] = 3;
    browse::showDetailPanel(book.program, 3);
    expectPanel(book.machine.console, all[0].rows);
    // This panel is nearly blank, so whatever was left of the full one would be seen. Position 4
    // leads to record 3, which is then the current record.
    browse::showDetailPanel(book.program, 4);
    expectPanel(book.machine.console, all[1].rows);
    EXPECT_EQ(book.program.records().currentRecordNumber(), 3);
}

} // namespace
