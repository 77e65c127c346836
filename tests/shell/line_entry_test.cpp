/*
 * Checks the one-line text entry on its own, without running the whole program. Keys are queued on
 * the in-memory keyboard, and the entry is run on the screen of a fresh book. The tests look at
 * the returned text, at the number of keys left unread, and at what is drawn when the keys run out
 * before Enter.
 */
#include "support/book_fixture.hpp"

#include "shell/line_entry.hpp"

#include <gtest/gtest.h>

namespace {

using platform::Attr;
using platform::Key;
using testing_support::Book;

constexpr Key kF10 = Key::extended(platform::scan::F10);
constexpr Key kLeft = Key::extended(platform::scan::Left);

TEST(LineEntry, ReturnsTheTypedText) {
    struct Case {
        std::vector<Key> keys;
        const char* result;
        // Shows whether the entry read too far: a key left over goes to whatever screen comes
        // next.
        std::size_t keysLeft;
    };
    // Going through unsigned char keeps bytes above 127 from turning into negative codes.
    const auto chars = [](std::string_view text) {
        std::vector<Key> keys;
        for (unsigned char c : text) keys.push_back(Key::character(c));
        return keys;
    };
    const auto join = [](std::vector<Key> a, const std::vector<Key>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Backspace on an empty entry does nothing, so "\b\bab\bc" gives "ac". In the last case F10,
    // the left arrow and codes 27, 9, 128 and 255 are ignored, while 0x7f is taken as text.
    const Case cases[] = {
        {chars("\r"), "", 0},
        {chars("memo\r"), "memo", 0},
        // full at eight characters: returns without Enter, the Enter stays for the next screen
        {chars("abcdefgh\r"), "abcdefgh", 1},
        {chars("\b\bab\bc\r"), "ac", 0},
        {join(join(chars("a"), {kF10, kLeft, Key::character(27), Key::character(9), Key::character(128),
                                Key::character(255)}),
              chars("\x7f\r")),
         "a\x7f", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Book book;
        for (Key k : c.keys) book.machine.keyboard.press(k);
        EXPECT_EQ((shell::LineEntry{"", 8, 35, 12}.run(book.program.screen)), c.result);
        EXPECT_EQ(book.machine.keyboard.pending(), c.keysLeft);
    }
}

TEST(LineEntry, DrawsPromptFieldAndTypedText) {
    Book book;
    book.machine.keyboard.type("abc\b");
    EXPECT_THROW((shell::LineEntry{"Enter memo", 33, 20, 19}.run(book.program.screen)), platform::ScriptEnded);
    const auto& c = book.machine.console;
    EXPECT_EQ(c.rowText(19, 20, 30), "Enter memo:");
    // The label takes columns 20 to 29 and its colon 30. The 33 places of the field are columns 31
    // to 63, here "ab" and 31 blanks, and a closing colon stands in 64.
    EXPECT_EQ(c.rowText(19, 31, 64), std::string("ab") + std::string(31, ' ') + ":");
    EXPECT_EQ(c.attrAt(19, 20), (Attr{7, 1}));
    EXPECT_EQ(c.attrAt(19, 31), (Attr{15, 0}));
    EXPECT_EQ(c.attrAt(19, 33), (Attr{7, 1})); // the erased place is field again
    EXPECT_EQ(c.rowText(1, 32, 48), " 0 names in use. ");
}

} // namespace
