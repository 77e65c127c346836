#include "print/printing_notice.hpp"

#include "shell/start_up.hpp"
#include "support/book_fixture.hpp"
#include "support/keys.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using platform::Attr;
using testing_support::Book;
using testing_support::keyEnter;
using testing_support::keyF;
using testing_support::keyRight;
using testing_support::Keys;

const std::string kBrowseStatus =
    " F2/EDIT  F3/OTHER  F4/Add name  PRINT F5/6/7 Label/List/Total  F10/CLOSE BOOK ";

// A book whose F5 label waits at its printer for ten passes before its 10th byte.
struct StalledBook : Book {
    StalledBook() {
        testing_support::writeBook(dir.path(), {testing_support::person("Adams", "Ann")});
        machine.printer.stallAt = 10;
        machine.printer.stallPasses = 10;
        machine.printer.duringStall = [this] {
            ++passes;
            rows.push_back(machine.console.rowText(25));
            clocks.push_back(machine.console.rowText(1, 73, 79));
            colours.push_back(machine.console.attrAt(25, 1));
            if (passes == 7) machine.clock.time = "13:06:00";
        };
    }
    // Opens the book, shows the name, F5, then the keys; then Q, which ends at the error screen.
    shell::RunEnd run(const Keys& keys = {}) {
        testing_support::press(machine.keyboard, Keys("a") + keyRight + keyEnter + keyF(5) + keys);
        machine.keyboard.pause([this] { after = machine.console.rowText(25); });
        machine.keyboard.type("Q");
        return shell::runKardello(machine.platform, dir.path());
    }
    int passes = 0;
    std::vector<std::string> rows, clocks;
    std::vector<Attr> colours;
    std::string after;
};

// Waits of the passes that a printer reports: the screen says so once the wait is longer than a
// moment, keeps its clock, and has its status line back after the printout.
TEST(PrintingNotice, AWaitingPrintoutSaysSoAndKeepsTheClock) {
    StalledBook book;
    EXPECT_THROW(book.run(), platform::ScriptEnded); // back on the book page, after the label
    ASSERT_EQ(book.passes, 10);
    // Passes 1 to 5 are within the moment (100 ms each); the notice comes with the 5th.
    const std::string notice = " Printing to the test printer ... Esc stops ";
    const std::string shown = notice + std::string(79 - notice.size(), ' ') + " ";
    EXPECT_EQ(book.rows[3], kBrowseStatus + " ");
    EXPECT_EQ(book.rows[5], shown);
    EXPECT_EQ(book.rows[9], shown);
    EXPECT_EQ(book.colours[5], (Attr{7, 1})); // the instruction colours
    EXPECT_EQ(book.clocks[5], "  1:05 ");
    EXPECT_EQ(book.clocks[8], "  1:06 "); // the minute changed at the 7th pass
    EXPECT_EQ(book.after, kBrowseStatus + " ");
    EXPECT_EQ(book.machine.printer.jobs.size(), 1u);
}

TEST(PrintingNotice, EscStopsThePrintoutAsAFailure) {
    StalledBook book;
    book.machine.printer.failureReason = "cannot print to the test printer: stopped";
    const shell::RunEnd end = book.run(Keys(std::string(1, '\x1b')));
    ASSERT_TRUE(end.failure);
    EXPECT_EQ(*end.failure, "cannot print to the test printer: stopped");
    // Heard once the screen says that Esc stops: until then a key may be typed ahead.
    EXPECT_EQ(book.passes, 5);
    EXPECT_EQ(book.machine.printer.printed.size(), 10u);
}

// The window closes while the printout waits: the program ends at once, as on any close.
TEST(PrintingNotice, AClosingWindowEndsTheProgramAtOnce) {
    StalledBook book;
    book.machine.printer.duringStall = [&] {
        ++book.passes;
        book.machine.keyboard.closeNow(SIGHUP);
    };
    testing_support::press(book.machine.keyboard, Keys("a") + keyRight + keyEnter + keyF(5));
    const shell::RunEnd end = shell::runKardello(book.machine.platform, book.dir.path());
    EXPECT_EQ(end.signal, SIGHUP);
    EXPECT_FALSE(end.failure);
    EXPECT_EQ(book.passes, 1);
}

TEST(PrintingNotice, TextNamesTheDestinationCutToTheLine) {
    const std::string longPath = "/home/ann/" + std::string(70, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"|lp -d labels", " Printing to lp -d labels ... Esc stops "},
        {"/dev/usb/lp0", " Printing to /dev/usb/lp0 ... Esc stops "},
        {longPath, " Printing to " + longPath.substr(0, 48) + "... ... Esc stops "},
    };
    for (const auto& [destination, text] : cases) {
        SCOPED_TRACE(destination);
        EXPECT_EQ(print::noticeText(destination), text);
        EXPECT_LE(print::noticeText(destination).size(), 79u);
    }
}

} // namespace
