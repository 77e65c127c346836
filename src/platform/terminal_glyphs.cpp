#include "platform/terminal_glyphs.hpp"

#include "platform/code_page/cp437.hpp"
#include "platform/code_page/near_letters.hpp"

#include <climits>
#include <cwchar>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// One character standing for each of several glyphs.
struct StandIn {
    char ch;
    std::u32string_view glyphs;
};

// The glyphs each key of the line-drawing set stands for. Terminals have no double lines there:
// a double or mixed box is drawn with the single lines of its shape.
constexpr StandIn kLineDrawing[] = {
    {'l', U"┌╔╒╓"}, {'k', U"┐╗╕╖"}, {'m', U"└╚╘╙"},   {'j', U"┘╝╛╜"}, {'t', U"├╠╞╟"},
    {'u', U"┤╣╡╢"}, {'w', U"┬╦╤╥"}, {'v', U"┴╩╧╨"},   {'n', U"┼╬╪╫"}, {'q', U"─═"},
    {'x', U"│║"},   {'a', U"░▒▓"},  {'0', U"█▄▌▐▀■"}, {'+', U"►→"},   {',', U"◄←"},
    {'-', U"▲↑"},   {'.', U"▼↓"},   {'`', U"♦"},      {'~', U"·•∙"},  {'f', U"°"},
    {'g', U"±"},    {'y', U"≤"},    {'z', U"≥"},      {'{', U"π"},    {'}', U"£"},
};

// The nearest ASCII of letters and signs that the code page holds, so that the transliteration
// of incoming text has none for them.
constexpr StandIn kNearAscii[] = {
    {'A', U"Æ"},  {'a', U"æªα"}, {'c', U"¢"}, {'Y', U"¥"}, {'P', U"₧"},
    {'o', U"º"},  {'s', U"ßσ"},  {'u', U"µ"}, {'G', U"Γ"}, {'S', U"Σ"},
    {'t', U"τ"},  {'F', U"Φ"},   {'d', U"δ"}, {'f', U"φ"}, {'e', U"ε"},
    {'n', U"ⁿ"},  {'2', U"²"},   {'!', U"¡"}, {'<', U"«"}, {'>', U"»"},
    {'-', U"¬⌐"}, {'/', U"÷"},   {'~', U"≈"}, {'=', U"≡"}, {' ', U"\u00A0"},
};

// A character the locale can write that takes one column, as every cell does.
bool inCharacterSet(char32_t c) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const auto wide = static_cast<wchar_t>(c);
    return std::wcrtomb(bytes, wide, &state) != static_cast<std::size_t>(-1) && wcwidth(wide) == 1;
}

const StandIn* standInFor(char32_t c, const auto& table) {
    for (const StandIn& s : table)
        if (s.glyphs.find(c) != std::u32string_view::npos) return &s;
    return nullptr;
}

Glyph glyphOf(char32_t c) {
    if (inCharacterSet(c)) return {static_cast<wchar_t>(c), false};
    if (const StandIn* s = standInFor(c, kLineDrawing)) return {s->ch, true};
    // A text of several letters (oe for œ) is cut to its first: a cell is one column.
    if (const auto near = nearLetters(c);
        near && !near->empty() && static_cast<unsigned char>(near->front()) < 0x80)
        return {near->front(), false};
    if (const StandIn* s = standInFor(c, kNearAscii)) return {s->ch, false};
    return {L'?', false};
}

// The character each key of the line-drawing set stands for, in pairs as acsc has them.
std::optional<char> pairedWith(char key, std::string_view pairs) {
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == key) return pairs[i + 1];
    return std::nullopt;
}

// The ASCII stand-ins for a terminal that lacks a character of the line-drawing set.
constexpr std::string_view kAsciiLineDrawing = "l+k+m+j+t+u+w+v+n+q-x|a:0#+>,<-^.v`+~of'g#y<z>{*}f";

} // namespace

GlyphTable glyphTable() {
    GlyphTable table;
    for (int c = 0; c < 256; ++c)
        table[c] = glyphOf(cp437ToUnicode(static_cast<unsigned char>(c)));
    return table;
}

GlyphCode lineDrawingCode(char key, std::string_view acsc) {
    if (const auto own = pairedWith(key, acsc)) return {std::string(1, *own), true};
    return {std::string(1, pairedWith(key, kAsciiLineDrawing).value_or('?')), false};
}

} // namespace platform
