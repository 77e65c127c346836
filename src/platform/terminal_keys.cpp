#include "platform/terminal_keys.hpp"

#include "platform/code_page/cp437.hpp"
#include "platform/code_page/near_letters.hpp"

#include <cassert>

namespace platform {

std::optional<Key> keyOfCode(int code) {
    if (code >= kKeyF1 && code <= kKeyF10) return keys::F(code - kKeyF1 + 1);
    switch (code) {
    case kKeyHome:
        return Key::extended(scan::Home);
    case kKeyUp:
        return Key::extended(scan::Up);
    case kKeyPgUp:
        return Key::extended(scan::PgUp);
    case kKeyLeft:
        return Key::extended(scan::Left);
    case kKeyRight:
        return Key::extended(scan::Right);
    case kKeyEnd:
        return Key::extended(scan::End);
    case kKeyDown:
        return Key::extended(scan::Down);
    case kKeyPgDn:
        return Key::extended(scan::PgDn);
    case kKeyIns:
        return Key::extended(scan::Ins);
    case kKeyDel:
        return Key::extended(scan::Del);
    case kKeyCtrlEnd:
        return Key::extended(scan::CtrlEnd);
    case kKeyEnter:
        return Key::character(keys::Enter);
    case kKeyBackspace:
        return Key::character(keys::Backspace);
    default:
        return std::nullopt;
    }
}

std::optional<Key> keyOfCharacter(char32_t c) {
    switch (c) {
    case 0:
        return std::nullopt; // Ctrl+@ would read as the start of an extended key
    case '\n':
    case '\r':
        return Key::character(keys::Enter);
    case 127:
    case 8:
        return Key::character(keys::Backspace);
    default:
        break;
    }
    if (const auto byte = unicodeToCp437(c)) return Key::character(*byte);
    return std::nullopt;
}

void KeyDecoder::feedCode(int code) {
    release();
    afterLetter_ = false;
    if (const auto key = keyOfCode(code)) keys_.push_back(*key);
}

void KeyDecoder::feedCharacter(char32_t c) {
    if (escapePending_ && c >= '0' && c <= '9') {
        escapePending_ = false;
        keys_.push_back(keys::F(c == '0' ? 10 : static_cast<int>(c - '0')));
        return;
    }
    if (held_ && isCombiningMark(c)) {
        // Where the code page lacks the composed letter, the letter keeps its plain form.
        keys_.push_back(Key::character(composed(held_->ch, c).value_or(held_->ch)));
        held_.reset();
        return;
    }
    release();
    const bool letter = afterLetter_;
    afterLetter_ = false;
    if (c == keys::Escape) {
        escapePending_ = true;
    } else if (const auto key = keyOfCharacter(c)) {
        afterLetter_ = key->isText();
        if (afterLetter_ && takesMarks(key->ch))
            held_ = key;
        else
            keys_.push_back(*key);
    } else if (isCombiningMark(c)) {
        // After a letter the code page has no composed form of: the letter stays plain. Alone, a
        // mark is typed as a "?", so that the user sees something came.
        afterLetter_ = letter;
        if (!letter) keys_.push_back(Key::character('?'));
    } else {
        typeNearLetters(c);
    }
}

// A character the code page lacks is typed as the import writes it: as its nearest letters (L
// for Ł); never dropped unseen.
void KeyDecoder::typeNearLetters(char32_t c) {
    if (c == 0 || (c >= 0x80 && c < 0xA0) || isInvisible(c)) return; // controls, nothing to see
    const auto near = nearLetters(c);
    for (const char letter : near ? *near : std::string_view("?"))
        keys_.push_back(Key::character(static_cast<unsigned char>(letter)));
    afterLetter_ = true;
}

void KeyDecoder::waitTimedOut() {
    release();
}

void KeyDecoder::release() {
    if (escapePending_) {
        escapePending_ = false;
        keys_.push_back(Key::character(keys::Escape));
    }
    if (held_) {
        keys_.push_back(*held_);
        held_.reset();
    }
}

// Collects six bits from each continuation byte: C3 leaves 3 in partial_ with one byte to come,
// then A9 makes 3 << 6 | 0x29 = 0xE9, é. Continuation bytes are tested first, so that the locale's
// reading cannot break into a sequence already begun.
std::optional<char32_t> LocaleBytes::feed(unsigned char byte) {
    if (bytesToCome_ > 0 && (byte & 0xC0) == 0x80) {
        partial_ = partial_ << 6 | (byte & 0x3F);
        if (--bytesToCome_ > 0) return std::nullopt;
        const char32_t c = partial_;
        // Overlong forms and surrogates are no characters.
        if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
        return c;
    }
    // The byte that cut the sequence short is not lost with it: it is read below as a fresh start.
    bytesToCome_ = 0; // a sequence cut short is dropped
    if (byte < 0x80) return byte;
    if (const std::wint_t wide = toWide_(byte); wide != WEOF) return static_cast<char32_t>(wide);
    // The lead byte's high bits tell how many bytes follow. A stray continuation byte matches none
    // of these patterns and yields nothing.
    if ((byte & 0xE0) == 0xC0) {
        partial_ = byte & 0x1F;
        bytesToCome_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
        partial_ = byte & 0x0F;
        bytesToCome_ = 2;
    } else if ((byte & 0xF8) == 0xF0) {
        partial_ = byte & 0x07;
        bytesToCome_ = 3;
    }
    return std::nullopt;
}

// The caller must check ready() first: front() on an empty deque is undefined, and the assert
// vanishes under NDEBUG.
Key KeyDecoder::take() {
    assert(ready());
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

} // namespace platform
