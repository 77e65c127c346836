#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// The book's code page 437 bytes as UTF-8, each byte as the screen shows it.
std::string utf8FromCodePage(std::string_view cp437);

// Code page 437 bytes for UTF-8 text, and how many characters the code page lacked.
struct CodePageText {
    std::string bytes;
    int replaced = 0; // characters written with near letters (l for ł), or as ?
};

// Whether the text is all printable ASCII, which the code page holds as it stands. Inline: each
// field of each name imported is asked.
inline bool isPrintableAscii(std::string_view text) {
    // Eight bytes at a time: no byte with its high bit, none below a blank.
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    for (; text.size() >= 8; text.remove_prefix(8)) {
        std::uint64_t word;
        std::memcpy(&word, text.data(), 8);
        if ((word & kHigh) != 0 || ((word - 0x20 * kOnes) & ~word & kHigh) != 0) return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
    });
}

// `utf8` must be valid UTF-8 (isUtf8). Line ends, tabs and other control characters become blanks:
// a control byte in a record would reach the printer as a command. Invisible format characters are
// dropped; a letter followed by combining marks is composed where the code page has the result.
// A letter the code page lacks is written with near ones (l for ł), and text of another script
// (Иванов, 山田) in Latin letters (Ivanov, shan tian), through ICU.
CodePageText codePageFromUtf8(std::string_view utf8);

} // namespace platform
