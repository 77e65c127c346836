#pragma once

#include "interchange/malformed_input.hpp"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// The values of a parameter. Most parameters have one, which is held without an allocation of
// its own: a card of a dozen lines has a handful of parameters.
class ParameterValues {
public:
    ParameterValues() = default;
    ParameterValues(std::initializer_list<std::string_view> values) {
        for (const std::string_view v : values)
            push_back(v);
    }
    ParameterValues(const std::vector<std::string_view>& values) {
        for (const std::string_view v : values)
            push_back(v);
    }

    void push_back(std::string_view value) {
        if (size_ == 0) {
            first_ = value;
        } else {
            if (more_.empty()) more_.push_back(first_);
            more_.push_back(value);
        }
        ++size_;
    }
    const std::string_view* begin() const { return more_.empty() ? &first_ : more_.data(); }
    const std::string_view* end() const { return begin() + size_; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const std::string_view& front() const { return *begin(); }

private:
    std::string_view first_;
    std::vector<std::string_view> more_; // all of them, once there are two
    std::size_t size_ = 0;
};

// One parameter of a content line. A bare 2.1 parameter (TEL;HOME) is a TYPE, or the ENCODING
// when it names one (QUOTED-PRINTABLE, BASE64). Its text is the file's, or its card's `kept`.
struct Parameter {
    std::string_view name;  // upper case
    ParameterValues values; // unquoted, RFC 6868 carets undone; TYPE lists apart
    std::string_view text;  // as written, without its semicolon
};

// One unfolded content line of a vCard: group.NAME;PARAMS:value. Its text is the file's where the
// file holds it as it is, else its card's `kept`: the file outlives the cards read from it.
struct ContentLine {
    int line = 0;           // its first line in the file
    std::string_view group; // "item1" of item1.TEL, or empty
    std::string_view name;  // upper case
    std::vector<Parameter> params;
    std::string_view value; // as written: escapes and encodings not undone
    std::string_view raw;   // its lines in the file as they are, each ended with CR LF

    // The values of every parameter of that name (upper case), in order.
    std::vector<std::string> param(std::string_view name) const;
    // The first of them, or null when the line has no such parameter: no copy.
    const std::string_view* firstParam(std::string_view name) const;
    // Whether a TYPE (or, for 2.1, a bare parameter) names `type`, in any case.
    bool hasType(std::string_view type) const;
    bool isQuotedPrintable() const;
    // The text of the value: quoted-printable and the CHARSET undone, read as Windows-1252 when it
    // is not UTF-8 (`notUtf8` is then set). A CHARSET that cannot be read is MalformedInput.
    std::string decoded(bool* notUtf8 = nullptr) const;
};

// The content lines of one card, BEGIN and END left out.
struct CardLines {
    int line = 0;      // of its BEGIN:VCARD
    bool utf8 = false; // its file is UTF-8 throughout: a value without parameters is its text
    std::vector<ContentLine> lines;
    std::vector<Problem> skippedLines; // lines in it that are no content line
    std::vector<CardLines> nested;     // whole cards inside it (2.1 AGENT), each a card of its own
    // The text of its lines that is not in the file as it is (a folded line, joined), where it
    // stays when the card moves; a copy of the card shares it.
    std::vector<std::shared_ptr<std::string>> kept;

    std::string_view keep(std::string text) {
        return *kept.emplace_back(std::make_shared<std::string>(std::move(text)));
    }
};

// The cards of a vCard file, and the cards and text passed over.
struct CardFile {
    std::vector<CardLines> cards;
    std::vector<Problem> skipped;
};

// The cards of a vCard file. Lines may end in CR LF, LF, CR or CR CR LF; folded lines, 2.1
// quoted-printable soft line breaks and unindented 2.1 base64 data are joined. A card that begins
// inside a card (2.1 AGENT) is the outer card's `nested`, which goes on after its end. A line
// inside a card that is no content line is passed over; a card without its END:VCARD, and text
// outside the cards, are passed over whole, and the whole cards nested in such a card are cards.
// MalformedInput when the file holds text but no card: it is no vCard file.
CardFile readCardFile(std::string_view file);
// The same, each card handed to `take` when it ends instead of kept in `cards`, which stays empty:
// a file of 500 cards is read in the memory of one.
CardFile readCardFile(std::string_view file, const std::function<void(CardLines&)>& take);

// The same cards, with MalformedInput at the first line that readCardFile passes over.
std::vector<CardLines> splitCards(std::string_view file);

// A text value with its backslash escapes undone (\n gives a line end).
std::string unescapeText(std::string_view value);
// The components of a structured value (N, ADR): split at unescaped semicolons, each component
// split at unescaped commas when `commaLists` (not in 2.1), every piece unescaped. The pieces are
// unescaped in the value's own text, which the components keep: a card's N or ADR is read in two
// allocations, not one for each component.
class Components {
public:
    Components(std::string value, bool commaLists);

    std::size_t size() const { return components_; }
    // The pieces of component i; none past the last component.
    std::size_t pieces(std::size_t i) const {
        return i < components_ ? end(i) - (i == 0 ? 0 : end(i - 1)) : 0;
    }
    std::string_view piece(std::size_t i, std::size_t j) const {
        const Piece p = parts_[(i == 0 ? 0 : end(i - 1)) + j];
        return std::string_view(text_).substr(p.begin, p.size);
    }

private:
    struct Piece {
        std::size_t begin, size;
    };
    // Where component i ends, in pieces: kept after the pieces, in the one list.
    std::size_t end(std::size_t i) const { return parts_[parts_.size() - components_ + i].begin; }

    std::string text_;
    std::vector<Piece> parts_; // the pieces, then the end of each component
    std::size_t components_ = 0;
};
// The components of a structured value as written, escapes kept.
std::vector<std::string> rawComponents(std::string_view value);

// Text escaped for a value or a component: backslash, comma, semicolon, line end.
std::string escapeText(std::string_view text);
// A parameter value, in double quotes with RFC 6868 carets where it needs them.
std::string paramValue(std::string_view text);
// One content line folded at 75 octets, never inside a UTF-8 character, ended with CR LF.
std::string foldLine(std::string_view line);

} // namespace interchange
