#pragma once

#include <optional>

namespace platform {

// Screen glyph of a code page 437 byte.
char32_t cp437ToUnicode(unsigned char c);
// The code page 437 byte of a typed character, if the code page has it.
std::optional<unsigned char> unicodeToCp437(char32_t u);

} // namespace platform
