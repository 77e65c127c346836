/*
 * Runs platform::terminalText over a table of strings and checks that each control code except the
 * newline, and each byte outside valid UTF-8, comes back as a question mark, while printable text
 * stays as it is.
 */
#include "platform/terminal_text.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace {

TEST(TerminalText, ControlCodesBecomeQuestionMarks) {
    // A two-byte C1 control gives one question mark, but a malformed sequence gives one for each
    // byte.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Ann Mills", "Ann Mills"},
        {"Hélène € 😀", "Hélène € 😀"},
        {"two\nlines", "two\nlines"},
        {"\x1b]0;title\x07", "?]0;title?"},
        {"\x1b[2J\t\r\x7f", "?[2J???"},
        {"\xc2\x9b"
         "2J \xc2\x85",
         "?2J ?"}, // C1 controls in UTF-8
        {"\x9b"
         "2J \xe9t\xc3",
         "?2J ?t?"},                                               // bytes that are no UTF-8
        {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80", "?? ??? ????"}, // overlong, surrogate, too high
    };
    for (auto [text, shown] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::terminalText(text), shown);
    }
}

} // namespace
