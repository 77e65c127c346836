#include "interchange/code_page_text.hpp"

#include "platform/cp437.hpp"
#include "platform/near_letters.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <stdexcept>
#include <unicode/uscript.h>
#include <unicode/utrans.h>
#include <unicode/uvernum.h>

namespace interchange {

std::string utf8FromCodePage(std::string_view cp437) {
    // The blank to the tilde are ASCII as they stand; below them are the PC's glyphs.
    if (std::all_of(cp437.begin(), cp437.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return std::string(cp437);
    std::string out;
    out.reserve(cp437.size());
    for (const char c : cp437)
        platform::appendUtf8(out, platform::cp437ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// ICU's functions by their names in the library, which carry its version (uscript_getScript_72).
#define KARDELLO_ICU_TEXT(name) #name
#define KARDELLO_ICU_NAME(name) KARDELLO_ICU_TEXT(name)

// ICU, loaded at the first character that needs it: most books are all in the blocks
// isLatinOrCommon knows, and loading the libraries took a command as long as the rest of its work.
// Only ICU's C functions are called, which pass no C++ objects: ICU's C++ runtime need not be the
// program's.
class Icu {
public:
    static const Icu& loaded() {
        static const Icu icu;
        return icu;
    }

    decltype(&uscript_getScript) script;
    decltype(&utrans_openU) openTransliterator;
    decltype(&utrans_transUChars) transliterate;
    decltype(&u_errorName) errorName;

private:
    static constexpr const char* kLibrary =
        "libicui18n.so." KARDELLO_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);

    Icu() {
        // Never closed: its functions are used until the program ends.
        void* library = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (!library) fail();
        script = find<decltype(script)>(library, KARDELLO_ICU_NAME(uscript_getScript));
        openTransliterator =
            find<decltype(openTransliterator)>(library, KARDELLO_ICU_NAME(utrans_openU));
        transliterate =
            find<decltype(transliterate)>(library, KARDELLO_ICU_NAME(utrans_transUChars));
        errorName = find<decltype(errorName)>(library, KARDELLO_ICU_NAME(u_errorName));
    }

    template <class Function> static Function find(void* library, const char* name) {
        void* found = ::dlsym(library, name);
        if (!found) fail();
        return reinterpret_cast<Function>(found);
    }

    [[noreturn]] static void fail() {
        const char* why = ::dlerror();
        throw std::runtime_error(
            std::string("cannot load ICU, which writes other scripts in Latin letters: ") +
            (why ? why : kLibrary));
    }
};

// Transliterators take tens of milliseconds to build: each is built once, on first use, and only
// read after.
const UTransliterator& transliterator(const char16_t* id) {
    const Icu& icu = Icu::loaded();
    UErrorCode error = U_ZERO_ERROR;
    const UTransliterator* made =
        icu.openTransliterator(id, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &error);
    if (U_FAILURE(error) || !made)
        throw std::runtime_error(std::string("ICU has no transliterator to Latin letters: ") +
                                 icu.errorName(error));
    return *made;
}

std::u16string utf16(std::u32string_view text) {
    std::u16string out;
    for (const char32_t c : text) {
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::u32string utf32(std::u16string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            out += 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else {
            out += unit;
        }
    }
    return out;
}

std::u32string transliterated(const UTransliterator& with, std::u32string_view text) {
    const std::u16string in = utf16(text);
    // The result may be longer than the text: again, in a buffer of the length ICU asks for, when
    // the first is too short.
    auto capacity = static_cast<int32_t>(in.size() * 4 + 16);
    for (;;) {
        std::u16string out = in;
        out.resize(static_cast<std::size_t>(capacity));
        auto length = static_cast<int32_t>(in.size());
        int32_t limit = length;
        UErrorCode error = U_ZERO_ERROR;
        Icu::loaded().transliterate(&with, out.data(), &length, capacity, 0, &limit, &error);
        if (error == U_BUFFER_OVERFLOW_ERROR && length > capacity) {
            capacity = length;
            continue;
        }
        if (U_FAILURE(error))
            throw std::runtime_error(std::string("ICU cannot write a text in Latin letters: ") +
                                     Icu::loaded().errorName(error));
        out.resize(static_cast<std::size_t>(length));
        return utf32(out);
    }
}

// A run of text in another script in plain Latin letters, as ICU writes it, and ? for what is left.
std::string latinLetters(std::u32string_view run) {
    static const UTransliterator& toLatin = transliterator(u"Any-Latin; Latin-ASCII");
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

bool isLatinOrCommon(char32_t c) {
    // Latin, Latin-1, Latin Extended A and B, Latin Extended Additional (Vietnamese) and the
    // general punctuation (’ “ – …): no letter of another script, and most text is there.
    if (c < 0x250 || (c >= 0x1E00 && c < 0x1F00) || (c >= 0x2000 && c < 0x2065)) return true;
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = Icu::loaded().script(static_cast<UChar32>(c), &error);
    return script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
}

bool isPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
    });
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

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

bool isUtf8(std::string_view text) {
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
