#include "platform/code_page/near_letters.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PlainLetters, TakesOffCaseAndMarksAndKeepsTheRest) {
    struct Case {
        const char* cp437;
        const char* plain;
    };
    const Case cases[] = {
        {"Smith-Jones 42", "smith-jones 42"},
        {"M\x81ller", "muller"},                  // ü
        {"M\x9Aller", "muller"},                  // Ü
        {"\x90lo\x8A se\xA4or", "eloe senor"},    // É, è, ñ
        {"\x80\x87\x8F\x86", "ccaa"},             // Ç ç Å å
        {"\xE1\x91\x92\x9C", "\xE1\x91\x92\x9C"}, // ß æ Æ £: no plain letter of their own
        {"\xC4\xB3\x10", "\xC4\xB3\x10"},         // box characters and the pointer
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::plainLetters(c.cp437), c.plain) << c.cp437;
}

} // namespace
