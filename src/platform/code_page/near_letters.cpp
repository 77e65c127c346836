/*
 * Finds a plain spelling for characters the code page lacks, and joins a letter with the mark
 * after it, by searching constant tables. latinLetters asks nearLetters once unicodeToCp437 has
 * found no byte; plainLetters comes from the other side, turning code page bytes into Unicode and
 * then into bare letters. composed and takesMarks read one table of pairs, so they agree on which
 * letters take marks. Nothing here keeps state, so calls may come in any order.
 */
#include "platform/code_page/near_letters.hpp"

#include "platform/code_page/cp437.hpp"

#include <cctype>
#include <utility>

namespace platform {

namespace {

// One letter per code point from `first` (_ for none); scripts/make-letter-table writes these.
struct LetterBlock {
    char32_t first;
    // Indexed by code point minus `first`, so its length also sets the end of the block, and one
    // letter left out would shift all after it. ł, U+0142, less 0x00C0 is 130: the third character
    // in the third row of 64.
    std::string_view letters;
};

// clang-format off
constexpr LetterBlock kLetterBlocks[] = {
    {0x00C0,
     "AAAAAA_CEEEEIIIIDNOOOOO_OUUUUY__aaaaaa_ceeeeiiiidnooooo_ouuuuy_y"
     "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi__JjKkkLlLlLlL"
     "lLlNnNnNn_NnOoOoOo__RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"
     "bB_____Cc_D______FfG___IKkl__Nn_Oo__Pp_____tTtTUu_VYyZz_________"
     "_____________AaIiOoUuUuUuUuUu_AaAa____GgKkOoOo__j___Gg__NnAa____"
     "AaAaEeEeIiIiOoOoRrRrUuUuSsTt__Hh____ZzAaEeOoOoOoOoYy_______CcLT_"
     "___B__EeJj__RrYy"
    },
    {0x1E00,
     "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
     "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
     "WwWwWwWwWwXxXxYyZzZzZzhtwy_s____AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
     "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy______"
    },
};
// clang-format on

// Characters written with more than one letter, or with a sign.
constexpr std::pair<char32_t, std::string_view> kNearSigns[] = {
    {0x00A9, "(c)"}, {0x00AD, ""},    {0x00AE, "(R)"}, {0x00D7, "x"},  {0x00DE, "Th"},
    {0x00FE, "th"},  {0x0132, "IJ"},  {0x0133, "ij"},  {0x0152, "OE"}, {0x0153, "oe"},
    {0x02BC, "'"},   {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"},  {0x2013, "-"},
    {0x2014, "-"},   {0x2015, "-"},   {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},
    {0x201B, "'"},   {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""}, {0x201F, "\""},
    {0x2022, "*"},   {0x2026, "..."}, {0x2032, "'"},   {0x2033, "\""}, {0x2039, "<"},
    {0x203A, ">"},   {0x2044, "/"},   {0x20AC, "EUR"}, {0x2116, "No"}, {0x2122, "TM"},
    {0x2212, "-"},
};

// The composed letters of the code page, by letter and mark.
struct Composition {
    unsigned char letter;
    char32_t mark;
    char32_t composed;
};
constexpr char32_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303,
                   kDiaeresis = 0x0308, kRing = 0x030A, kCedilla = 0x0327;
// Holds only pairs whose result the code page has: E with an acute is here, A with an acute is
// not.
constexpr Composition kCompositions[] = {
    {'A', kDiaeresis, U'Ä'},  {'A', kRing, U'Å'},       {'C', kCedilla, U'Ç'},
    {'E', kAcute, U'É'},      {'N', kTilde, U'Ñ'},      {'O', kDiaeresis, U'Ö'},
    {'U', kDiaeresis, U'Ü'},  {'a', kGrave, U'à'},      {'a', kAcute, U'á'},
    {'a', kCircumflex, U'â'}, {'a', kDiaeresis, U'ä'},  {'a', kRing, U'å'},
    {'c', kCedilla, U'ç'},    {'e', kGrave, U'è'},      {'e', kAcute, U'é'},
    {'e', kCircumflex, U'ê'}, {'e', kDiaeresis, U'ë'},  {'i', kGrave, U'ì'},
    {'i', kAcute, U'í'},      {'i', kCircumflex, U'î'}, {'i', kDiaeresis, U'ï'},
    {'n', kTilde, U'ñ'},      {'o', kGrave, U'ò'},      {'o', kAcute, U'ó'},
    {'o', kCircumflex, U'ô'}, {'o', kDiaeresis, U'ö'},  {'u', kGrave, U'ù'},
    {'u', kAcute, U'ú'},      {'u', kCircumflex, U'û'}, {'u', kDiaeresis, U'ü'},
    {'y', kDiaeresis, U'ÿ'},
};

bool isBlank(char32_t c) {
    return (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Letters in the full width of East Asian text.
constexpr char32_t kFullWidthFirst = 0xFF01, kFullWidthLast = 0xFF5E, kFullWidthOffset = 0xFEE0;
constexpr std::string_view kPrintable =
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

} // namespace

// No value means that nothing fits; an empty text, as for U+00AD, means the character is written
// as nothing. The views point into constant literals, so they outlive the call.
std::optional<std::string_view> nearLetters(char32_t c) {
    for (const auto& [sign, text] : kNearSigns)
        if (sign == c) return text;
    for (const LetterBlock& block : kLetterBlocks)
        if (c >= block.first && c - block.first < block.letters.size()) {
            // A _ does not end the search: Æ, U+00C6, finds one at index 6, matches nothing
            // further down and gives nullopt.
            const std::string_view letter = block.letters.substr(c - block.first, 1);
            if (letter != "_") return letter;
        }
    if (isBlank(c)) return kPrintable.substr(0, 1);
    // Ａ, U+FF21, less 0xFEE0 is 0x41, and less the blank's 0x20 is 33, where kPrintable has A.
    if (c >= kFullWidthFirst && c <= kFullWidthLast)
        return kPrintable.substr(c - kFullWidthOffset - ' ', 1);
    return std::nullopt;
}

std::string plainLetters(std::string_view cp437) {
    std::string plain;
    for (char c : cp437) {
        if (const auto byte = static_cast<unsigned char>(c); byte >= 0x80) {
            // Only a single letter replaces the byte. Signs and longer spellings leave it alone,
            // so the result has as many bytes as the input. Byte 130, é, goes through U+00E9 to e.
            const auto near = nearLetters(cp437ToUnicode(byte));
            if (near && near->size() == 1 && std::isalpha(static_cast<unsigned char>((*near)[0])))
                c = (*near)[0];
        }
        plain += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return plain;
}

// The table's letters are all ASCII, so a byte that is already composed takes no second mark.
std::optional<unsigned char> composed(unsigned char letter, char32_t mark) {
    for (const Composition& c : kCompositions)
        if (c.letter == letter && c.mark == mark) return unicodeToCp437(c.composed);
    return std::nullopt;
}

bool takesMarks(unsigned char letter) {
    for (const Composition& c : kCompositions)
        if (c.letter == letter) return true;
    return false;
}

// Tests blocks of shared marks, not those of single scripts: U+05B0, a Hebrew vowel point, gives
// false.
bool isCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

// Stops short of U+202F, which isBlank takes as a blank.
bool isInvisible(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

} // namespace platform
