#include "interchange/vcard_lines.hpp"

#include "interchange/ascii_letters.hpp"
#include "interchange/malformed_input.hpp"
#include "platform/code_page/utf8.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <optional>

namespace interchange {

namespace {

constexpr std::size_t kLineOctets = 75;
constexpr std::size_t kUsualComponents = 8;

// Names and parameters are ASCII; most are written in upper case already.
std::string_view upper(std::string_view text, CardLines& card) {
    if (std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return text;
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return card.keep(std::move(out));
}

bool isEncodingName(std::string_view value) {
    for (std::string_view e : {"QUOTED-PRINTABLE", "BASE64", "B", "8BIT", "7BIT"})
        if (sameLetters(value, e)) return true;
    return false;
}

// RFC 6868: ^^ is ^, ^n a line end, ^' a double quote.
std::string_view uncaret(std::string_view text, CardLines& card) {
    if (text.find('^') == std::string_view::npos) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '^' || next == 'n' || next == 'N' || next == '\'') {
                out += next == '^' ? '^' : next == '\'' ? '"' : '\n';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return card.keep(std::move(out));
}

// Each part of the text between `separator`s outside double quotes, in order, to `take`.
template <class Take> void forEachPart(std::string_view text, char separator, Take take) {
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == separator && !quoted) {
            take(text.substr(start, i - start));
            start = i + 1;
        }
    }
    take(text.substr(start));
}

Parameter parseParameter(std::string_view text, CardLines& card) {
    Parameter p;
    p.text = text;
    const auto equals = text.find('=');
    std::string_view values = text;
    if (equals == std::string_view::npos) {
        p.name = isEncodingName(text) ? "ENCODING" : "TYPE";
    } else {
        p.name = upper(text.substr(0, equals), card);
        values = text.substr(equals + 1);
    }
    forEachPart(values, ',', [&](std::string_view v) {
        const bool quoted = v.size() >= 2 && v.front() == '"' && v.back() == '"';
        if (quoted) v = v.substr(1, v.size() - 2);
        // RFC 6350 quotes a list of types as one value: TYPE="work,voice".
        if (quoted && p.name == "TYPE") {
            forEachPart(v, ',',
                        [&](std::string_view type) { p.values.push_back(uncaret(type, card)); });
        } else {
            p.values.push_back(uncaret(v, card));
        }
    });
    return p;
}

inline bool isNameCharacter(char c) {
    // ASCII decided here, without the call of isalnum for each byte of a name.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-')
        return true;
    return static_cast<unsigned char>(c) >= 0x80 && std::isalnum(static_cast<unsigned char>(c));
}

// group.NAME;PARAMS:value, or nothing when the line is no content line.
// `text` stays where it is while the line is read; what differs from it is kept in `card`.
std::optional<ContentLine> parseContentLine(std::string_view text, int lineNumber,
                                            CardLines& card) {
    // The name ends at the first semicolon or colon; the value begins at the first colon outside
    // a quoted parameter value.
    std::size_t colon = text.find(':');
    // Most lines quote nothing before their first colon, which is then the one.
    if (colon != std::string_view::npos &&
        text.substr(0, colon).find('"') != std::string_view::npos) {
        colon = std::string_view::npos;
        bool quoted = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '"') quoted = !quoted;
            if (text[i] == ':' && !quoted) {
                colon = i;
                break;
            }
        }
    }
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view head = text.substr(0, colon);
    // The name ends at the first semicolon: a double quote before it is in no name, which is then
    // no name at all, whatever the quote would hold.
    std::size_t nameEnd = 0, dot = std::string_view::npos;
    for (; nameEnd < head.size() && head[nameEnd] != ';'; ++nameEnd)
        if (head[nameEnd] == '.') dot = nameEnd;
    std::string_view name = head.substr(0, nameEnd);
    ContentLine line;
    if (dot != std::string_view::npos) {
        line.group = name.substr(0, dot);
        name.remove_prefix(dot + 1);
    }
    // Told in the one pass over the name: whether it is one, and whether it is upper case.
    bool lower = false;
    for (const char c : name) {
        if (!isNameCharacter(c)) return std::nullopt;
        lower = lower || (c >= 'a' && c <= 'z');
    }
    if (name.empty()) return std::nullopt;
    if (nameEnd < head.size()) {
        // Room for as many as there are semicolons: a line of two is not one allocation more.
        const std::string_view params = head.substr(nameEnd + 1);
        line.params.reserve(
            1 + static_cast<std::size_t>(std::count(params.begin(), params.end(), ';')));
        forEachPart(params, ';', [&](std::string_view part) {
            if (!part.empty()) line.params.push_back(parseParameter(part, card));
        });
    }
    line.line = lineNumber;
    line.name = lower ? upper(name, card) : name;
    line.value = text.substr(colon + 1);
    return line;
}

// Whether a value of a parameter of that name is `value`, in any case: without the copies of
// ContentLine::param, for what every line is asked.
inline bool hasParam(const ContentLine& line, std::string_view name, std::string_view value) {
    for (const Parameter& p : line.params)
        if (p.name == name)
            for (const std::string_view v : p.values)
                if (sameLetters(v, value)) return true;
    return false;
}

bool isEncoded(const ContentLine& line, std::string_view encoding) {
    return hasParam(line, "ENCODING", encoding);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// =XX is the byte XX; an = that starts no such pair stays as it is.
std::string decodeQuotedPrintable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
            hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> convertCharset(std::string_view bytes, std::string_view name) {
    const std::string charset(name);
    const iconv_t cd = ::iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(bytes), out(bytes.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

struct PhysicalLine {
    int number;
    std::string_view text;
    bool crlf; // ended with CR LF, as a raw line is written
};

// The lines of a file one at a time, numbered from 1: a file of 500 cards is thousands of lines,
// which need not be listed before they are read.
class PhysicalLines {
public:
    explicit PhysicalLines(std::string_view file) : rest_(file) { advance(); }

    bool done() const { return !current_; }
    const PhysicalLine& current() const { return *current_; }

    void advance() {
        if (rest_.empty()) {
            current_.reset();
            return;
        }
        // The line ends at its first CR or LF: memchr for each, rather than a test of every byte
        // for both. Each is looked for again only once passed, so that a file of one kind of line
        // end is not searched to its end for the other at every line.
        const char* const begin = rest_.data();
        const char* const fileEnd = begin + rest_.size();
        const auto next = [&](const char*& found, char c) {
            if (!found || found < begin) {
                const void* at = std::memchr(begin, c, rest_.size());
                found = at ? static_cast<const char*>(at) : fileEnd;
            }
        };
        next(lf_, '\n');
        next(cr_, '\r');
        const auto end = static_cast<std::size_t>(std::min(lf_, cr_) - begin);
        current_ = PhysicalLine{number_++, rest_.substr(0, end), false};
        if (end == rest_.size()) {
            rest_ = {};
            return;
        }
        // CR CR LF: a CR LF file whose line ends were converted once more, as some phones' exports.
        // Told byte by byte, without a compare of the rest at every line.
        const auto at = [&](std::size_t i) { return i < rest_.size() ? rest_[i] : '\0'; };
        std::size_t breakLength = 1;
        if (rest_[end] == '\r' && at(end + 1) == '\n') {
            breakLength = 2;
        } else if (rest_[end] == '\r' && at(end + 1) == '\r' && at(end + 2) == '\n') {
            breakLength = 3;
        }
        current_->crlf = breakLength == 2;
        rest_.remove_prefix(end + breakLength);
    }

private:
    std::string_view rest_;
    const char* lf_ = nullptr; // the next LF and CR in the file, or its end; null before the first
    const char* cr_ = nullptr;
    std::optional<PhysicalLine> current_;
    int number_ = 1;
};

bool isFoldContinuation(std::string_view text) {
    return !text.empty() && (text.front() == ' ' || text.front() == '\t');
}

bool isBlank(std::string_view text) {
    // A loop: find_first_not_of asks memchr at each byte, and every line is asked.
    for (const char c : text)
        if (c != ' ' && c != '\t') return false;
    return true;
}

// One logical line from the current physical line on, the lines moved past it: a quoted-printable
// value that ends in = goes on in the next line as it is (a blank there is the value's), else a
// line that begins with a blank or a tab goes on the line before. Whether the value is
// quoted-printable its first line tells. `content` is the line read as a content line, when it is
// one. Its text is the file's unless it is folded, its raw lines unless they end otherwise than
// in CR LF: those are kept in `card`.
struct LogicalLine {
    int number;
    std::string_view text;
    std::string_view raw;
    std::optional<ContentLine> content;
};

LogicalLine joinLines(PhysicalLines& physical, CardLines& card) {
    const PhysicalLine head = physical.current();
    LogicalLine out{head.number, head.text, {}, parseContentLine(head.text, head.number, card)};
    const bool quotedPrintable = out.content && out.content->isQuotedPrintable();
    std::string_view last = head.text; // the last of its lines
    bool crlf = head.crlf;
    std::string unfolded;
    bool folded = false;
    for (physical.advance(); !physical.done(); physical.advance()) {
        const PhysicalLine& next = physical.current();
        const bool softBreak = quotedPrintable && out.text.ends_with('=');
        if (!softBreak && !isFoldContinuation(next.text)) break;
        if (!folded) unfolded.assign(head.text);
        folded = true;
        if (softBreak) {
            unfolded.pop_back();
            unfolded += next.text;
        } else {
            unfolded += next.text.substr(1);
        }
        out.text = unfolded;
        last = next.text;
        crlf = crlf && next.crlf;
    }
    const char* const begin = head.text.data();
    const auto length = static_cast<std::size_t>(last.data() + last.size() - begin);
    if (crlf) {
        out.raw = std::string_view(begin, length + 2);
    } else {
        std::string raw;
        for (PhysicalLines lines({begin, length}); !lines.done(); lines.advance())
            raw.append(lines.current().text).append("\r\n");
        out.raw = card.keep(std::move(raw));
    }
    // Most lines are not folded: the first line read is the whole.
    if (folded) {
        out.text = card.keep(std::move(unfolded));
        out.content = parseContentLine(out.text, out.number, card);
    }
    return out;
}

// `more` after the text of `view`, which `kept` holds once copied into the card: 2.1 base64 data
// goes on its line's value and raw lines in place, line by line.
void append(CardLines& card, std::string_view& view, std::string_view more, std::string*& kept) {
    if (!kept) kept = card.kept.emplace_back(std::make_shared<std::string>(view)).get();
    view = kept->append(more);
}

} // namespace

std::vector<std::string> ContentLine::param(std::string_view name) const {
    std::vector<std::string> values;
    for (const Parameter& p : params)
        if (p.name == name)
            for (const std::string_view v : p.values)
                values.emplace_back(v);
    return values;
}

const std::string_view* ContentLine::firstParam(std::string_view name) const {
    for (const Parameter& p : params)
        if (p.name == name && !p.values.empty()) return &p.values.front();
    return nullptr;
}

bool ContentLine::hasType(std::string_view type) const {
    return hasParam(*this, "TYPE", type);
}

bool ContentLine::isQuotedPrintable() const {
    return isEncoded(*this, "QUOTED-PRINTABLE");
}

std::string ContentLine::decoded(bool* notUtf8) const {
    std::string bytes = isQuotedPrintable() ? decodeQuotedPrintable(value) : std::string(value);
    const std::string_view* charset = nullptr;
    for (auto p = params.begin(); p != params.end() && !charset; ++p)
        if (p->name == "CHARSET" && !p->values.empty()) charset = &p->values.front();
    if (charset && !sameLetters(*charset, "UTF-8") && !sameLetters(*charset, "US-ASCII")) {
        const auto converted = convertCharset(bytes, *charset);
        if (!converted)
            throw MalformedInput(line, "the text cannot be read in the character set " +
                                           std::string(*charset));
        return *converted;
    }
    if (platform::isUtf8(bytes)) return bytes;
    if (notUtf8) *notUtf8 = true;
    return platform::utf8FromWindows1252(bytes);
}

CardFile readCardFile(std::string_view file, const std::function<void(CardLines&)>& take) {
    if (file.starts_with("\xEF\xBB\xBF")) file.remove_prefix(3);
    PhysicalLines physical(file);
    // Asked of the file once, not of every value: its lines are parted at ASCII bytes, and
    // joined text of UTF-8 is UTF-8.
    const bool utf8 = platform::isUtf8(file);
    CardFile read;
    bool anyCard = false;
    // The card being read, after the cards it is nested in (2.1 AGENT, or a card pasted into
    // another): each is a card of its own, and the outer one goes on after it.
    std::vector<CardLines> open;
    CardLines outsideText; // keeps what the lines outside the cards need while they are read
    std::vector<ContentLine> spare;     // the lines of the card taken last, for the room they had
    bool inBinary = false;              // 2.1 base64 data may follow its line unindented
    std::string* binaryValue = nullptr; // that line's value and raw lines, once copied
    std::string* binaryRaw = nullptr;
    int outside = 0; // the first line of text outside the cards, not yet told
    const auto tellOutside = [&] {
        if (outside > 0)
            read.skipped.push_back({outside, "this is outside a card (BEGIN:VCARD to END:VCARD)"});
        outside = 0;
    };
    while (!physical.done()) {
        if (isBlank(physical.current().text)) {
            // The blank line that ends 2.1 base64 data belongs to it.
            if (inBinary && !open.empty() && !open.back().lines.empty())
                append(open.back(), open.back().lines.back().raw, "\r\n", binaryRaw);
            inBinary = false;
            physical.advance();
            continue;
        }
        if (open.empty()) outsideText.kept.clear();
        LogicalLine logical = joinLines(physical, open.empty() ? outsideText : open.back());
        auto& line = logical.content;
        if (!line) {
            if (open.empty()) {
                if (outside == 0) outside = logical.number;
            } else if (inBinary) {
                // The data belongs to the line before it.
                if (!open.back().lines.empty()) {
                    ContentLine& before = open.back().lines.back();
                    append(open.back(), before.value, logical.text, binaryValue);
                    append(open.back(), before.raw, logical.raw, binaryRaw);
                }
            } else {
                open.back().skippedLines.push_back(
                    {logical.number, "this is no vCard line (NAME:value)"});
            }
            continue;
        }
        line->raw = logical.raw;
        inBinary = !line->params.empty() && (isEncoded(*line, "BASE64") || isEncoded(*line, "B"));
        binaryValue = binaryRaw = nullptr;
        const bool cardLine = sameLetters(line->value, "VCARD");
        if (line->name == "BEGIN" && cardLine) {
            if (open.empty()) tellOutside();
            open.emplace_back().line = line->line;
            open.back().utf8 = utf8;
            open.back().lines = std::move(spare);
        } else if (line->name == "END" && cardLine) {
            if (open.empty()) {
                tellOutside();
                read.skipped.push_back({line->line, "END:VCARD without its BEGIN:VCARD"});
                continue;
            }
            CardLines card = std::move(open.back());
            open.pop_back();
            if (open.empty()) {
                take(card);
                anyCard = true;
                spare = std::move(card.lines);
                spare.clear();
            } else {
                open.back().nested.push_back(std::move(card));
            }
        } else if (open.empty()) {
            if (outside == 0) outside = line->line;
        } else {
            open.back().lines.push_back(std::move(*line));
        }
    }
    // A card without its end is passed over; the whole cards in it are still cards.
    while (!open.empty()) {
        CardLines card = std::move(open.back());
        open.pop_back();
        read.skipped.push_back({card.line, "this card has no END:VCARD"});
        for (CardLines& inner : card.nested) {
            if (open.empty()) {
                take(inner);
                anyCard = true;
            } else {
                open.back().nested.push_back(std::move(inner));
            }
        }
    }
    tellOutside();
    std::sort(read.skipped.begin(), read.skipped.end(),
              [](const Problem& a, const Problem& b) { return a.line < b.line; });
    if (!anyCard && !read.skipped.empty()) {
        const Problem& first = read.skipped.front();
        throw MalformedInput(first.line, first.what.starts_with("this is outside")
                                             ? "this is no vCard (BEGIN:VCARD)"
                                             : first.what);
    }
    return read;
}

CardFile readCardFile(std::string_view file) {
    std::vector<CardLines> cards;
    CardFile read = readCardFile(file, [&](CardLines& card) { cards.push_back(std::move(card)); });
    read.cards = std::move(cards);
    return read;
}

std::vector<CardLines> splitCards(std::string_view file) {
    CardFile read = readCardFile(file);
    std::optional<Problem> first;
    if (!read.skipped.empty()) first = read.skipped.front();
    for (const CardLines& card : read.cards)
        if (!card.skippedLines.empty() && (!first || card.skippedLines.front().line < first->line))
            first = card.skippedLines.front();
    if (first) throw MalformedInput(first->line, first->what);
    return std::move(read.cards);
}

std::string unescapeText(std::string_view value) {
    if (value.find('\\') == std::string_view::npos) return std::string(value);
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[i + 1];
            if (next == 'n' || next == 'N') {
                out += '\n';
                ++i;
                continue;
            }
            if (next == '\\' || next == ',' || next == ';' || next == ':') {
                out += next;
                ++i;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

Components::Components(std::string value, bool commaLists) : text_(std::move(value)) {
    // Room for an address's seven components and their ends at once, in one list: the ends are
    // kept aside while the pieces are found (on the stack, for as many as most values have).
    parts_.reserve(2 * kUsualComponents);
    constexpr std::size_t kFewEnds = 16;
    std::array<std::size_t, kFewEnds> fewEnds;
    std::vector<std::size_t> moreEnds;
    const auto endComponent = [&] {
        if (components_ < kFewEnds) {
            fewEnds[components_] = parts_.size();
        } else {
            if (moreEnds.empty()) moreEnds.assign(fewEnds.begin(), fewEnds.end());
            moreEnds.push_back(parts_.size());
        }
        ++components_;
    };
    // An escape is undone where it stands: the text written never overtakes the text read. Read
    // and written through a pointer of its own: a write through the string's would have its size
    // and place read again at every byte.
    char* const text = text_.data();
    const std::size_t size = text_.size();
    std::size_t out = 0, start = 0; // where the text goes, and where the piece begins in it
    const auto endPiece = [&] {
        parts_.push_back({start, out - start});
        start = out;
    };
    for (std::size_t in = 0; in < size; ++in) {
        const char c = text[in];
        if (c != '\\' && c != ';' && c != ',') {
            text[out++] = c;
        } else if (c == '\\' && in + 1 < size) {
            const char next = text[in + 1];
            if (next == 'n' || next == 'N') {
                text[out++] = '\n';
                ++in;
                continue;
            }
            if (next == '\\' || next == ',' || next == ';' || next == ':') {
                text[out++] = next;
                ++in;
                continue;
            }
            text[out++] = c; // an escape of nothing stays as it is
        } else if (c == ';') {
            endPiece();
            endComponent();
        } else if (c == ',' && commaLists) {
            endPiece();
        } else {
            text[out++] = c;
        }
    }
    endPiece();
    endComponent();
    text_.resize(out);
    if (moreEnds.empty()) {
        for (std::size_t i = 0; i < components_; ++i)
            parts_.push_back({fewEnds[i], 0});
    } else {
        for (const std::size_t e : moreEnds)
            parts_.push_back({e, 0});
    }
}

std::vector<std::string> rawComponents(std::string_view value) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            parts.back() += value.substr(i++, 2);
        } else if (value[i] == ';') {
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    return parts;
}

std::string escapeText(std::string_view text) {
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return c == '\\' || c == ',' || c == ';' || c == '\n'; }))
        return std::string(text);
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string paramValue(std::string_view text) {
    if (text.find_first_of("\";:,^\n") == std::string_view::npos && !text.empty()) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        if (c == '^') {
            out += "^^";
        } else if (c == '"') {
            out += "^'";
        } else if (c == '\n') {
            out += "^n";
        } else {
            out += c;
        }
    }
    return out += '"';
}

std::string foldLine(std::string_view line) {
    std::string out;
    out.reserve(line.size() + line.size() / (kLineOctets - 1) * 3 + 2);
    std::size_t room = kLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        // A UTF-8 character stays whole: never cut before one of its continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        // Bytes that are no UTF-8 at all (a line carried from a card as it was) have no character
        // to keep whole.
        if (cut == 0) cut = room;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        room = kLineOctets - 1; // the blank that begins the next line counts
    }
    out.append(line);
    return out += "\r\n";
}

} // namespace interchange
