#pragma once

#include "platform/key.hpp"

#include <cwchar>
#include <deque>
#include <optional>
#include <string>

namespace platform {

// What the keyboard reads a key of the terminal's own sequence as (terminfo's key capabilities):
// each key the program knows has a code; every other key of the terminal (F11, Shift+Tab...) is
// kOtherKey, which no screen takes.
enum KeyCode : int {
    kKeyF1 = 1, // F2 to F10 follow
    kKeyF10 = 10,
    kKeyHome,
    kKeyUp,
    kKeyPgUp,
    kKeyLeft,
    kKeyRight,
    kKeyEnd,
    kKeyDown,
    kKeyPgDn,
    kKeyIns,
    kKeyDel,
    kKeyEnter,
    kKeyBackspace,
    kKeyCtrlEnd,
    kOtherKey,
};

// The PC key of a KeyCode, if the program knows the key.
std::optional<Key> keyOfCode(int code);

// The PC key of a character typed, if it has one: Enter as 13, Backspace as 8, other text in
// code page 437. Esc is not decided here (see KeyDecoder).
std::optional<Key> keyOfCharacter(char32_t c);

// Turns the keys and characters read into PC keys, in order; text the code page lacks becomes its
// nearest letters. Esc followed by a digit 1-9 or 0 is F1-F9 or F10, for terminals that keep those
// keys for themselves; so an Esc waits until the next input, or until the reader reports that
// nothing came in time. A letter that a combining mark could follow (e, then U+0301 for é) waits
// the same way, briefly: a terminal may send the mark in a read of its own.
class KeyDecoder {
public:
    void feedCode(int code);
    void feedCharacter(char32_t c);
    // Nothing came in time: a waiting Esc or letter is a key of its own.
    void waitTimedOut();

    bool escapePending() const { return escapePending_; }
    bool letterPending() const { return held_.has_value(); }
    bool ready() const { return !keys_.empty(); }
    Key take(); // only when ready()

private:
    void release();
    void typeNearLetters(char32_t c);

    bool escapePending_ = false;
    std::optional<Key> held_;
    bool afterLetter_ = false; // the last input was a letter: a mark after it is no typing error
    std::deque<Key> keys_;
};

// Typed text, byte by byte. A byte of the locale's character set (ISO-8859-1 and such) is that
// character; bytes the locale does not know are read as UTF-8: in a UTF-8 locale every byte
// above 127, and in a C locale (common over ssh) what its terminal most likely sends. What is
// neither is dropped.
class LocaleBytes {
public:
    using ToWide = std::wint_t (*)(int byte); // the locale's own reading, such as btowc
    explicit LocaleBytes(ToWide toWide) : toWide_(toWide) {}

    // The character complete with this byte, if one is.
    std::optional<char32_t> feed(unsigned char byte);

private:
    ToWide toWide_;
    char32_t partial_ = 0;
    int bytesToCome_ = 0;
};

} // namespace platform
