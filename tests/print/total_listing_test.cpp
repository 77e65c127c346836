/*
 * Checks the printed listing of names at two levels. An entry is built from raw fields and printed
 * alone into an in-memory printer, which pins down its line layout byte for byte. The full listing
 * then runs against a book in a temporary folder, driven by scripted keys, and its output is
 * compared with a stored printout or with its first and last bytes. The records have to be written
 * before the book is loaded, and the clock set before the run. The cases sit on both sides of two
 * limits: 80 characters a line and ten names a page.
 */
#include "print/total_listing.hpp"

#include "print/print_runs.hpp"
#include "support/browse_fixture.hpp"
#include "support/print_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using print::ListingEntry;
using print::PrinterOutput;
using testing_support::Book;
using testing_support::Fields;
using testing_support::keyF10;
using testing_support::Keys;

// The build supplies this folder as a macro. It holds expected printouts that are compared whole,
// line ends and form feeds included, so a file saved again with other line ends would fail the
// test.
const std::string kPrintouts = KARDELLO_PRINTOUTS_DIR;

// title, first_name, family_name, spouse, po_box, street_no, street, town, province, country,
// postal_code, home_area, home_phone, work_area, work_phone, birthday, anniversary, note
TEST(ListingEntry, PrintsSixLinesOfEveryField) {
    // A field list may stop early: in the last case only five values are given, and the rest print
    // as empty. Empty fields keep their labels and punctuation, as in "Home: ()", and an empty
    // town, province and postal code still leave a comma and blanks.
    struct Case {
        Fields fields;
        std::string printed;
    };
    const Case cases[] = {
        {{"Mr.", "Desmond", "Clarke", "Patricia", "", "1212", "Barrington Street", "Halifax", "NS",
          "", "B3J 1Y9", "902", "555-0126", "902", "555-0191", "June 12", "October 20",
          "Coffee when in Halifax"},
         "Mr. Desmond & Patricia Clarke\r\n"
         "1212 Barrington Street\r\n"
         "Halifax, NS  B3J 1Y9\r\n"
         "Home: (902) 555-0126   Work: (902) 555-0191   Born June 12   Ann. October 20\r\n"
         "Coffee when in Halifax\r\n"
         "\r\n"},
        // Every telephone and date field full: 81 characters, so the anniversary gets a line.
        {{"", "Ann", "Lee", "", "RR 2", "5", "Main St", "Perth", "ON", "Canada", "K7H 1A1", "613",
          "555-0100", "613", "555-0199", "December 25", "November 30", ""},
         "Ann Lee\r\n"
         "RR 2   5 Main St\r\n"
         "Perth, ON Canada K7H 1A1\r\n"
         "Home: (613) 555-0100   Work: (613) 555-0199   Born December 25   Ann. \r\n"
         "November 30\r\n"
         "\r\n"
         "\r\n"},
        // 80 characters: the line ends at once, and its own line end leaves an empty line.
        {{"", "Ann", "Lee", "", "12", "", "", "", "", "", "", "613", "555-0100", "613", "555-0199",
          "December 25", "November 3", ""},
         "Ann Lee\r\n"
         "P.O. Box 12    \r\n"
         ",   \r\n"
         "Home: (613) 555-0100   Work: (613) 555-0199   Born December 25   Ann. November 3\r\n"
         "\r\n"
         "\r\n"
         "\r\n"},
        // No box and no street number: the second line begins with a blank.
        {{"Dr", "", "Lee", "", "", "", "Main St", "", "", "", "", "", "", "", "", "", "", "Note"},
         "Dr  Lee\r\n"
         " Main St\r\n"
         ",   \r\n"
         "Home: ()    Work: ()    Born    Ann. \r\n"
         "Note\r\n"
         "\r\n"},
        {{"", "Al", "Roy", "", "rr 2"},
         "Al Roy\r\n"
         "P.O. Box rr 2    \r\n"
         ",   \r\n"
         "Home: ()    Work: ()    Born    Ann. \r\n"
         "\r\n"
         "\r\n"},
    };
    for (const Case& c : cases) {
        // Names the case by its first printed line, the text up to the first carriage return, such
        // as "Mr. Desmond & Patricia Clarke". Two cases share "Ann Lee", so a failure there is
        // told apart by the printed text.
        SCOPED_TRACE(c.printed.substr(0, c.printed.find('\r')));
        platform::MemoryPrinter printer;
        // Each case gets its own printer and a column of 0, so that the line position one case
        // ends on cannot move the break at 80 characters in the next.
        int column = 0;
        PrinterOutput out(printer, column);
        ListingEntry{testing_support::workingOf(c.fields)}.print(out);
        // Comes before the comparison, so anything sent at the end of printing counts towards the
        // expected bytes.
        out.finish();
        EXPECT_EQ(printer.printed, c.printed);
    }
}

// Runs the listing with the given keys. The result does not tell printing from leaving: the tests
// below get true both for "x", which prints, and for F10, which prints nothing. Look at the
// printer to know which happened.
bool runTotalListing(Book& book, const Keys& keys) {
    return testing_support::runWith(book, print::runTotalListing, keys);
}

// Nine names after the two that every book begins with: eleven entries, two pages.
const std::vector<Fields> kNineNames = {
    {"Mrs.", "Helen", "Whitcombe", "Arthur", "", "41", "Gore Street East", "Perth", "ON", "",
     "K7H 1H9", "613", "555-0142", "", "", "March 3", "June 21", "Bridge on Thursdays"},
    {"Mr.", "Dwayne", "Okafor", "Blessing", "", "12", "Mill Street", "Almonte", "ON", "", "K0A 1A0",
     "613", "555-0117", "613", "555-0190", "July 14", "August 2", "Plays bass in the church band"},
    {"Dr.", "Priya", "Raman", "", "", "308", "Earl Street", "Kingston", "ON", "", "K7L 2J4", "613",
     "555-0163", "613", "555-0101", "November 9", "", "Family doctor, office closed Fridays"},
    {"", "Marcel", "Thibodeau", "Lucie", "", "1170", "rue Galt Ouest", "Sherbrooke", "QC", "",
     "J1H 1Z3", "819", "555-0128", "", "", "January 27", "May 5", ""},
    {"Mrs.", "Agnes", "Pelletier", "Roland", "RR 2", "", "", "Lanark", "ON", "", "K0G 1K0", "613",
     "555-0133", "", "", "February 11", "October 8", "Farm gate past the second bridge"},
    {"Ms.", "Fiona", "MacDonald", "", "PO 19", "7", "Tannery Lane", "Carleton Place", "ON",
     "Canada", "K7C 2R6", "613", "555-0155", "613", "555-0176", "April 18", "", ""},
    {"", "", "Lighthouse Cafe", "", "", "", "", "Perth", "ON", "", "", "613", "555-0100", "", "",
     "", "", ""},
    {"Mr.", "Tomasz", "Kowalczyk", "Ewa", "", "96", "Dufferin Avenue", "Guelph", "ON", "",
     "N1H 4B3", "519", "555-0186", "519", "555-0104", "December 26", "September 1",
     "Makes pierogi every Christmas"},
    {"Prof.", "Margaret", "Abercrombie-Smyth", "Bartholomew", "", "1100", "Saint Laurent Blvd",
     "Ottawa", "ON", "", "K1G 4Z1", "613", "555-0144", "613", "555-0145", "October 30",
     "November 12", "Sends a card every December"},
};

TEST(TotalListing, PrintsTenNamesAPage) {
    Book book;
    std::vector<store::AddressRecord> names;
    for (const Fields& f : kNineNames)
        names.push_back(testing_support::recordOf(f));
    // The order matters: load() reads what is on disk, so the nine names have to be written first.
    testing_support::writeBook(book.dir.path(), names);
    book.load();
    // The page heading carries the clock's date, so it must be fixed before the run for the output
    // to match the stored printout.
    book.machine.clock.date = "11-30-2026";
    EXPECT_TRUE(runTotalListing(book, "x"));
    EXPECT_EQ(book.machine.printer.printed,
              testing_support::readFile(kPrintouts + "/total_listing_11.txt"));
    // Both pages, ten names and then one, go out as a single print job.
    EXPECT_EQ(book.machine.printer.jobs.size(), 1u);
    // The prompt is still on the screen after printing. The column range includes both ends: 18 to
    // 62 is 45 characters, the length of the expected text with its blanks.
    EXPECT_EQ(book.machine.console.rowText(15, 18, 62),
              " or any other key to print your entire list. ");
}

TEST(TotalListing, TenNamesAreOnePageAndF10PrintsNothing) {
    Book book;
    testing_support::loadNumberedBook(book, 10);
    EXPECT_TRUE(runTotalListing(book, keyF10));
    // Checks the jobs and not only the text, so that opening a job and printing nothing into it
    // would fail as well.
    EXPECT_TRUE(book.machine.printer.jobs.empty());

    // The same book is used again. This works because the F10 run printed nothing, so the text
    // below comes from this run alone.
    EXPECT_TRUE(runTotalListing(book, "x"));
    const std::string& printed = book.machine.printer.printed;
    EXPECT_TRUE(printed.starts_with("    January, 05/90   Total Listing        1  of  1 \n\r\n"))
        << printed.substr(0, 80);
    // Ten names fill a page exactly. One form feed shows that the page is ended once and that no
    // empty second page follows the tenth name.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 1);
    // The tenth entry still ends with its empty note line and its blank line; after them come the
    // form feed and one last line end.
    EXPECT_TRUE(printed.ends_with("First Name 010\r\n \r\n,   \r\nHome: () 555-0110   Work: ()    "
                                  "Born    Ann. \r\n\r\n\r\n\f\r\n"))
        << printed.substr(printed.size() - 100);
}

} // namespace
