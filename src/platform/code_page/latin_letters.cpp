#include "platform/code_page/latin_letters.hpp"

#include "platform/code_page/cp437.hpp"
#include "platform/code_page/near_letters.hpp"
#include "platform/code_page/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <dlfcn.h>
#include <stdexcept>
#include <unicode/uscript.h>
#include <unicode/utrans.h>
#include <unicode/uvernum.h>

namespace platform {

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

} // namespace

std::string latinLetters(std::u32string_view run) {
    static const UTransliterator& toLatin = transliterator(u"Any-Latin; Latin-ASCII");
    std::string out;
    for (const char32_t c : transliterated(toLatin, run)) {
        const auto byte = unicodeToCp437(c);
        if (byte && *byte >= 0x20) {
            out += static_cast<char>(*byte);
        } else if (const auto near = nearLetters(c)) {
            out += *near;
        } else if (c >= 0x2B0 && c <= 0x2FF) {
            out += '\''; // a modifier letter: ʿ of the Arabic ʿayn
        } else {
            out += '?';
        }
    }
    return out;
}

std::string foldedLetters(std::string_view utf8) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string out;
    if (ascii) {
        for (const char c : utf8)
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return out;
    }
    static const UTransliterator& fold =
        transliterator(u"NFD; [:Nonspacing Mark:] Remove; Any-Lower; NFC");
    for (const char32_t c : transliterated(fold, decodeUtf8(utf8)))
        appendUtf8(out, c);
    return out;
}

bool isLatinOrCommon(char32_t c) {
    // Latin, Latin-1, Latin Extended A and B, Latin Extended Additional (Vietnamese) and the
    // general punctuation (’ “ – …): no letter of another script, and most text is there.
    if (c < 0x250 || (c >= 0x1E00 && c < 0x1F00) || (c >= 0x2000 && c < 0x2065)) return true;
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = Icu::loaded().script(static_cast<UChar32>(c), &error);
    return script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
}

bool isLatinScript(std::string_view utf8) {
    // ASCII is Latin or common throughout, without the characters decoded.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) return true;
    const std::u32string text = decodeUtf8(utf8);
    return std::all_of(text.begin(), text.end(), isLatinOrCommon);
}

} // namespace platform
