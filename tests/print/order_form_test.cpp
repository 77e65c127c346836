/*
 * Runs the order form from its prompt to the printer: one key starts the printing of one page as
 * one job, and without a key nothing is sent. The page is compared with a stored printout, and the
 * publisher's lines of the cover text with the constants.
 */
#include "print/print_runs.hpp"

#include "store/reference_tables.hpp"
#include "support/book_fixture.hpp"
#include "support/print_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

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

TEST(OrderForm, NamesThePublisherAsTheCoverDoes) {
    // A change of the publisher's name, street or town has to reach both the constants and these
    // cover lines.
    EXPECT_EQ(store::CoverText[13], "by " + std::string(store::kPublisherName));
    EXPECT_EQ(store::CoverText[14], store::kPublisherStreet);
    EXPECT_EQ(store::CoverText[15], store::kPublisherTown);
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
