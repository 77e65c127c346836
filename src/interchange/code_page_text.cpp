#include "interchange/code_page_text.hpp"

#include "platform/cp437.hpp"
#include "platform/near_letters.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

namespace interchange {

std::string utf8FromCodePage(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (const char c : cp437)
        platform::appendUtf8(out, platform::cp437ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// ICU's transliterators take tens of milliseconds to build: each is built once, on first use, and
// only read after.
const icu::Transliterator& transliterator(const char* id) {
    UErrorCode error = U_ZERO_ERROR;
    const icu::Transliterator* made = icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, error);
    if (U_FAILURE(error) || !made)
        throw std::runtime_error(std::string("ICU has no transliterator ") + id + ": " +
                                 u_errorName(error));
    return *made;
}

std::u32string transliterated(const icu::Transliterator& with, std::u32string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    with.transliterate(unicode);
    std::u32string out(static_cast<std::size_t>(unicode.countChar32()), U'\0');
    UErrorCode error = U_ZERO_ERROR;
    unicode.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()),
                    error);
    return out;
}

// Latin letters, and the signs and marks every script shares.
bool isLatinOrCommon(char32_t c) {
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &error);
    return script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
}

// A run of text in another script in plain Latin letters, as ICU writes it, and ? for what is left.
std::string latinLetters(std::u32string_view run) {
    static const icu::Transliterator& toLatin = transliterator("Any-Latin; Latin-ASCII");
    std::string out;
    for (const char32_t c : transliterated(toLatin, run)) {
        const auto byte = platform::unicodeToCp437(c);
        if (byte && *byte >= 0x20) {
            out += static_cast<char>(*byte);
        } else if (const auto near = platform::nearLetters(c)) {
            out += *near;
        } else if (c >= 0x2B0 && c <= 0x2FF) {
            out += '\''; // a modifier letter: ʿ of the Arabic ʿayn
        } else {
            out += '?';
        }
    }
    return out;
}

} // namespace

CodePageText codePageFromUtf8(std::string_view utf8) {
    CodePageText out;
    bool afterLetter = false; // the last byte written may take a combining mark
    std::u32string run;       // characters of another script, written together
    // A word of another script is written in Latin letters whole, unless the code page has all of
    // its letters (α, π): the book's own text comes back as it is.
    const auto endRun = [&] {
        if (run.empty()) return;
        std::string bytes;
        for (const char32_t c : run) {
            const auto byte = platform::unicodeToCp437(c);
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
        if (platform::isCombiningMark(c)) {
            // A mark on a letter of another script is that letter's.
            if (!run.empty()) {
                run += c;
                continue;
            }
            const auto letter =
                afterLetter ? platform::composed(static_cast<unsigned char>(out.bytes.back()), c)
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
        if (platform::isInvisible(c)) continue;
        const auto byte = platform::unicodeToCp437(c);
        const bool inCodePage = byte && *byte >= 0x20;
        // A sign of no script that the code page lacks (ー, 、) belongs to the word it stands in.
        if (!isLatinOrCommon(c) || (!run.empty() && !inCodePage && !platform::nearLetters(c))) {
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
        const auto near = platform::nearLetters(c);
        out.bytes += near ? *near : "?";
        afterLetter = false;
    }
    endRun();
    return out;
}

bool isLatinScript(std::string_view utf8) {
    const std::u32string text = decodeUtf8(utf8);
    return std::all_of(text.begin(), text.end(), isLatinOrCommon);
}

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = 0;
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
        platform::appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return out;
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += length;
    }
    return out;
}

} // namespace interchange
