/*
 * Feeds scripted keys to the one-line entry and checks what it returns and what it draws. One test
 * runs entries to their end and counts the keys left in the queue; the other lets the script run
 * out, so an exception stops the entry and the half-typed field stays on the console to be read.
 */
#include "support/book_fixture.hpp"
#include "support/editor_fixture.hpp"

#include "kit/line_entry.hpp"

#include <gtest/gtest.h>

namespace {

using platform::Attr;
using testing_support::Book;
using testing_support::keyF10;
using testing_support::keyLeft;
using testing_support::Keys;

TEST(LineEntry, ReturnsTheTypedText) {
    struct Case {
        Keys keys;
        const char* result;
        std::size_t keysLeft;
        bool asciiOnly = false;
    };
    // Backspace on an empty field does nothing, so two of them, then a, b, Backspace and c, still
    // give "ac".
    const Case cases[] = {
        {"\r", "", 0},
        {"memo\r", "memo", 0},
        // full at eight characters: returns without Enter, the Enter stays for the next screen
        {"abcdefgh\r", "abcdefgh", 1},
        {"\b\bab\bc\r", "ac", 0},
        {Keys("a") + keyF10 + keyLeft + "\x1b\t\x01\x82\xff\x7f\r", "a\x82\xff\x7f", 0},
        // a file name: no letters with marks
        {"\x82x\x7f\r", "x\x7f", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Book book;
        testing_support::press(book.machine.keyboard, c.keys);
        kit::LineEntry entry{
            .prompt = "", .width = 8, .column = 35, .row = 12, .asciiOnly = c.asciiOnly};
        EXPECT_EQ(entry.run(book.program.screen), c.result);
        EXPECT_EQ(book.machine.keyboard.pending(), c.keysLeft);
    }
}

TEST(LineEntry, DrawsPromptFieldAndTypedText) {
    Book book;
    book.machine.keyboard.type("abc\b");
    EXPECT_THROW((kit::LineEntry{"Enter memo", 33, 20, 19}.run(book.program.screen)),
                 platform::ScriptEnded);
    const auto& c = book.machine.console;
    EXPECT_EQ(c.rowText(19, 20, 30), "Enter memo:");
    // The prompt takes columns 20 to 30, the 33 places of the field 31 to 63, and the closing
    // colon 64.
    EXPECT_EQ(c.rowText(19, 31, 64), std::string("ab") + std::string(31, ' ') + ":");
    EXPECT_EQ(c.attrAt(19, 20), (Attr{7, 1}));
    EXPECT_EQ(c.attrAt(19, 31), (Attr{15, 0}));
    EXPECT_EQ(c.attrAt(19, 33), (Attr{7, 1})); // the erased place is field again
    EXPECT_EQ(c.rowText(1, 32, 48), " 0 names in use. ");
}

} // namespace
