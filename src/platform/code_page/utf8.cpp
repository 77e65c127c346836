/*
 * Converts between UTF-8, code points and Windows-1252, and checks whether bytes are UTF-8 at all.
 * decodeUtf8 does not check its input, so text from outside has to pass isUtf8 first. appendUtf8
 * is the encoder, also for the Windows-1252 conversion, and adds to the caller's string so that a
 * loop can build one text.
 */
#include "platform/code_page/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace platform {

// `c` must be a real character's code point: a surrogate would come out as three bytes that isUtf8
// refuses. € (U+20AC) splits into 2, 0x02 and 0x2C, giving E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isUtf8(std::string_view text) {
    // Most text is ASCII throughout: told in one pass without a branch for each word, the bytes
    // after the last whole word too.
    {
        constexpr std::uint64_t kHigh = 0x8080808080808080u;
        std::uint64_t any = 0;
        std::size_t at = 0;
        for (; at + 8 <= text.size(); at += 8) {
            std::uint64_t word;
            // Copied, since the text may start at any address. Byte order does not matter, because
            // the mask is the same in each byte.
            std::memcpy(&word, text.data() + at, 8);
            any |= word;
        }
        for (; at < text.size(); ++at)
            any |= static_cast<unsigned char>(text[at]);
        if ((any & kHigh) == 0) return true;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        // Eight bytes of ASCII at a time: a whole file is asked.
        if (std::uint64_t word; i + 8 <= text.size()) {
            std::memcpy(&word, text.data() + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(text[i]);
        int length = 0;
        // The smallest code point that needs this length. C0 AF decodes to 0x2F, below 0x80, and
        // is refused as overlong.
        char32_t least = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, least = 0x10000;
        } else {
            return false;
        }
        // Comes before the bytes that follow are read: a character cut off at the end of the text
        // is refused, not read past.
        if (i + length > text.size()) return false;
        char32_t c = b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string utf8FromWindows1252(std::string_view bytes) {
    // 0x80 to 0x9F; the five bytes Windows leaves undefined read as the replacement character.
    constexpr char32_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Outside 0x80 to 0x9F a byte's value is its code point already. 0x80 takes entry 0, the
        // euro sign, and grows to three bytes.
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return out;
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // A single byte is taken whole: the shifted mask would be 0x3F and turn A, 0x41, into 1.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        // The bound on `i + k` keeps the reads inside the view even when the last character is cut
        // short.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += length;
    }
    return out;
}

} // namespace platform
