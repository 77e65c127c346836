/*
 * Checks the function keys that print from an open book: F5 a label, F6 a telephone list line, F7
 * a full entry and F8 a form feed. Most tests load a numbered book, whose names start at position
 * 3, open it at a letter and send cursor keys that choose the name before the printing keys. They
 * then compare the printer's jobs or text. The last tests follow a printer failure up to the error
 * screen, and the split between two printers.
 */
#include "print/book_prints.hpp"

#include "browse/book_page.hpp"
#include "print/print_runs.hpp"

#include "platform/run_failure.hpp"
#include "shell/start_up.hpp"
#include "store/user_data.hpp"
#include "support/browse_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::Key;
using testing_support::Book;
using testing_support::keyEnter;
using testing_support::keyF;
using testing_support::keyPgDn;
using testing_support::keyRight;
using testing_support::Keys;

// The label of "Name nnn" of a numbered book: it has no address.
std::string labelOf(int n, int gap) {
    char family[16];
    std::snprintf(family, sizeof family, "Name %03d", n);
    std::string label =
        "  First " + std::string(family) + "\r\n  \r\n  , \r\n" + std::string(20, ' ') + "\r\n";
    for (int i = 0; i < gap; ++i)
        label += "\r\n";
    return label;
}

TEST(BookPrints, FiveToEightPrintTheRecordLastReadEachAsOneJob) {
    const std::string listLine05 =
        "        Name 005, First & ...................... ()555-0105  ()\r\n";
    // Empty fields leave their blanks, commas and headings in place, so the entry keeps its shape
    // for a name that has only a home telephone.
    const std::string entry05 = "First Name 005\r\n \r\n,   \r\nHome: () 555-0105   Work: ()    "
                                "Born    Ann. \r\n\r\n\r\n";
    struct Case {
        Keys keys;
        std::vector<std::string> jobs;
    };
    // The names stand two to a row: from Name 003, Right goes to 004 and Down to 005. Each key
    // press makes a job of its own, so two F8 in a row are two jobs and not one with two form
    // feeds.
    const Case cases[] = {
        // After Enter: the name in the detail panel.
        {keyRight + keyEnter + keyF(5), {labelOf(4, 5)}},
        {keyRight + keyRight + keyEnter + keyPgDn + keyF(6) + keyF(7),
         {"        Name 044, First & ...................... ()555-0144  ()\r\n\r\n",
          "First Name 044\r\n \r\n,   \r\nHome: () 555-0144   Work: ()    Born    Ann. "
          "\r\n\r\n\r\n"}}, // after a page turn: the last name drawn
        {keyF(8) + keyF(8), {"\f\r\n", "\f\r\n"}},
        {testing_support::keyDown + keyEnter + keyF(6) + keyF(7) + keyF(8),
         {listLine05 + "\r\n", entry05, "\f\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Book book;
        testing_support::loadNumberedBook(book, 60);
        testing_support::runBook(book, Key::character('n'), c.keys);
        EXPECT_EQ(book.machine.printer.jobs, c.jobs);
        // Printing must leave the page usable: the pointer, character 16, still stands where the
        // browse state says it is.
        EXPECT_EQ(book.machine.console.charAt(book.program.browse.pointerRow,
                                              book.program.browse.pointerColumn),
                  16);
    }
}

// A name with every part a printout shows, in the demo book; the end-to-end test of the keys
// expects the same file.
TEST(BookPrints, FiveToEightOfAFullNameOfTheDemoBook) {
    Book book;
    for (const char* file : {"kdl.kdl", "Order.kdl", "Udat.kdl"})
        std::filesystem::copy_file(std::filesystem::path(KARDELLO_DEMO_DIR) / file,
                                   book.dir.path() / file);
    book.load();
    testing_support::runBook(book, Key::character('c'),
                             keyRight + keyEnter + keyF(5) + keyF(6) + keyF(7) + keyF(8));
    EXPECT_EQ(book.machine.printer.printed,
              testing_support::readFile(KARDELLO_PRINTOUTS_DIR "/demo_f5_to_f8.txt"));
}

TEST(BookPrints, F5SpacesTheLabelByTheLabelGapOfTheBook) {
    Book book;
    testing_support::loadNumberedBook(book, 30);
    // The gap goes through the file here. The book was already loaded with the old value, so it
    // has to be loaded again after the save for F5 to use 2.
    store::UserData user = store::loadUserData(book.dir.path());
    user.labelGap = 2;
    store::saveUserData(book.dir.path(), user, "01-01-1990");
    book.load();
    testing_support::runBook(book, Key::character('n'), keyEnter + keyF(5));
    EXPECT_EQ(book.machine.printer.printed, labelOf(3, 2));
}

// An empty book has no name to print; the form feed still goes out.
TEST(BookPrints, AnEmptyBookPrintsOnlyTheFormFeed) {
    Book book;
    testing_support::loadNumberedBook(book, 2);
    // Set in the loaded user data, so the book opens as empty. F5, F6 and F7 must then not even
    // start a job, as the single expected job is that of F8.
    testing_support::heldUser(book.program).recordCount = 0;
    testing_support::runBook(book, Key::character('a'), keyF(5) + keyF(6) + keyF(7) + keyF(8));
    EXPECT_EQ(book.machine.printer.jobs, std::vector<std::string>{"\f\r\n"});
}

TEST(BookPrints, APrinterFailureLeadsToTheErrorScreenAfterWhatWasPrinted) {
    Book book;
    testing_support::loadNumberedBook(book, 30);
    // Twenty characters are the first line, 16 and its line end, plus the 2 blanks that begin the
    // second: the label breaks off there.
    book.machine.printer.failFrom = 20;
    testing_support::press(book.machine.keyboard, Keys("n") + keyEnter + keyF(5));
    // The whole program runs here, so the failure is caught and shown. ScriptEnded, not
    // RunFailure, comes out because the keys are used up while the program waits for another.
    EXPECT_THROW(shell::runKardello(book.machine.platform, book.dir.path()), platform::ScriptEnded);
    EXPECT_EQ(book.machine.printer.printed, labelOf(3, 5).substr(0, 20));
    EXPECT_FALSE(book.machine.printer.inJob);
    EXPECT_EQ(book.machine.console.rowText(10, 15, 57),
              " Printer is OFF, OFFLINE, or OUT OF PAPER. ");
}

} // namespace

// With a printer of its own for labels, F5's label and the label runs go there, and everything
// else to the printer.
TEST(BookPrints, LabelsGoToTheLabelPrinterAndTheRestToThePrinter) {
    Book book;
    testing_support::loadNumberedBook(book, 60);
    // A second program over the same directory, with a platform that has both printers; it needs
    // its own load() before the book is opened.
    kit::Program program(book.machine.withLabelPrinter, book.dir.path());
    program.load();
    testing_support::press(book.machine.keyboard,
                           keyRight + keyEnter + keyF(5) + keyF(6) + keyF(8));
    // The end of the keys is what leaves the open book. The program stays in use, and the keys for
    // the label run are pressed only afterwards, or the book would read them.
    EXPECT_THROW(browse::openBook(program, Key::character('n')), platform::ScriptEnded);
    // The printer-ready box, then all names.
    testing_support::press(book.machine.keyboard, Keys(" ") + "*\r");
    print::runLabels(program);

    // All 58 labels, 3 to 60, form one job, separate from the single label of F5.
    std::string run; // sorted positions 3 to 60
    for (int n = 3; n <= 60; ++n)
        run += labelOf(n, 5);
    EXPECT_EQ(book.machine.labelPrinter.jobs, (std::vector<std::string>{labelOf(4, 5), run}));
    EXPECT_EQ(
        book.machine.printer.jobs,
        (std::vector<std::string>{
            "        Name 004, First & ...................... ()555-0104  ()\r\n\r\n", "\f\r\n"}));
}
