/*
 * Checks how raw keyboard input becomes the program's keys. LocaleBytes turns bytes into
 * characters, keyOfCharacter maps one character to a code page 437 key or to nothing, and
 * KeyDecoder adds what depends on order and silence: Esc with a digit, a letter with its combining
 * mark. The decoder tests feed input, then empty the decoder with ready() and take(). decode()
 * empties it after each input, which shows when a key comes out; typed() does so once, after all
 * the text and a timeout.
 */
#include "platform/terminal_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using platform::Key;
using platform::KeyDecoder;
using platform::LocaleBytes;
using platform::keys::F;
namespace scan = platform::scan;

Key ext(unsigned char code) {
    return Key::extended(code);
}
Key chr(unsigned char c) {
    return Key::character(c);
}

TEST(KeyOfCharacter, EnterBackspaceAndCodePage437) {
    const std::pair<char32_t, Key> cases[] = {
        {U'\r', chr(13)}, {U'\n', chr(13)}, {127, chr(8)},    {8, chr(8)},
        {U'a', chr('a')}, {U'~', chr('~')}, {9, chr(9)},      {3, chr(3)},
        {U'ä', chr(132)}, {U'é', chr(130)}, {U'│', chr(179)}, {U'ß', chr(225)},
    };
    for (auto [c, key] : cases) {
        // Traced as a number, since a C++20 ostream refuses to print a char32_t.
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_EQ(platform::keyOfCharacter(c), key);
    }
    // Ctrl+@ would read as the start of an extended key; the rest has no code page 437 byte.
    for (char32_t dropped : {char32_t{0}, U'€', U'日', char32_t{0x85}})
        EXPECT_FALSE(platform::keyOfCharacter(dropped).has_value())
            << static_cast<unsigned>(dropped);
}

// What the keyboard reads, in order: a key code, a character, or "nothing came in time".
struct Code {
    int value;
};
struct Char {
    char32_t value;
};
struct Silence {};
using Input = std::variant<Code, Char, Silence>;

// Keys still held when the inputs end are not in the result, so a case that expects a waiting
// letter last ends with Silence. Emptying after every input also proves the waiting: 'e' then
// U+0301 must give 0x82 alone, which would fail if 'e' were ready after the first feed.
std::vector<Key> decode(const std::vector<Input>& inputs) {
    KeyDecoder decoder;
    std::vector<Key> out;
    for (const Input& in : inputs) {
        if (auto* code = std::get_if<Code>(&in)) decoder.feedCode(code->value);
        if (auto* c = std::get_if<Char>(&in)) decoder.feedCharacter(c->value);
        if (std::holds_alternative<Silence>(in)) decoder.waitTimedOut();
        while (decoder.ready())
            out.push_back(decoder.take());
    }
    return out;
}

// Esc is held until the next input or a timeout tells what it was. A digit joins it into one
// function key, with 0 for F10. Other input releases Esc first and is then read by itself, so in
// Esc Esc 0 the second Esc starts a new wait and the keys are chr(27), F(10).
TEST(KeyDecoder, EscapeThenDigitIsAFunctionKey) {
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        std::vector<Key> keys;
    };
    // kKeyF1 + 1 relies on the function keys having consecutive codes. kOtherKey gives no key of
    // its own, yet still releases a held Esc.
    const Case cases[] = {
        {"Esc 1", {Char{27}, Char{'1'}}, {F(1)}},
        {"Esc 9", {Char{27}, Char{'9'}}, {F(9)}},
        {"Esc 0", {Char{27}, Char{'0'}}, {F(10)}},
        {"Esc alone", {Char{27}, Silence{}}, {chr(27)}},
        {"Esc, late digit", {Char{27}, Silence{}, Char{'0'}}, {chr(27), chr('0')}},
        {"Esc letter", {Char{27}, Char{'x'}}, {chr(27), chr('x')}},
        {"Esc Esc 0", {Char{27}, Char{27}, Char{'0'}}, {chr(27), F(10)}},
        {"Esc F2", {Char{27}, Code{platform::kKeyF1 + 1}}, {chr(27), F(2)}},
        {"Esc unknown code", {Char{27}, Code{platform::kOtherKey}}, {chr(27)}},
        {"digit alone", {Char{'0'}}, {chr('0')}},
        {"text in order",
         {Char{'a'}, Code{platform::kKeyLeft}, Char{U'ä'}, Char{0}, Char{'\r'}},
         {chr('a'), ext(scan::Left), chr(132), chr(13)}},
        {"Esc after a letter that waits", {Char{'e'}, Char{27}, Char{'0'}}, {chr('e'), F(10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.inputs), c.keys);
    }
}

// xterm sends a letter and its combining mark in two reads; each must still make one letter.
TEST(KeyDecoder, ACombiningMarkComposesWithTheLetterBeforeIt) {
    constexpr char32_t acute = 0x0301, cedilla = 0x0327;
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        std::vector<Key> keys;
    };
    // A mark that cannot compose is dropped if a letter came before it, even one already released
    // by a timeout. After Left, Enter or nothing at all it becomes '?', so the decoder must
    // remember what kind of key came last.
    const Case cases[] = {
        {"in two reads", {Char{'e'}, Char{acute}}, {chr(0x82)}},
        {"C and a cedilla", {Char{'C'}, Char{cedilla}}, {chr(0x80)}},
        {"the letter alone, once nothing came", {Char{'e'}, Silence{}}, {chr('e')}},
        {"a letter that waits, then another",
         {Char{'e'}, Char{'a'}, Silence{}},
         {chr('e'), chr('a')}},
        {"a letter that waits, then a key",
         {Char{'n'}, Code{platform::kKeyLeft}},
         {chr('n'), ext(scan::Left)}},
        {"no composed letter: the letter stays plain", {Char{'x'}, Char{acute}}, {chr('x')}},
        {"a composed form the code page lacks", {Char{'e'}, Char{cedilla}, Silence{}}, {chr('e')}},
        {"a mark too late for its letter", {Char{'e'}, Silence{}, Char{acute}}, {chr('e')}},
        // Nothing to compose with: something must show that a key came.
        {"a mark alone", {Char{acute}}, {chr('?')}},
        {"a mark after a key",
         {Code{platform::kKeyLeft}, Char{acute}},
         {ext(scan::Left), chr('?')}},
        {"a mark after Enter", {Char{'\r'}, Char{acute}}, {chr(13), chr('?')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.inputs), c.keys);
    }
}

// As the keyboard reads them: all that came in one read, then the keys.
std::vector<Key> typed(std::u32string_view text) {
    KeyDecoder decoder;
    for (const char32_t c : text)
        decoder.feedCharacter(c);
    // Without this a last letter that waits for a mark would be missing; earlier ones are released
    // by the character after them.
    decoder.waitTimedOut();
    std::vector<Key> out;
    while (decoder.ready())
        out.push_back(decoder.take());
    return out;
}

std::vector<Key> keysOf(std::string_view cp437) {
    std::vector<Key> out;
    for (const char c : cp437)
        out.push_back(chr(static_cast<unsigned char>(c)));
    return out;
}

// What a UTF-8 keyboard types comes in as the code page's letters, or their nearest ones.
TEST(KeyDecoder, TypedTextBecomesCodePageText) {
    // One character may become several keys: the euro sign gives E, U, R here, although
    // keyOfCharacter alone has no key for it. The literal "L\xa2" "dz" is split because a hex
    // escape takes every hex digit that follows, and 'd' is one.
    const std::pair<std::u32string_view, std::string_view> cases[] = {
        {U"Hélène Côté", "H\x82l\x8a"
                         "ne C\x93t\x82"},
        {U"Łódź", "L\xa2"
                  "dz"},
        {U"5 €", "5 EUR"},
        {U"e\u0301a\u0301", "\x82\xa0"}, // composed where the code page has the letter
        {U"q\u0301\u200b", "q"},         // a mark with nothing to compose, an invisible space
        {U"日本", "??"},                 // no near letter: a mark of what was typed
        {U"a\u0085\u009b", "a"},         // C1 controls
    };
    for (auto [text, cp437] : cases) {
        SCOPED_TRACE(cp437);
        EXPECT_EQ(typed(text), keysOf(cp437));
    }
}

std::wint_t latin1(int byte) {
    return static_cast<std::wint_t>(byte);
}
// WEOF for a byte from 0x80 up tells LocaleBytes that the locale has no character for it, which
// makes it try UTF-8.
std::wint_t ascii(int byte) {
    return byte < 0x80 ? static_cast<std::wint_t>(byte) : WEOF;
}

// feed() gives nothing while a sequence is unfinished. With ascii, 0xC3 adds no character and 0xA9
// then completes U+00E9: 3 * 64 + 0x29 = 0xE9.
std::u32string readBytes(LocaleBytes::ToWide locale, std::string_view bytes) {
    LocaleBytes reader(locale);
    std::u32string out;
    for (const char b : bytes)
        if (const auto c = reader.feed(static_cast<unsigned char>(b))) out += *c;
    return out;
}

TEST(LocaleBytes, TheLocalesCharactersElseUtf8) {
    struct Case {
        const char* what;
        LocaleBytes::ToWide locale;
        std::string_view bytes;
        std::u32string_view text;
    };
    // Bad bytes vanish without a replacement character, and the plain letter that cuts a sequence
    // short is kept. In the last row 0xC0 0xAF is an overlong '/', and 0xED 0xA0 0x80 would be the
    // surrogate U+D800.
    const Case cases[] = {
        {"Latin-1", latin1, "H\xe9l\xe8ne", U"Hélène"},
        {"UTF-8 in a C locale", ascii, "H\xc3\xa9l\xc3\xa8ne \xe2\x82\xac \xf0\x9f\x98\x80",
         U"Hélène € 😀"},
        {"a sequence cut short", ascii, "\xc3x\xe2\x82y", U"xy"},
        {"stray and overlong bytes", ascii, "\x80\xff\xc0\xafz\xed\xa0\x80", U"z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readBytes(c.locale, c.bytes), c.text);
    }
}

TEST(KeyDecoder, EscapeWaitsForWhatFollows) {
    KeyDecoder decoder;
    decoder.feedCharacter(27);
    EXPECT_FALSE(decoder.ready());
    EXPECT_TRUE(decoder.escapePending());
    decoder.waitTimedOut();
    // ASSERT, not EXPECT: the test must stop here rather than call take() with no key ready.
    ASSERT_TRUE(decoder.ready());
    EXPECT_EQ(decoder.take(), chr(27));
    EXPECT_FALSE(decoder.escapePending());
}

} // namespace
