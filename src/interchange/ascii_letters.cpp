#include "interchange/ascii_letters.hpp"

#include <cstdint>
#include <cstring>

namespace interchange {

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string asciiLower(std::string_view text) {
    std::string out(text);
    char* const bytes = out.data();
    std::size_t i = 0;
    // Eight bytes at a time (every card's UID is asked): a byte from A to Z has its high bit set
    // by the first sum and not by the second, and takes the bit of small letters from it.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu, kHigh = 0x8080808080808080u;
    constexpr std::uint64_t kFromA = 0x3F3F3F3F3F3F3F3Fu; // 0x80 - 'A'
    constexpr std::uint64_t kPastZ = 0x2525252525252525u; // 0x80 - ('Z' + 1)
    for (; i + 8 <= out.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        const std::uint64_t low = word & kLow7;
        const std::uint64_t capitals = (low + kFromA) & ~(low + kPastZ) & ~word & kHigh;
        word |= capitals >> 2;
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < out.size(); ++i)
        bytes[i] = asciiLower(bytes[i]);
    return out;
}

} // namespace interchange
