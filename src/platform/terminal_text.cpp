#include "platform/terminal_text.hpp"

namespace platform {

namespace {

// The character at the start of `text`: its length in bytes, and whether a terminal may be sent
// it. A byte that starts no UTF-8 character is one of length 1, not to be sent.
struct Character {
    std::size_t length;
    bool sendable;
};

Character characterAt(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) return {1, (lead >= 0x20 || lead == '\n') && lead != 0x7F};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
    } else {
        return {1, false};
    }
    if (text.size() < length) return {1, false};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {1, false};
        c = c << 6 | (byte(i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return {1, false};
    // C1 controls: U+009B is an escape sequence's start to some terminals.
    return {length, c >= 0xA0};
}

} // namespace

std::string terminalText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto [length, sendable] = characterAt(utf8);
        if (sendable)
            out += utf8.substr(0, length);
        else
            out += '?';
        utf8.remove_prefix(length);
    }
    return out;
}

} // namespace platform
