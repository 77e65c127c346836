/*
 * Works out which version a card has and writes properties in the form that version takes.
 * propertyLine escapes the components, joins them and hands the result to encodedLine, which folds
 * the line for 3.0 and 4.0 and for 2.1 chooses between a bare line and quoted-printable. No state
 * is kept between calls.
 */
#include "interchange/vcard_syntax.hpp"

#include <algorithm>
#include <cstdio>

namespace interchange {

namespace {

constexpr std::size_t kLineOctets = 75;

bool isPlainAscii(std::string_view text) {
    // Bytes from 0x80 up fail whether char is signed or not. Tabs and line ends fail too, which
    // sends a 2.1 value holding them to quoted-printable.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::string hexByte(unsigned char b) {
    char code[4];
    std::snprintf(code, sizeof code, "=%02X", b);
    return code;
}

// RFC 2045: =XX for every byte that is not plain ASCII, for = and for a blank at the end; = at the
// end of a line goes on in the next. A blank never begins a line, where a reader would take the
// line for a folded one.
std::string quotedPrintableLine(std::string_view head, std::string_view value) {
    std::string out = std::string(head) + ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    std::size_t column = out.size();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto b = static_cast<unsigned char>(value[i]);
        const bool plain =
            b >= 0x20 && b < 0x7F && b != '=' && !(b == ' ' && i + 1 == value.size());
        std::string piece = plain ? std::string(1, value[i]) : hexByte(b);
        // 75 leaves room for the = of a soft break as the 76th octet. At column 73, =C3 would
        // reach 76, so the break comes first and the escape stays whole.
        if (column + piece.size() > kLineOctets) {
            out += "=\r\n";
            column = 0;
        }
        if (column == 0 && (b == ' ' || b == '\t')) piece = hexByte(b);
        out += piece;
        column += piece.size();
    }
    return out += "\r\n";
}

} // namespace

VcardVersion cardVersion(const CardLines& card) {
    // A VERSION with another value does not end the search: a later 2.1 or 4.0 still decides.
    for (const ContentLine& line : card.lines) {
        if (line.name != "VERSION") continue;
        if (line.value == "2.1") return VcardVersion::v2_1;
        if (line.value == "4.0") return VcardVersion::v4_0;
    }
    return VcardVersion::v3_0;
}

std::string_view versionText(VcardVersion version) {
    switch (version) {
    case VcardVersion::v2_1:
        return "2.1";
    case VcardVersion::v3_0:
        return "3.0";
    case VcardVersion::v4_0:
        break;
    }
    return "4.0";
}

std::string escapeFor(VcardVersion version, std::string_view text) {
    if (version != VcardVersion::v2_1) return escapeText(text);
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '\\' || c == ';'; }))
        return std::string(text);
    std::string out;
    for (const char c : text) {
        // A line end stays raw here; encodedLine later has it written as =0D or =0A.
        if (c == '\\' || c == ';') out += '\\';
        out += c;
    }
    return out;
}

std::string typeParam(VcardVersion version, std::string_view type) {
    if (version != VcardVersion::v2_1) return ";TYPE=" + std::string(type);
    std::string bare = ";";
    for (const char c : type)
        bare += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return bare;
}

std::string propertyLine(VcardVersion version, std::string_view head,
                         const std::vector<std::string>& components) {
    std::string value;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) value += ';';
        // Escaping comes before joining, so the separators stay bare: "a;b" and "c" give a\;b;c.
        // An empty component keeps its place.
        value += escapeFor(version, components[i]);
    }
    return encodedLine(version, head, value);
}

std::string encodedLine(VcardVersion version, std::string_view head, std::string_view value) {
    std::string line;
    line.reserve(head.size() + 1 + value.size());
    line.append(head).append(":").append(value);
    if (version != VcardVersion::v2_1) return foldLine(line);
    // The size counts head, colon and value without CR LF; exactly 75 still goes out bare.
    if (!isPlainAscii(value) || line.size() > kLineOctets) return quotedPrintableLine(head, value);
    return line + "\r\n";
}

} // namespace interchange
