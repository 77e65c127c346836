#pragma once

#include <optional>
#include <string>

namespace platform {

// Screen glyph of a code page 437 byte.
char32_t cp437ToUnicode(unsigned char c);
// The code page 437 byte of a typed character, if the code page has it.
std::optional<unsigned char> unicodeToCp437(char32_t u);
// Appends the UTF-8 form of one code point: how text leaves the program for files and commands.
void appendUtf8(std::string& out, char32_t c);

} // namespace platform
