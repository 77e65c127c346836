#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether a character is a Latin letter, or a sign or mark that every script shares (ICU's Latin,
// Common and Inherited).
bool isLatinOrCommon(char32_t c);
// Whether every letter of the text is a Latin one.
bool isLatinScript(std::string_view utf8);

// A run of text in another script (Иванов, 山田) in plain Latin letters (Ivanov, shan tian), as
// ICU writes it, and ? for what is left.
std::string latinLetters(std::u32string_view run);

// UTF-8 text in small letters and without marks (Fréres, FRERES and freres are alike), so that
// names people type differently compare as one.
std::string foldedLetters(std::string_view utf8);

} // namespace platform
