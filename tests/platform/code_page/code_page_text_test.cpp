#include "platform/code_page/code_page_text.hpp"

#include "platform/code_page/latin_letters.hpp"
#include "platform/code_page/utf8.hpp"

#include <gtest/gtest.h>
#include <unicode/uscript.h>

namespace {

using platform::codePageFromUtf8;
using platform::utf8FromCodePage;

TEST(CodePageText, WritesWhatTheCodePageLacksWithNearLettersAndCountsThem) {
    struct Case {
        const char* utf8;
        const char* cp437;
        int replaced;
    };
    const Case cases[] = {
        {"Smith", "Smith", 0},
        {"M\u00fcller", "M\x81ller", 0},        // ü is in the code page
        {"\u0141ukasiewicz", "Lukasiewicz", 1}, // Ł is not
        {"Ko\u015bciuszki", "Kosciuszki", 1},   // ś: s and an acute
        {"Nguy\u1ec5n", "Nguyen", 1},           // ễ: two marks on the e
        {"\u0218tefan \u0151", "Stefan o", 2},  // Ș, ő
        {"Ren\u0065\u0301e",
         "Ren\x82"
         "e",
         0},                 // e and a combining acute compose to é
        {"s\u0323", "s", 1}, // a mark with no composed letter is dropped
        {"\u0152uvre \u00f8", "OEuvre o", 2},
        {"\u201cQuoted\u201d \u2013 5\u20ac", "\"Quoted\" - 5EUR", 4},
        {"\uff21\uff22", "AB", 2}, // full-width letters
        // Other scripts in Latin letters, as ICU writes them.
        {"\u0418\u0432\u0430\u043d\u043e\u0432", "Ivanov", 6},
        {"\u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2", "Papadopoulos",
         12},
        {"\u5c71\u7530 \u592a\u90ce", "shan tian tai lang", 4},
        {"\u05db\u05d4\u05df", "khn", 3},
        {"\u0639\u0644\u064a", "'ly", 3},
        {"\u738b", "wang", 1},
        {"\U00020000\u58ee", "he zhuang", 2},      // past the 16-bit plane
        {"\U0001f600", "?", 1},                    // no letter at all
        {"\u2640 \u263a", "? ?", 2},               // the pictures of control bytes
        {"two\nlines\ttab", "two lines tab", 0},   // control characters are blanks
        {"zero\u200bwidth\ufeff", "zerowidth", 0}, // invisible characters are dropped
        {"\u00a0", "\xff", 0},                     // the no-break space is in the code page
        {"\u2302", "\x7f", 0},                     // and so is the house, at 127
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const auto text = codePageFromUtf8(c.utf8);
        EXPECT_EQ(text.bytes, c.cp437);
        EXPECT_EQ(text.replaced, c.replaced);
    }
}

// Far longer than the text, past the room first given for the letters.
TEST(CodePageText, WritesALongWordOfAnotherScriptWhole) {
    std::string text, latin;
    for (int i = 0; i < 30; ++i) {
        text += "\u58ee";
        latin += i == 0 ? "zhuang" : " zhuang";
    }
    const auto written = codePageFromUtf8(text);
    EXPECT_EQ(written.bytes, latin);
    EXPECT_EQ(written.replaced, 30);
}

TEST(CodePageText, EveryByteFromBlankUpComesBackAsItself) {
    for (int b = 0x20; b < 0x100; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const auto back = codePageFromUtf8(utf8FromCodePage(byte));
        EXPECT_EQ(back.bytes, byte) << b;
        EXPECT_EQ(back.replaced, 0) << b;
    }
}

// The blocks it answers without ICU must hold no letter of another script.
TEST(CodePageText, TellsLatinAndCommonCharactersAsIcuDoes) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        UErrorCode error = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &error);
        const bool latin =
            script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
        if (platform::isLatinOrCommon(c) != latin)
            FAIL() << std::hex << "U+" << static_cast<std::uint32_t>(c);
    }
}

// Read eight bytes at a time: every byte at every place of a word, and of the bytes after it.
TEST(CodePageText, TellsPrintableAsciiAtEveryPlace) {
    for (std::size_t length = 1; length <= 17; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (int b = 0; b < 0x100; ++b) {
                std::string text(length, 'a');
                text[at] = static_cast<char>(b);
                EXPECT_EQ(platform::isPrintableAscii(text), b >= 0x20 && b < 0x80)
                    << length << " " << at << " " << b;
            }
}

TEST(CodePageText, TellsUtf8FromOtherBytes) {
    EXPECT_TRUE(platform::isUtf8("plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
    // Also after ASCII, which is read eight bytes at a time: at and across the eighth byte.
    for (const std::string ascii : {"", "7 bytes", "sixteen bytes ok"}) {
        EXPECT_TRUE(platform::isUtf8(ascii + "\xc3\xa9 and then more ASCII")) << ascii;
        for (const char* bad :
             {"\xe9t\xe9", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
            EXPECT_FALSE(platform::isUtf8(ascii + bad)) << ascii << bad;
            EXPECT_FALSE(platform::isUtf8(ascii + bad + " and then more ASCII")) << ascii << bad;
        }
    }
    EXPECT_EQ(platform::utf8FromWindows1252("caf\xe9 \x80 \x93x\x94"),
              "caf\u00e9 \u20ac \u201cx\u201d");
}

} // namespace
