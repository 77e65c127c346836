#include "print/print_runs.hpp"

#include "shell/cover.hpp"
#include "support/book_fixture.hpp"
#include "support/print_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using platform::Attr;
using testing_support::Book;
using testing_support::Keys;

const std::string kPrintouts = KARDELLO_PRINTOUTS_DIR;

// Any key prints, F10 too, and the form reads that key itself: nothing is left for the menu.
TEST(OrderForm, AnyKeyPrintsThePageAndIsReadByTheForm) {
    for (const Keys& key : {Keys("x"), testing_support::keyF10, Keys("\r")}) {
        SCOPED_TRACE(key);
        Book book;
        EXPECT_TRUE(testing_support::runWith(book, print::printOrderForm, key));
        EXPECT_EQ(book.machine.printer.printed,
                  testing_support::readFile(kPrintouts + "/order_form.txt"));
        EXPECT_EQ(book.machine.printer.jobs.size(), 1u);
        // The form feed stands on the line of the last rule.
        EXPECT_TRUE(
            book.machine.printer.printed.ends_with("\r\n" + std::string(75, '=') + "\f\r\n"));
        EXPECT_EQ(book.machine.keyboard.pending(), 0u);
        const auto& s = book.machine.console;
        EXPECT_EQ(s.rowText(12, 10, 70),
                  " Turn printer on, position paper, press any key to continue. ");
        EXPECT_EQ(s.attrAt(12, 10), (Attr{15, 0}));
        EXPECT_EQ(s.rowText(20, 10, 41), " Printing invoice, please wait. ");
        EXPECT_EQ(s.attrAt(20, 10), (Attr{7, 1}));
    }
}

// The publisher's name and address, as the order form prints them and the cover shows them.
TEST(OrderForm, NamesThePublisherAsTheCoverDoes) {
    Book form;
    ASSERT_TRUE(testing_support::runWith(form, print::printOrderForm, "x"));
    const std::string& page = form.machine.printer.printed;
    EXPECT_TRUE(page.starts_with(std::string(33, ' ') + "Kardello Software\r\n" +
                                 std::string(33, ' ') + std::string(17, '^') + "\r\n" +
                                 std::string(26, ' ') +
                                 "1207 Lantern Lane, Suite 4, Port Alder, ON  K0L 2H0\r\n"))
        << page.substr(0, 200);

    Book cover;
    cover.machine.keyboard.press(platform::Key::character('x'));
    shell::showCover(cover.program);
    struct Line {
        int row, column;
        const char* text; // centred on column 40 between two blanks
    };
    const Line lines[] = {
        {17, 29, " by Kardello Software "},
        {18, 26, " 1207 Lantern Lane, Suite 4 "},
        {19, 28, " Port Alder, ON  K0L 2H0 "},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        const int end = l.column + static_cast<int>(std::string_view(l.text).size()) - 1;
        EXPECT_EQ(cover.machine.console.rowText(l.row, l.column, end), l.text);
        // Nothing else inside the book on that row.
        EXPECT_EQ(cover.machine.console.rowText(l.row, 21, l.column - 1),
                  std::string(l.column - 21, ' '));
        EXPECT_EQ(cover.machine.console.rowText(l.row, end + 1, 59), std::string(59 - end, ' '));
    }
}

TEST(OrderForm, WaitsForTheKeyBeforePrinting) {
    Book book;
    // With no keys the run stops at the prompt and returns false. The 32 blanks below are columns
    // 10 to 41, where the message of the printing would stand.
    EXPECT_FALSE(testing_support::runWith(book, print::printOrderForm, {}));
    EXPECT_TRUE(book.machine.printer.printed.empty());
    EXPECT_EQ(book.machine.console.rowText(20, 10, 41), std::string(32, ' '));
}

} // namespace
