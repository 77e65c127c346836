#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace interchange {

// The UTF-8 text of a file that begins with a UTF-16 byte order mark (FF FE little-endian, FE FF
// big-endian), as Windows programs write "Unicode" exports, without the mark; nothing for any
// other file. A lone surrogate or an odd last byte reads as U+FFFD.
std::optional<std::string> utf8FromUtf16(std::string_view bytes);

} // namespace interchange
