/*
 * Checks the printed telephone list from the single line up to the whole run. The PhoneListLine
 * test writes a book with one name, prints that record and compares the columns exactly. The
 * PhoneList tests load numbered books and drive print::runPhoneList with the key that answers the
 * printer-ready box, then look at page breaks, headings, the number of jobs and the text of the
 * box.
 */
#include "print/phone_list.hpp"

#include "print/print_runs.hpp"
#include "support/browse_fixture.hpp"
#include "support/print_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Attr;
using platform::Key;
using print::PhoneListLine;
using print::PrinterOutput;
using testing_support::Book;
using testing_support::keyF10;
using testing_support::Keys;
using testing_support::recordOf;

const std::string kPrintouts = KARDELLO_PRINTOUTS_DIR;

// family_name, first_name, spouse, home_area, home_phone, work_area, work_phone
struct Names {
    std::string_view family, first, spouse, homeArea, homePhone, workArea, workPhone;
};

TEST(PhoneListLine, FillsTheNamesWithFullStopsToFortyPlaces) {
    struct Case {
        Names names;
        std::string printed;
    };
    // "Smith, John & " takes 14 places and gets 26 full stops to reach 40. There are never more
    // than 30 in these rows, so short names fall short: 9 + 30 = 39 for Li, and 5 + 30 = 35 with
    // no names at all. Long names cut the spouse instead: 20 + 2 + 14 + 3 = 39 leaves one place,
    // the "A" of Ann. Empty telephones keep their brackets.
    const Case cases[] = {
        {{"Smith", "John", "", "613", "555-0100", "613", "555-0199"},
         "        Smith, John & .......................... (613)555-0100  (613)555-0199\r\n"},
        {{"Clarke", "Desmond", "Patricia", "902", "555-0126", "902", "555-0191"},
         "        Clarke, Desmond & Patricia.............. (902)555-0126  (902)555-0191\r\n"},
        // Nine characters of names: the full stops end one place short.
        {{"Li", "Al", "", "613", "555-0100", "", ""},
         "        Li, Al & .............................. (613)555-0100  ()\r\n"},
        // Exactly 40 places of names and joining texts: no spouse, no full stop.
        {{"Abcdefghijklmnopqrst", "Abcdefghijklmno", "Ann", "", "", "", ""},
         "        Abcdefghijklmnopqrst, Abcdefghijklmno &  ()  ()\r\n"},
        {{"Abcdefghijklmnopqrst", "Abcdefghijklmn", "Ann", "", "555-0100", "", ""},
         "        Abcdefghijklmnopqrst, Abcdefghijklmn & A ()555-0100  ()\r\n"},
        {{"", "", "", "", "", "", ""}, "        ,  & .............................. ()  ()\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        const Names& n = c.names;
        Book book;
        testing_support::writeBook(
            book.dir.path(),
            {recordOf({"Dr", n.first, n.family, n.spouse, "1", "2", "3", "4", "5", "6", "7",
                       n.homeArea, n.homePhone, n.workArea, n.workPhone, "8", "9", "10"})});
        int column = 0;
        PrinterOutput out(book.machine.printer, column);
        PhoneListLine{3}.print(out, book.program.records());
        out.finish();
        EXPECT_EQ(book.machine.printer.printed, c.printed);
        // Printing moves the book to the record it prints and leaves it there. Position 3 is the
        // first that holds a name.
        EXPECT_EQ(book.program.records().currentRecordNumber(), 3);
    }
}

// True when the run came back by itself rather than waiting for a key beyond those given.
bool runPhoneList(Book& book, const Keys& keys) {
    return testing_support::runWith(book, print::runPhoneList, keys);
}

TEST(PhoneList, PrintsFortyNamesAPageWithAnEmptyLineAfterEveryFifth) {
    Book book;
    // One more than fits on a page, so that a second page is needed; the next test stops exactly
    // at the limit.
    testing_support::loadNumberedBook(book, 41);
    // Set before the run because the page heading shows the date, and the text must match a fixed
    // file.
    book.machine.clock.date = "03-07-1990";
    EXPECT_TRUE(runPhoneList(book, "x"));
    EXPECT_EQ(book.machine.printer.printed,
              testing_support::readFile(kPrintouts + "/phone_list_41.txt"));
    EXPECT_EQ(book.machine.printer.jobs.size(), 1u);
}

TEST(PhoneList, FortyNamesAreOnePage) {
    Book book;
    testing_support::loadNumberedBook(book, 40);
    EXPECT_TRUE(runPhoneList(book, "x"));
    const std::string& printed = book.machine.printer.printed;
    EXPECT_TRUE(
        printed.starts_with("          January, 05/90    Telephone Listing        1  of  1 \n\r\n"))
        << printed.substr(0, 80);
    // A single form feed: a full last page must not be followed by an empty one.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 1);
    // The fortieth name is a fifth one: its empty line, then the form feed, on one line.
    EXPECT_TRUE(printed.ends_with(")555-0140  ()\r\n\n\f\r\n"))
        << printed.substr(printed.size() - 80);
}

TEST(PhoneList, AnyKeyButF10AtThePrinterReadyBoxPrints) {
    // Function and cursor keys arrive as extended keys, as F10 does, so the box has to compare the
    // key itself and not just its kind.
    for (const Keys& key : {Keys("n"), Keys(Key::extended(platform::scan::F1)),
                            Keys(Key::extended(platform::scan::Up)), Keys("\r")}) {
        SCOPED_TRACE(key);
        Book book;
        testing_support::loadNumberedBook(book, 3);
        EXPECT_TRUE(runPhoneList(book, key));
        EXPECT_EQ(book.machine.printer.jobs.size(), 1u);
    }
    Book book;
    testing_support::loadNumberedBook(book, 3);
    EXPECT_TRUE(runPhoneList(book, keyF10));
    // The run still returns normally after F10, so the missing job is what tells cancelling from
    // printing.
    EXPECT_TRUE(book.machine.printer.jobs.empty());
    EXPECT_EQ(book.machine.console.rowText(15, 18, 61),
              " or any other key to print your phone list. ");
    EXPECT_EQ(book.machine.console.attrAt(15, 18), (Attr{7, 1}));
    EXPECT_EQ(book.machine.console.rowText(9, 22, 59), " and  paper is  positioned properly ! ");
}

} // namespace
