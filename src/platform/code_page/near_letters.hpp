#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The code page 437 text a character is written with when the code page lacks it: the letter
// without its marks (l for ł, S for Ș), a near sign ("-" for a dash, EUR for the euro sign), or
// nothing when there is none.
std::optional<std::string_view> nearLetters(char32_t c);

// Code page 437 text with its letters small and without their marks (É, é and E all give e), for
// comparing what a person would read as the same letters. Other bytes stay as they are.
std::string plainLetters(std::string_view cp437);

// The code page 437 byte of a letter followed by a combining mark, where the code page has the
// composed letter (e and U+0301 give é).
std::optional<unsigned char> composed(unsigned char letter, char32_t mark);
// Whether some combining mark composes with the letter.
bool takesMarks(unsigned char letter);

// A mark that combines with the letter before it (U+0301, the acute accent, after e).
bool isCombiningMark(char32_t c);
// Zero-width and direction marks, the byte order mark: nothing to see, nothing to keep.
bool isInvisible(char32_t c);

} // namespace platform
