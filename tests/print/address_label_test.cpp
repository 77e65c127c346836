/*
 * Checks the address label at two levels. The AddressLabel tests print one label straight into a
 * MemoryPrinter and compare its bytes, for various margins, gaps and missing fields. The LabelRun
 * tests write a small book to disk, load it and drive print::runLabels with scripted keys: one for
 * the printer-ready box, then a selection. They compare the printer's text and jobs, the keys left
 * over and the screen.
 */
#include "print/address_label.hpp"

#include "platform/run_failure.hpp"
#include "print/print_runs.hpp"
#include "support/browse_fixture.hpp"
#include "support/print_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::Attr;
using platform::MemoryPrinter;
using print::AddressLabel;
using print::PrinterOutput;
using testing_support::Book;
using testing_support::Fields;
using testing_support::keyF10;
using testing_support::Keys;

std::string emptyLines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "\r\n";
    return text;
}

// Gives the bytes of a single label, with no book and no menu. The output is finished before the
// text is read, and the printer is new for each call, so nothing carries over between cases.
std::string labelOf(const Fields& fields, int margin, int gap) {
    MemoryPrinter printer;
    int column = 0;
    PrinterOutput out(printer, column);
    AddressLabel{margin, gap}.print(out, testing_support::workingOf(fields));
    out.finish();
    return printer.printed;
}

// title, first_name, family_name, spouse, po_box, street_no, street, town, province, country,
// postal_code, then telephones, dates and note, which a label does not show.
TEST(AddressLabel, PrintsTheAddressBlockAndItsGap) {
    struct Case {
        Fields fields;
        int margin;
        int gap;
        std::string printed;
    };
    // A title shortens the first name to an initial: "Dr", "Anne", "Lee" prints "Dr A. Lee", while
    // a name without title is printed in full. The spouse is not printed. Missing parts leave
    // their separators, so an empty town and province still give ", ". With a country, the last
    // line is margin, country, 8 blanks and postal code; without one it starts with 20 blanks,
    // whatever the margin. A box that begins with "RR" stands as it is, others get "P.O. Box"; "rr
    // 2" shows that the test heeds case.
    const Case cases[] = {
        {{"Dr", "Anne", "Lee", "Tom", "", "12", "Elm Street", "Perth", "ON", "", "K7H 1A1"},
         2,
         5,
         "  Dr A. Lee\r\n"
         "  12 Elm Street\r\n"
         "  Perth, ON\r\n"
         "                    K7H 1A1\r\n" +
             emptyLines(5)},
        {{"", "John", "Smith", "", "", "", "Main St", "Lanark", "ON", "Canada", "K0G 1K0"},
         2,
         2,
         "  John Smith\r\n"
         "  Main St\r\n"
         "  Lanark, ON\r\n"
         "  Canada        K0G 1K0\r\n" +
             emptyLines(2)},
        // A title with no first name; a box line takes one of the empty lines.
        {{"Dr", "", "Lee", "", "123", "", "", "", "", "", ""},
         2,
         5,
         "  Dr . Lee\r\n"
         "  P.O. Box 123\r\n"
         "  \r\n"
         "  , \r\n"
         "                    \r\n" +
             emptyLines(4)},
        {{"", "Agnes", "Pelletier", "", "RR 2", "", "", "Lanark", "ON", "", "K0G 1K0"},
         2,
         2,
         "  Agnes Pelletier\r\n"
         "  RR 2\r\n"
         "  \r\n"
         "  Lanark, ON\r\n"
         "                    K0G 1K0\r\n" +
             emptyLines(1)},
        {{"", "Al", "Roy", "", "rr 2", "", "", "", "", "", ""},
         2,
         5,
         "  Al Roy\r\n  P.O. Box rr 2\r\n  \r\n  , \r\n                    \r\n" + emptyLines(4)},
        // A letter's address: margin 8, the postal code still after 20 blanks, no empty lines.
        {{"Mrs", "Helen", "Whitcombe", "", "", "41", "Gore Street", "Perth", "ON", "", "K7H 1H9"},
         8,
         5,
         "        Mrs H. Whitcombe\r\n"
         "        41 Gore Street\r\n"
         "        Perth, ON\r\n"
         "                    K7H 1H9\r\n"},
        {{"", "Ian", "Roy", "", "12", "", "", "", "", "Canada", "K0G"},
         8,
         5,
         "        Ian Roy\r\n        P.O. Box 12\r\n        \r\n        , \r\n"
         "        Canada        K0G\r\n"},
        {{"", "Al", "Roy"}, 2, 0, "  Al Roy\r\n  \r\n  , \r\n                    \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields[2]) + " margin " + std::to_string(c.margin));
        EXPECT_EQ(labelOf(c.fields, c.margin, c.gap), c.printed);
    }
}

// Large labels stay 9 lines apart and small ones 6, with or without a box line.
TEST(AddressLabel, TakesFourLinesAndTheGap) {
    for (const char* box : {"", "123", "RR 2"})
        for (int gap : {5, 2}) {
            const std::string label = labelOf({"", "Al", "Roy", "", box}, 2, gap);
            // Four address lines and the gap make 4 + 5 = 9 line ends. With a box there are five
            // address lines, and the gap gives one up: 5 + 4 = 9 again. If it did not, each label
            // with a box would push the following ones down the sheet by a line.
            EXPECT_EQ(std::count(label.begin(), label.end(), '\n'), 4 + gap) << box << gap;
        }
}

// Three names stored out of alphabetical order, so a run that printed in stored order would fail.
// Sorted they are Adams, Baker, Moore at positions 3, 4 and 5, as the first two positions of a
// book hold no names. Each has only a town, a province, a home area code and a birthday, which are
// what the selections below search.
struct LabelBook : Book {
    LabelBook() {
        testing_support::writeBook(
            dir.path(), {testing_support::recordOf({"", "Ann", "Moore", "", "", "", "", "Perth",
                                                    "ON", "", "", "613", "", "", "", "June 3"}),
                         testing_support::recordOf({"", "Bob", "Baker", "", "", "", "", "Lanark",
                                                    "ON", "", "", "519", "", "", "", "July 9"}),
                         testing_support::recordOf({"", "Cy", "Adams", "", "", "", "", "Perth",
                                                    "ON", "", "", "613", "", "", "", "june 30"})});
        load();
    }
    // True when the run came back by itself, false when it still wanted a key after the last one.
    // A RunFailure passes through to the caller.
    bool run(const Keys& keys) { return testing_support::runWith(*this, print::runLabels, keys); }
    const std::string& printed() const { return machine.printer.printed; }
};

// The four address lines without the gap, which each test adds for the label gap it uses. The
// second line is a bare margin, as these names have no street.
const std::string kAdams = "  Cy Adams\r\n  \r\n  Perth, ON\r\n                    \r\n";
const std::string kBaker = "  Bob Baker\r\n  \r\n  Lanark, ON\r\n                    \r\n";
const std::string kMoore = "  Ann Moore\r\n  \r\n  Perth, ON\r\n                    \r\n";

TEST(LabelRun, PrintsALabelForEachSelectedNameInOrder) {
    struct Case {
        Keys keys;
        int gap;
        std::string printed;
    };
    // The 'x' answers the printer-ready box and the rest is the selection. Letter case does not
    // matter in the text searched for: JUN finds both "June 3" and "june 30". H and W look at
    // different telephones, so 519, a home area code, finds Baker under H and nobody under W.
    const Case cases[] = {
        {"x*\r", 5, kAdams + emptyLines(5) + kBaker + emptyLines(5) + kMoore + emptyLines(5)},
        {"xT-Perth\r", 2, kAdams + emptyLines(2) + kMoore + emptyLines(2)},
        {"xb-JUN\r", 2, kAdams + emptyLines(2) + kMoore + emptyLines(2)},
        {"xH-519\r", 5, kBaker + emptyLines(5)},
        {"xW-519\r", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        LabelBook book;
        // Changes the user data held in memory, so it must come after the book is loaded; the
        // constructor has done that.
        testing_support::heldUser(book.program).labelGap = static_cast<std::int16_t>(c.gap);
        EXPECT_TRUE(book.run(c.keys));
        EXPECT_EQ(book.printed(), c.printed);
        // One run, one job; a run that finds no name does not reach the printer.
        EXPECT_EQ(book.machine.printer.jobs.size(), c.printed.empty() ? 0u : 1u);
        EXPECT_EQ(book.machine.keyboard.pending(), 0u);
    }
}

// Whole addresses, with a rural route, a box and a country, large and small; the end-to-end test
// of the print menu expects the same files.
TEST(LabelRun, PrintsWholeAddressesAsTheirPrintouts) {
    const std::vector<store::AddressRecord> names = {
        testing_support::recordOf({"Dr", "Anne", "Lee", "Tom", "RR 2", "12", "Maple Road",
                                   "Winnipeg", "MB", "", "R3C 4T3", "204", "555-0110", "204",
                                   "555-0111", "May 3", "June 9", "Book club"}),
        testing_support::recordOf({"", "Al", "Li", "", "", "", "Ash Street", "Perth", "ON",
                                   "Canada", "K7H 1A1", "613", "555-0120"}),
        testing_support::recordOf({"Mr.", "Bo", "Moss", "", "123", "", "Elm Street", "Winnipeg",
                                   "MB", "Canada", "R2W 0A1"})};
    const struct {
        Keys keys;
        int gap;
        const char* printout;
    } cases[] = {{"x*\r", 5, "labels_large.txt"}, {"xT-winnipeg", 2, "labels_small.txt"}};
    // A new book for each case, because the memory printer keeps all that was printed to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printout);
        Book book;
        testing_support::writeBook(book.dir.path(), names);
        book.load();
        testing_support::heldUser(book.program).labelGap = static_cast<std::int16_t>(c.gap);
        EXPECT_TRUE(testing_support::runWith(book, print::runLabels, c.keys));
        EXPECT_EQ(book.machine.printer.printed,
                  testing_support::readFile(std::string(KARDELLO_PRINTOUTS_DIR "/") + c.printout));
    }
}

TEST(LabelRun, EnterAlonePrintsTheNameLastShown) {
    LabelBook book;
    // Position 4 is the second name in sorted order, since names start at 3.
    book.program.browse.currentNamePosition = 4; // Baker
    EXPECT_TRUE(book.run(Keys("x") + "\r"));
    EXPECT_EQ(book.printed(), kBaker + emptyLines(5));

    // Before any name was shown: nothing, not the heading of the book as a label.
    LabelBook fresh;
    EXPECT_TRUE(fresh.run(Keys("x") + "\r"));
    EXPECT_EQ(fresh.printed(), "");
    EXPECT_TRUE(fresh.machine.printer.jobs.empty());
}

TEST(LabelRun, F10AtThePrinterReadyBoxReturnsWithoutPrinting) {
    LabelBook book;
    EXPECT_TRUE(book.run(keyF10 + "*\r"));
    EXPECT_EQ(book.printed(), "");
    // F10 was read by the box; '*' and Enter are still waiting, which proves that the run returned
    // before asking for a selection.
    EXPECT_EQ(book.machine.keyboard.pending(), 2u); // no selection menu took them
    const auto& s = book.machine.console;
    EXPECT_EQ(s.rowText(7, 22, 59), " Ensure your printer is on and ONLINE ");
    EXPECT_EQ(s.rowText(9, 22, 59), " and labels are positioned properly ! ");
    EXPECT_EQ(s.rowText(12, 20, 60), " Press  F10  to return to the OTHER MENU ");
    EXPECT_EQ(s.rowText(15, 23, 57), " or any other key to print Labels. ");
    EXPECT_EQ(s.attrAt(15, 23), (Attr{7, 1}));
    // The box frame in code page 437 line characters: a corner, 49 dashes and a corner fill
    // columns 15 to 65, 51 places.
    EXPECT_EQ(s.rowText(5, 15, 65), "\xda" + std::string(49, '\xc4') + "\xbf");
    EXPECT_EQ(s.rowText(18, 15, 65), "\xc0" + std::string(49, '\xc4') + "\xd9");
    EXPECT_EQ(s.rowText(1, 32, 48), " 5 names in use. ");
}

TEST(LabelRun, AFailingPrinterEndsTheRunAfterTheLabelsPrinted) {
    LabelBook book;
    // The printer takes this many characters and fails on the next. The 5 after Adams's address
    // are two empty lines of 2 characters each and the '\r' of a third, so the failure falls in
    // the middle of a line end.
    book.machine.printer.failFrom = kAdams.size() + 5;
    EXPECT_THROW(book.run("x*\r"), platform::RunFailure);
    EXPECT_EQ(book.printed(), kAdams + emptyLines(2) + "\r");
    // The job must be closed on the way out, even though the run ends by an exception.
    EXPECT_FALSE(book.machine.printer.inJob);
}

} // namespace
