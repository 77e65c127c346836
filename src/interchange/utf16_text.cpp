/*
 * Turns UTF-16 into UTF-8 in one pass, the byte order mark deciding which byte of each unit is the
 * high one.
 */
#include "interchange/utf16_text.hpp"

#include "platform/code_page/utf8.hpp"

namespace interchange {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHigh(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::optional<std::string> utf8FromUtf16(std::string_view bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF")) return std::nullopt;
    bytes.remove_prefix(2);
    const auto unitAt = [&](std::size_t i) -> char32_t {
        // Unsigned first: a negative char would spread its sign bits over the whole unit.
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return little ? (second << 8 | first) : (first << 8 | second);
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        // Both bytes of the second unit must be there; if it is no low surrogate, it is read on
        // its own next.
        if (isHigh(unit) && i + 3 < bytes.size() && isLow(unitAt(i + 2))) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            platform::appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else {
            platform::appendUtf8(out, isHigh(unit) || isLow(unit) ? kReplacement : unit);
        }
    }
    // True only when one byte is left over.
    if (i < bytes.size()) platform::appendUtf8(out, kReplacement);
    return out;
}

} // namespace interchange
