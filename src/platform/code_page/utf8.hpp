#pragma once

#include <string>
#include <string_view>

namespace platform {

// Appends the UTF-8 form of one code point: how text leaves the program for files and commands.
void appendUtf8(std::string& out, char32_t c);
bool isUtf8(std::string_view text);
// The code points of valid UTF-8.
std::u32string decodeUtf8(std::string_view utf8);
// Text of Windows-1252, as programs on Windows write it, in UTF-8.
std::string utf8FromWindows1252(std::string_view bytes);

} // namespace platform
