/*
 * Checks the printing of letters in three stages: the merging of codes into a line, the layout of
 * one printed letter, and whole runs driven by typed keys. The merge tests call the text functions
 * directly. The layout tests go through printedLines(), which prints to memory and cuts the bytes
 * into lines. The run tests type keys into the letter editor and compare the printer's bytes with
 * stored printouts or count its jobs. Names and addresses are given as Fields, in the order of the
 * record's fields, and workingOf() turns them into what the letter functions take.
 */
#include "letter/letter_print.hpp"

#include "letter/letter_editor.hpp"
#include "platform/run_failure.hpp"
#include "support/letter_fixture.hpp"
#include "support/print_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using letter::LetterText;
using print::PrinterOutput;
using testing_support::Fields;
using testing_support::keyCtrlEnd;
using testing_support::keyF;
using testing_support::keyF10;
using testing_support::Keys;
using testing_support::LetterBook;
using testing_support::workingOf;

// Directory of the expected printouts, given by a macro. Those files are compared byte for byte,
// so a change of one blank or line end in the layout needs a change there too.
const std::string kPrintouts = KARDELLO_LETTER_PRINTOUTS_DIR;

// n must not be negative, since the cast would turn it into an enormous length.
std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

TEST(LetterMerge, ReplacesTheCodesOfTheLetterOnly) {
    struct Case {
        const char* line;
        Fields addressee;
        const char* merged;
    };
    const Fields lee = {"Mrs", "Ann", "Lee"};
    // The code *& stands for the first name and ** for title, blank and family name. The blank
    // stays when the title is empty, hence two of them in "Dear  Lee,". Where the codes overlap,
    // *& wins: in "**&" the last two characters become "Ann" and one star is left. Without an &,
    // "***" is read from the left and gives "Mrs Lee*". Codes that come in with a name are not
    // replaced again.
    const Case cases[] = {
        {"Dear *&;", lee, "Dear Ann;"},
        {"Dear **,", lee, "Dear Mrs Lee,"},
        {"Dear **,", {"", "Ann", "Lee"}, "Dear  Lee,"},
        {"*& and ** meet", lee, "Ann and Mrs Lee meet"},
        {"*&, *& and *&!", lee, "Ann, Ann and Ann!"},
        {"no code at all: * & *", lee, "no code at all: * & *"},
        {"a first name holding the codes goes in once: *&",
         {"Dr", "*&**", "Who"},
         "a first name holding the codes goes in once: *&**"},
        {"the first code is replaced first: **&", lee, "the first code is replaced first: *Ann"},
        {"***", lee, "Mrs Lee*"},
        {"*", lee, "*"},
        {"", lee, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(letter::mergeLine(c.line, workingOf(c.addressee)), c.merged);
    }
}

// An empty box drops out with its comma, and an empty street number with its blank, but the commas
// around town, province and postal code stay, so an empty record gives ",,,". The box gets "P.O.
// Box " in front unless it starts with capital RR; "rr 2" does not count. The country is left out.
TEST(LetterMerge, TheLetterheadAddressJoinsByBareCommas) {
    struct Case {
        Fields owner;
        std::string address;
    };
    // title, first_name, family_name, spouse, po_box, street_no, street, town, province, country,
    // postal_code
    const Case cases[] = {
        {{"", "", "", "", "12", "5", "Main St", "Springfield", "ON", "Canada", "K1A 0B1"},
         "P.O. Box 12,5 Main St,Springfield,ON,K1A 0B1"},
        {{"", "", "", "", "RR 2", "5", "Main St", "Springfield", "ON", "", "K1A 0B1"},
         "RR 2,5 Main St,Springfield,ON,K1A 0B1"},
        {{"", "", "", "", "rr 2", "", "Main St", "", "", "", ""}, "P.O. Box rr 2,Main St,,,"},
        {{}, ",,,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(letter::letterheadAddress(workingOf(c.owner)), c.address);
    }
}

// The printer lines of one letter, without the line ends.
std::vector<std::string> printedLines(const Fields& owner, const Fields& addressee,
                                      const LetterText& text = {}) {
    platform::MemoryPrinter printer;
    int column = 0;
    PrinterOutput out(printer, column);
    letter::printLetter(out, text, workingOf(owner), workingOf(addressee), "03-07-1990");
    // The output is finished before the bytes are read, so that the lines below are those of the
    // complete letter.
    out.finish();
    std::vector<std::string> lines;
    std::string& bytes = printer.printed;
    // Cuts at each pair of carriage return and line feed and goes on 2 bytes later. A single
    // carriage return or a form feed stays in its line, which is why "\r" and "\f" occur in
    // expected lines. Bytes after the last pair would be left out.
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

TEST(LetterPrint, CentresTheLetterhead) {
    struct Case {
        Fields owner;
        int nameBlanks;
        std::string address; // as printed
        std::string phone;
    };
    // A text starts half its length to the left of column 40. For the name just the letters count,
    // not the blank between, and a half goes to the even number: 5 letters give 37.5 and so 38
    // blanks, 7 give 36.5 and so 36, 9 give 35.5 and so 36. "Main St,,," has 10 characters: 40 - 5
    // = 35. An address of bare commas prints as an empty line, while an empty phone number still
    // prints its 40 blanks.
    const Case cases[] = {
        {{"", "Ann", "Li", "", "", "", "Main St"}, 38, blanks(35) + "Main St,,,", blanks(40)},
        {{"", "Ann", "Leed", "", "", "", "", "", "", "", "", "123", "555-0100"},
         36,
         "",
         blanks(33) + "(123) 555-0100"},
        {{"", "Annabel", "Le", "", "", "", "", "", "", "", "", "", "555-0100"},
         36,
         "",
         blanks(36) + "555-0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameBlanks);
        const auto lines = printedLines(c.owner, {"", "X", "Y"});
        // Stops the test here if the letter is too short, as the checks below index up to
        // lines[3].
        ASSERT_GE(lines.size(), 4u);
        const std::string name = std::string(c.owner[1]) + " " + std::string(c.owner[2]);
        EXPECT_EQ(lines[0], blanks(c.nameBlanks) + name);
        EXPECT_EQ(lines[1], c.address);
        EXPECT_EQ(lines[2], c.phone);
        EXPECT_EQ(lines[3], "");
    }
}

TEST(LetterPrint, AnAddressOfEightyCharactersFillsItsLine) {
    // "P.O. Box 123456," 16 + "12345678 " 9 + 20 + "," + 20 + "," + 6 + "," + 11 = 85, cut to 80.
    const auto lines = printedLines({"", "A", "B", "", "123456", "12345678", "Street of twenty chr",
                                     "Town of twenty chars", "Prov..", "", "Postal code"},
                                    {"", "X", "Y"});
    // 80 characters leave no margin: 40 - 40 = 0. The cut falls after "Postal", 74 + 6 = 80.
    EXPECT_EQ(lines[1], "P.O. Box 123456,12345678 Street of twenty chr,Town of twenty chars,Prov..,"
                        "Postal");
    // A line filled to its last column moves the printer on by itself, and the line end that
    // follows then leaves an empty line. The blank phone line is therefore at index 3 and not at
    // 2.
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], blanks(40));
}

TEST(LetterPrint, MergesAndDoubleSpacesTheLines) {
    LetterText text;
    text.line(1) = "Dear **,";
    // One character too many for the line: the margin of 8 and 73 make 81, and the width is 80.
    text.line(2) = std::string(73, 'x');
    text.line(20) = "Yours truly, *&'s friend";
    const auto lines =
        printedLines({"", "Pat", "Owner"}, {"Mrs", "Bea", "Moore", "", "RR 2"}, text);
    // The addressee gets the initial of the first name, "B.", while the merged text uses the full
    // one. The address lines print even when their fields are empty, leaving the margin or a bare
    // ", ". The date 03-07-1990 becomes "March, 07/90", followed by a carriage return of its own
    // before the line end.
    const std::vector<std::string> expected = {
        blanks(36) + "Pat Owner",
        "",
        blanks(40),
        "",
        blanks(8) + "Mrs B. Moore",
        blanks(8) + "RR 2",
        blanks(8),
        blanks(8) + ", ",
        blanks(20),
        "",
        blanks(8) + "March, 07/90\r",
        "",
        blanks(8) + "Dear Mrs Moore,",
        "",
        blanks(8), // 73 characters do not fit after the margin: they go on the next line
        std::string(73, 'x'),
    };
    ASSERT_GT(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 16), expected);
    // Lines 3 to 19, empty, double-spaced; then line 20 and the form feed.
    for (std::size_t i = 16; i < 16 + 2 * 17; i += 2) {
        EXPECT_EQ(lines[i], "") << i;
        EXPECT_EQ(lines[i + 1], blanks(8)) << i;
    }
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 50, lines.end()),
              (std::vector<std::string>{"", blanks(8) + "Yours truly, Bea's friend", "\f"}));
}

// The run: the printer prompt, the selection, one letter for every name that passes, as one job.
TEST(LetterPrintRun, PrintsALetterForEachSelectedName) {
    LetterBook book;
    book.program.letter.line(3) = "A word for **.";
    // F1 asks for the print, x answers the printer prompt and "*" with Enter selects every name.
    // No F10 follows, so run() gives false: the keys ran out with the letter writer still open.
    ASSERT_FALSE(book.run(keyCtrlEnd + "Dear *&," + keyF(1) + "x" + "*\r"));
    ASSERT_EQ(book.machine.printer.jobs.size(), 1u);
    EXPECT_EQ(book.machine.printer.jobs[0],
              testing_support::readFile(kPrintouts + std::string("/three_letters.txt")));
    // The full redraw names the record read last: the letterhead.
    EXPECT_EQ(book.machine.console.rowText(2, 3, 21), " To:  Pat Owner    ");
}

// The demo book's names in one town, with a letter retrieved from its file; the end-to-end test
// of the letter writer expects the same file.
TEST(LetterPrintRun, PrintsARetrievedLetterForTheNamesOfATown) {
    testing_support::Book book;
    for (const char* file : {"kdl.kdl", "Order.kdl", "Udat.kdl"})
        std::filesystem::copy_file(std::filesystem::path(KARDELLO_DEMO_DIR) / file,
                                   book.dir.path() / file);
    std::string letterFile = "\"Dear *&;\"\r\n\"Coffee soon, **? The harbour in Halifax is lovely "
                             "at this time of the\"\r\n\"year\"\r\n";
    for (int line = 4; line < 20; ++line)
        letterFile += "\"\"\r\n";
    testing_support::writeFile(book.dir.path() / "halifax.ltr",
                               letterFile + "\"Yours truly;\"\r\n");
    book.load();
    // The date is printed in the letter, so it has to be the one in the stored printout.
    book.machine.clock.date = "01-05-2026";
    // F3 retrieves the letter by name, F1 starts the print, Enter answers the printer prompt and
    // "T-Halifax" selects by town.
    testing_support::press(book.machine.keyboard,
                           keyF(3) + "halifax\r" + keyF(1) + "\rT-Halifax\r");
    // The keys end without an F10, so the editor is still waiting when they run out, and that ends
    // the call. The printing is finished by then.
    EXPECT_THROW(letter::runLetterEditor(book.program), platform::ScriptEnded);
    EXPECT_EQ(book.machine.printer.printed,
              testing_support::readFile(kPrintouts + std::string("/demo_halifax.txt")));
}

TEST(LetterPrintRun, PrintsNothingWithoutAName) {
    // In the second case the run comes back to the letter writer after finding no name, so a
    // further F10 is needed to leave it.
    const std::pair<const char*, Keys> cases[] = {
        {"F10 at the printer prompt leaves the letter writer", keyF(1) + keyF10},
        {"a selection that no name passes", keyF(1) + "x" + "nobody\r" + keyF10},
    };
    for (const auto& [what, keys] : cases) {
        SCOPED_TRACE(what);
        LetterBook book;
        EXPECT_TRUE(book.run(keys));
        // Not even an empty job may be started when there is no letter to print.
        EXPECT_TRUE(book.machine.printer.jobs.empty());
        EXPECT_EQ(book.machine.printer.printed, "");
    }
}

TEST(LetterPrintRun, AFailingPrinterEndsTheRunAfterTheLettersPrinted) {
    LetterBook book;
    // The printer takes 1000 bytes and then fails. These stay printed, and the broken-off job
    // still counts as one.
    book.machine.printer.failFrom = 1000;
    EXPECT_THROW(book.run(keyF(1) + "x" + "*\r"), platform::RunFailure);
    EXPECT_EQ(book.machine.printer.jobs.size(), 1u);
    EXPECT_EQ(book.machine.printer.printed.size(), 1000u);
}

} // namespace
