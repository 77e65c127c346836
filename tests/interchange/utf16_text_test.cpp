/*
 * Feeds byte strings to interchange::utf8FromUtf16 and compares what comes back with the expected
 * UTF-8, where nullopt means the bytes were not taken for UTF-16.
 */
#include "interchange/utf16_text.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(Utf16Text, ReadsEitherByteOrderAfterItsMark) {
    struct Case {
        std::string bytes;
        std::optional<std::string> utf8;
    };
    // The s suffix matters: the texts hold zero bytes, and built from a plain literal they would
    // end at the first one.
    const Case cases[] = {
        {"\xFF\xFE"s
         "A\0\xE5\0"s,
         "A\u00e5"},
        {"\xFE\xFF"s
         "\0A\0\xE5"s,
         "A\u00e5"},
        {"\xFF\xFE"s
         "\x3C\xD8\xBF\xDF"s,
         "\U0001f3bf"}, // a surrogate pair
        {"\xFF\xFE"s
         "\x3C\xD8"
         "A\0"s,
         "\ufffdA"}, // a high surrogate alone
        {"\xFF\xFE"s
         "A\0B"s,
         "A\ufffd"},               // an odd last byte
        {"A\0B\0"s, std::nullopt}, // no mark: not taken for UTF-16
        {"\xEF\xBB\xBF"
         "BEGIN"s,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(interchange::utf8FromUtf16(c.bytes), c.utf8);
    }
}

} // namespace
