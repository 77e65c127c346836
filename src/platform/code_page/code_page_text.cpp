#include "platform/code_page/code_page_text.hpp"

#include "platform/code_page/cp437.hpp"
#include "platform/code_page/latin_letters.hpp"
#include "platform/code_page/near_letters.hpp"
#include "platform/code_page/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

std::string utf8FromCodePage(std::string_view cp437) {
    // The blank to the tilde are ASCII as they stand; below them are the PC's glyphs.
    if (std::all_of(cp437.begin(), cp437.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return std::string(cp437);
    std::string out;
    out.reserve(cp437.size());
    for (const char c : cp437)
        appendUtf8(out, cp437ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

CodePageText codePageFromUtf8(std::string_view utf8) {
    // Most text is printable ASCII, which goes as it stands.
    if (isPrintableAscii(utf8)) return {std::string(utf8), 0};
    CodePageText out;
    out.bytes.reserve(utf8.size());
    bool afterLetter = false; // the last byte written may take a combining mark
    std::u32string run;       // characters of another script, written together
    // A word of another script is written in Latin letters whole, unless the code page has all of
    // its letters (α, π): the book's own text comes back as it is.
    const auto endRun = [&] {
        if (run.empty()) return;
        std::string bytes;
        for (const char32_t c : run) {
            const auto byte = unicodeToCp437(c);
            if (!byte || *byte < 0x20) {
                bytes = latinLetters(run);
                out.replaced += static_cast<int>(run.size());
                break;
            }
            bytes += static_cast<char>(*byte);
        }
        out.bytes += bytes;
        run.clear();
        afterLetter = false;
    };
    for (const char32_t c : decodeUtf8(utf8)) {
        if (isCombiningMark(c)) {
            // A mark on a letter of another script is that letter's.
            if (!run.empty()) {
                run += c;
                continue;
            }
            const auto letter = afterLetter
                                    ? composed(static_cast<unsigned char>(out.bytes.back()), c)
                                    : std::nullopt;
            if (letter) {
                out.bytes.back() = static_cast<char>(*letter);
            } else {
                ++out.replaced;
            }
            afterLetter = false;
            continue;
        }
        if (c < 0x20) {
            endRun();
            out.bytes += ' ';
            afterLetter = false;
            continue;
        }
        if (isInvisible(c)) continue;
        const auto byte = unicodeToCp437(c);
        const bool inCodePage = byte && *byte >= 0x20;
        // A sign of no script that the code page lacks (ー, 、) belongs to the word it stands in.
        if (!isLatinOrCommon(c) || (!run.empty() && !inCodePage && !nearLetters(c))) {
            run += c;
            continue;
        }
        if (inCodePage) {
            endRun();
            out.bytes += static_cast<char>(*byte);
            afterLetter = c < 0x80 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
            continue;
        }
        endRun();
        ++out.replaced;
        const auto near = nearLetters(c);
        out.bytes += near ? *near : "?";
        afterLetter = false;
    }
    endRun();
    return out;
}

} // namespace platform
