#include "interchange/card_reader.hpp"

#include "interchange/ascii_letters.hpp"
#include "interchange/card_phones.hpp"
#include "interchange/card_values.hpp"
#include "interchange/left_out.hpp"
#include "interchange/month_day.hpp"
#include "interchange/vcard_syntax.hpp"
#include "platform/code_page/latin_letters.hpp"
#include "platform/code_page/utf8.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>

namespace interchange {

using store::Field;

namespace {

bool startsWithLetters(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameLetters(text.substr(0, prefix.size()), prefix);
}

// "J" or "J.": one letter, which the book writes "J.".
std::optional<std::string> initialOf(std::string_view middle) {
    if (middle.ends_with('.')) middle.remove_suffix(1);
    const std::u32string letters = platform::decodeUtf8(middle);
    const bool letter =
        letters.size() == 1 && (letters[0] >= 0xC0 || std::isalpha(static_cast<int>(letters[0])));
    if (!letter) return std::nullopt;
    return std::string(middle) + ".";
}

// The number of a post office box as cards write the box ("PO Box 12", "P.O. Box 12", "Postfach
// 1234"): the field holds the number alone. Any other text (a rural route, "RR 2") stays whole.
std::string poBoxNumber(const std::string& box) {
    const auto digit = box.find_first_of("0123456789");
    if (digit == std::string::npos || digit == 0) return box;
    std::string words;
    for (const char c : box.substr(0, digit))
        if (c != ' ' && c != '.')
            words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view name : {"pobox", "postofficebox", "box", "postfach", "cp", "bp"})
        if (words == name) return box.substr(digit);
    return box;
}

std::vector<std::string> commaParts(std::string_view text) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= text.size();) {
        const auto comma = std::min(text.find(',', start), text.size());
        parts.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

class CardReader {
public:
    CardReader(const CardLines& card, SourceName& name, FieldLines& from, std::string& initial)
        : card_(card), name_(name), from_(from), initial_(initial),
          commaLists_(cardVersion(card) != VcardVersion::v2_1) {
        name_.line = card.line;
    }

    void read() {
        for (const Problem& skipped : card_.skippedLines)
            note("line " + std::to_string(skipped.line) + " passed over: " + skipped.what);
        readNames();
        readSpouse();
        readAddress();
        readPhones();
        readDate(Field::birthday, {"BDAY", "X-KARDELLO-BDAY"}, "");
        readDate(Field::anniversary,
                 {"ANNIVERSARY", "X-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY", "X-MS-ANNIVERSARY",
                  "X-KADDRESSBOOK-X-ANNIVERSARY"},
                 "anniversary");
        readAndroidItems();
        tellLeftOut();
        readNote();
        for (std::string& told : phones_.notes)
            note(std::move(told));
        if (notUtf8_) note("its text is not UTF-8: read as Windows-1252");
    }

private:
    std::size_t indexOf(const ContentLine& line) const {
        return static_cast<std::size_t>(&line - card_.lines.data());
    }
    void take(Field f, const ContentLine& line, std::string text) {
        name_[f] = std::move(text);
        from_[store::fieldNumber(f)] = indexOf(line);
    }
    void note(std::string text) { name_.notes.push_back(std::move(text)); }

    // The lines of one property, in order, found as they are gone through: a card is asked for a
    // dozen properties, and a list of each would be an allocation.
    class PropertyLines {
    public:
        class Iterator {
        public:
            Iterator(const ContentLine* at, const ContentLine* end, std::string_view name)
                : at_(at), end_(end), name_(name) {
                skip();
            }
            const ContentLine& operator*() const { return *at_; }
            Iterator& operator++() {
                ++at_;
                skip();
                return *this;
            }
            bool operator!=(const Iterator& other) const { return at_ != other.at_; }

        private:
            void skip() {
                while (at_ != end_ && at_->name != name_)
                    ++at_;
            }
            const ContentLine* at_;
            const ContentLine* end_;
            std::string_view name_;
        };

        PropertyLines(const std::vector<ContentLine>& lines, std::string_view name)
            : begin_(lines.data()), end_(lines.data() + lines.size()), name_(name) {}
        Iterator begin() const { return {begin_, end_, name_}; }
        Iterator end() const { return {end_, end_, name_}; }

    private:
        const ContentLine* begin_;
        const ContentLine* end_;
        std::string_view name_;
    };

    PropertyLines all(std::string_view property) const { return {card_.lines, property}; }
    const ContentLine* first(std::string_view property) const {
        for (const ContentLine& line : card_.lines)
            if (line.name == property) return &line;
        return nullptr;
    }

    std::string decoded(const ContentLine& line) {
        if (card_.utf8 && line.params.empty()) return std::string(line.value);
        return line.decoded(&notUtf8_);
    }
    std::string text(const ContentLine& line) {
        std::string value = decoded(line);
        // Most values hold no escape: no second copy for them.
        return value.find('\\') == std::string::npos ? value : unescapeText(value);
    }

    // Component i, its values (3.0 and 4.0 part them with commas) joined by `separator`.
    static std::string items(const Components& parts, std::size_t i, std::string_view separator) {
        if (parts.pieces(i) == 1) return std::string(parts.piece(i, 0));
        std::string out;
        for (std::size_t j = 0; j < parts.pieces(i); ++j) {
            std::string_view item = parts.piece(i, j);
            item.remove_prefix(std::min(item.size(), item.find_first_not_of(' ')));
            item = item.substr(0, item.find_last_not_of(' ') + 1);
            out = joined({out, item}, separator);
        }
        return out;
    }

    // The label an Apple card gives a grouped property (item1.X-ABLabel), in lower case.
    std::string label(const ContentLine& line) {
        if (line.group.empty()) return "";
        if (!labels_) {
            labels_.emplace();
            for (const ContentLine& other : card_.lines)
                if (other.name == "X-ABLABEL")
                    labels_->emplace(asciiLower(other.group), asciiLower(text(other)));
        }
        const auto found = labels_->find(asciiLower(line.group));
        return found == labels_->end() ? "" : found->second;
    }
    bool isKind(const ContentLine& line, std::string_view kind) {
        return line.hasType(kind) || label(line).find(kind) != std::string::npos;
    }
    static bool isPreferred(const ContentLine& line) {
        return line.hasType("pref") || line.firstParam("PREF");
    }

    // Of N and its ALTID alternatives (RFC 6350, 5.4), the one in Latin letters where the first is
    // not: the book can show it as it is.
    const ContentLine* chooseName() {
        const ContentLine* n = first("N");
        if (!n) return nullptr;
        const auto id = n->param("ALTID");
        if (id.empty() || platform::isLatinScript(text(*n))) return n;
        for (const ContentLine& other : all("N"))
            if (other.param("ALTID") == id && platform::isLatinScript(text(other))) return &other;
        // RFC 9554's reading of the name (PHONETIC), as kana for a name in kanji, reads as the
        // name is said.
        for (const ContentLine& other : all("N"))
            if (other.param("ALTID") == id && !other.param("PHONETIC").empty()) return &other;
        return n;
    }

    void readNames() {
        bool named = false;
        if (const ContentLine* n = chooseName()) {
            const Components parts(decoded(*n), commaLists_);
            for (std::size_t i = 0; i < parts.size(); ++i)
                for (std::size_t j = 0; j < parts.pieces(i); ++j)
                    named = named || !parts.piece(i, j).empty();
            if (named) readPerson(*n, parts);
        }
        if (!named) readCompany();
        for (const ContentLine& nickname : all("NICKNAME"))
            if (const std::string name = text(nickname); !name.empty())
                note("nickname " + name + " left out");
        for (const ContentLine& org : all("ORG")) {
            const Components parts(decoded(org), commaLists_);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const std::string part = items(parts, i, ", ");
                // A card without a name is filed under its company.
                if (!part.empty() && !(i == 0 && !named))
                    note((i == 0 ? "company " : "department ") + part + " left out");
            }
        }
        for (const ContentLine& title : all("TITLE"))
            if (const std::string job = text(title); !job.empty())
                note("job title " + job + " left out");
    }

    // The reading of a name in another script that the card gives (iOS's and Android's
    // X-PHONETIC-LAST-NAME and X-PHONETIC-FIRST-NAME, 4.0's SORT-AS="Yamada,Hanako"): the book
    // writes it in Latin letters, as a reader would say it, not the signs letter by letter (山田 is
    // Yamada in Japanese, not shan tian).
    std::string spoken(const ContentLine& n, std::size_t part, std::string name) {
        if (name.empty() || platform::isLatinScript(name)) return name;
        if (const ContentLine* phonetic =
                first(part == 0 ? "X-PHONETIC-LAST-NAME" : "X-PHONETIC-FIRST-NAME")) {
            if (std::string reading = text(*phonetic); !reading.empty()) return reading;
        }
        // One sort key a name component, parted by commas, whether the list is quoted or not.
        std::vector<std::string> keys;
        for (const std::string& value : n.param("SORT-AS"))
            for (std::string& key : commaParts(value))
                keys.push_back(std::move(key));
        if (part < keys.size() && !keys[part].empty()) return keys[part];
        return name;
    }

    void readPerson(const ContentLine& n, const Components& parts) {
        std::string given = spoken(n, 1, items(parts, 1, " "));
        const std::string middle = items(parts, 2, " "), suffix = items(parts, 4, " ");
        // A middle initial beside the first name tells two people of one name apart on a label;
        // a whole middle name would read as a second first name.
        if (const auto initial = initialOf(middle);
            initial && !given.empty() && fitsField(given + " " + *initial, Field::first_name)) {
            given += " " + *initial;
            initial_ = *initial;
        } else if (!middle.empty()) {
            note("middle name " + middle + " left out");
        }
        take(Field::family_name, n, spoken(n, 0, items(parts, 0, " ")));
        take(Field::first_name, n, given);
        take(Field::title, n, items(parts, 3, " "));
        if (!suffix.empty()) note("suffix " + suffix + " left out");
    }

    // No name: a company is filed under its name, a person under the last word.
    void readCompany() {
        const ContentLine* org = first("ORG");
        const std::string company =
            org ? items(Components(decoded(*org), commaLists_), 0, " ") : "";
        const ContentLine* fn = first("FN");
        const std::string full = fn ? text(*fn) : "";
        const ContentLine* kind = first("KIND");
        const bool isCompany =
            (kind && !sameLetters(kind->value, "individual")) || full.empty() || full == company;
        const auto blank = full.rfind(' ');
        if (full.empty()) {
            if (org) take(Field::family_name, *org, company);
        } else if (isCompany || blank == std::string::npos) {
            take(Field::family_name, *fn, full);
        } else {
            take(Field::first_name, *fn, full.substr(0, blank));
            take(Field::family_name, *fn, full.substr(blank + 1));
        }
    }

    void readSpouse() {
        for (const ContentLine& line : card_.lines) {
            const bool found =
                (line.name == "RELATED" && line.hasType("spouse") && isTextValue(line)) ||
                line.name == "X-SPOUSE" || line.name == "X-EVOLUTION-SPOUSE" ||
                line.name == "X-KADDRESSBOOK-X-SPOUSESNAME" || line.name == "X-MS-SPOUSE" ||
                (line.name == "X-ABRELATEDNAMES" &&
                 label(line).find("spouse") != std::string::npos);
            if (found) {
                take(Field::spouse, line, text(line));
                return;
            }
        }
    }
    // RELATED holds a URI unless VALUE=text says otherwise; older cards write the name alone.
    static bool isTextValue(const ContentLine& line) {
        if (const auto* value = line.firstParam("VALUE")) return sameLetters(*value, "text");
        const auto colon = line.value.find(':');
        return colon == std::string::npos ||
               !std::all_of(line.value.begin(), line.value.begin() + colon, [](char c) {
                   return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' ||
                          c == '.';
               });
    }

    // The home address, else the preferred one, else the first.
    const ContentLine* choose(const PropertyLines& lines) {
        for (const ContentLine& line : lines)
            if (isKind(line, "home")) return &line;
        for (const ContentLine& line : lines)
            if (isPreferred(line)) return &line;
        return lines.begin() != lines.end() ? &*lines.begin() : nullptr;
    }

    void readAddress() {
        const PropertyLines addresses = all("ADR");
        const ContentLine* adr = choose(addresses);
        if (!adr) return;
        for (const ContentLine& other : addresses)
            if (&other != adr) note("another address left out");
        const Components parts(decoded(*adr), commaLists_);
        const auto part = [&](std::size_t i) { return items(parts, i, ", "); };
        take(Field::po_box, *adr, poBoxNumber(part(0)));
        take(Field::town, *adr, part(3));
        take(Field::province, *adr, part(4));
        take(Field::postal_code, *adr, part(5));
        take(Field::country, *adr, part(6));
        const std::string line = part(2);
        // RFC 9554 (or our parameter, in 3.0 and 2.1) gives the street number on its own: taken
        // while it still makes the street line.
        Street given{part(10), part(11)};
        if (const auto* number = adr->firstParam("X-KARDELLO-NUMBER")) {
            const std::string n(*number);
            if (n.empty()) {
                given = {"", line};
            } else if (line == n || line.starts_with(n + " ")) {
                given = {n, line.substr(std::min(line.size(), n.size() + 1))};
            }
        }
        const bool agrees = given != Street{} && streetLine(given) == line;
        Street street = agrees ? given : splitStreet(line);
        street.name = joined({street.name, part(1)}, " ");
        take(Field::street_no, *adr, street.number);
        take(Field::street, *adr, street.name);
    }

    // Its types are gone through once for all the kinds, not once for each.
    bool isNoCall(const ContentLine& line, bool cell) {
        if (cell) return false;
        const auto noCall = [](std::string_view type) {
            return std::any_of(kNoCallKinds.begin(), kNoCallKinds.end(),
                               [&](std::string_view kind) { return sameLetters(type, kind); });
        };
        for (const Parameter& p : line.params)
            if (p.name == "TYPE" && std::any_of(p.values.begin(), p.values.end(), noCall))
                return true;
        const std::string kinds = label(line);
        return std::any_of(kNoCallKinds.begin(), kNoCallKinds.end(), [&](std::string_view kind) {
            return kinds.find(kind) != std::string::npos;
        });
    }

    std::string telephoneValue(const ContentLine& line) {
        const auto* value = line.firstParam("VALUE");
        const bool uri =
            (value && sameLetters(*value, "uri")) || startsWithLetters(line.value, "tel:");
        if (!uri) return text(line);
        std::string number = decoded(line);
        if (startsWithLetters(number, "tel:")) number.erase(0, 4);
        return number.substr(0, number.find(';'));
    }

    Phone phoneOf(const ContentLine& line, const std::string& value) {
        std::optional<Phone> phone;
        if (const auto* given = line.firstParam("X-KARDELLO-AREA"))
            phone = phoneOfArea(value, std::string(*given));
        return phone ? *phone : readPhone(value);
    }

    void readPhones() {
        std::vector<CardPhone> phones;
        for (const ContentLine& line : all("TEL")) {
            const std::string value = telephoneValue(line);
            const bool cell = isKind(line, "cell");
            phones.push_back({indexOf(line), value, phoneOf(line, value), isKind(line, "home"),
                              isKind(line, "work"), cell, isNoCall(line, cell), isPreferred(line)});
        }
        phones_ = choosePhones(phones, first("NOTE") != nullptr);
        const auto fill = [&](std::optional<std::size_t> chosen, Field area, Field number) {
            if (!chosen) return;
            const CardPhone& p = phones[*chosen];
            take(area, card_.lines[p.line], p.phone.area);
            take(number, card_.lines[p.line], p.phone.number);
        };
        fill(phones_.home, Field::home_area, Field::home_phone);
        fill(phones_.work, Field::work_area, Field::work_phone);
        if (phones_.inNote) noteLine_ = phones[*phones_.inNote].line;
    }

    // The first of the properties named (or, on an Apple card, an X-ABDATE with that label).
    void readDate(Field f, std::initializer_list<std::string_view> properties,
                  std::string_view appleLabel) {
        for (const ContentLine& line : card_.lines) {
            const bool found =
                std::find(properties.begin(), properties.end(), line.name) != properties.end() ||
                (!appleLabel.empty() && line.name == "X-ABDATE" &&
                 label(line).find(appleLabel) != std::string::npos);
            if (found) {
                take(f, line, "");
                storeDate(f, line);
                return;
            }
        }
    }

    void storeDate(Field f, const ContentLine& line) {
        bool isDate = false;
        const std::string& kept = name_[f] = dateText(line, isDate);
        // The book's text of a date read reads as that date again: not read once more.
        if (isDate || isMarkedText(line)) return;
        if (const auto told = noDateNote(f, kept)) note(*told);
    }

    // Android's spouse and anniversary where the card names none otherwise; not written back to
    // their line, whose other parts the book does not know.
    void readAndroidItems() {
        for (const ContentLine& line : card_.lines) {
            // Every line is decoded for what that tells of the card (text that is not UTF-8, a
            // character set that cannot be read); a value as it stands needs no copy for that.
            if (line.name != "X-ANDROID-CUSTOM") {
                if (card_.utf8 && line.params.empty()) continue;
                if (line.isQuotedPrintable() || line.firstParam("CHARSET") ||
                    !platform::isUtf8(line.value))
                    decoded(line);
                continue;
            }
            const auto item = androidItem(line, decoded(line));
            if (!item || item->value.empty()) continue;
            if (item->isSpouse() && name_[Field::spouse].empty()) {
                name_[Field::spouse] = item->value;
            } else if (item->isAnniversary() && name_[Field::anniversary].empty()) {
                storeDate(
                    Field::anniversary,
                    ContentLine{line.line, "", "ANNIVERSARY", {}, escapeText(item->value), ""});
            } else {
                note(item->what() + " " + item->value + " left out");
            }
        }
    }

    // Google gives every card the groups of its own making: no one typed them.
    static std::string userCategories(const std::string& categories) {
        std::string kept;
        for (const std::string& one : commaParts(categories))
            if (one != "myContacts" && one != "starred") kept = joined({kept, one}, ",");
        return kept;
    }

    void tellLeftOut() {
        for (const ContentLine& line : card_.lines) {
            const auto taken = [&](Field f) {
                return from_[store::fieldNumber(f)] == indexOf(line);
            };
            std::string what;
            if (const auto property = leftOutProperty(line.name)) {
                what = *property;
            } else if ((line.name == "RELATED" || line.name == "X-ABRELATEDNAMES") &&
                       !taken(Field::spouse)) {
                what = "related person";
            } else if (line.name == "X-ABDATE" && !taken(Field::anniversary)) {
                what = "date";
            } else {
                continue;
            }
            std::string value = decoded(line);
            value = line.name == "CATEGORIES" ? userCategories(value) : unescapeText(value);
            if (!value.empty()) note(what + " " + value + " left out");
        }
    }

    // A date that the card gives as text on purpose (VALUE=text, the book's X-KARDELLO-BDAY).
    static bool isMarkedText(const ContentLine& line) {
        const auto* type = line.firstParam("VALUE");
        return (type && sameLetters(*type, "text")) || line.name == "X-KARDELLO-BDAY";
    }

    // `isDate` is set when the value reads as a date.
    std::string dateText(const ContentLine& line, bool& isDate) {
        const std::string value = text(line);
        if (isMarkedText(line)) return value;
        auto date = readVcardDate(value);
        if (!date) return value;
        isDate = true;
        // Apple writes a birthday without a year in a year it names.
        const auto* omitted = line.firstParam("X-APPLE-OMIT-YEAR");
        if (omitted && date->year && std::to_string(*date->year) == *omitted) date->year.reset();
        // The book's own text of the date, while the date still agrees with it.
        if (const auto* exact = line.firstParam("X-KARDELLO-TEXT");
            exact && readMonthDay(*exact) == date)
            return std::string(*exact);
        return monthDayText(*date);
    }

    void readNote() {
        std::string text;
        for (const ContentLine& line : all("NOTE")) {
            if (!from_[store::fieldNumber(Field::note)])
                from_[store::fieldNumber(Field::note)] = indexOf(line);
            // Joined in place: the one note of most cards is not copied again.
            std::string more = this->text(line);
            if (more.empty()) continue;
            if (text.empty()) {
                text = std::move(more);
            } else {
                text.append(" ").append(more);
            }
        }
        name_[Field::note] = std::move(text);
        // A card without a NOTE keeps a number too long for the telephone fields there.
        if (noteLine_) take(Field::note, card_.lines[*noteLine_], phones_.noteText);
    }

    const CardLines& card_;
    SourceName& name_;
    FieldLines& from_;
    std::string& initial_;
    PhoneChoice phones_;
    std::optional<std::size_t> noteLine_;                      // of the number kept in the note
    std::optional<std::map<std::string, std::string>> labels_; // by group, in lower case
    bool commaLists_;
    bool notUtf8_ = false;
};

} // namespace

ReadCard readCard(const CardLines& card) {
    ReadCard read;
    CardReader(card, read.name, read.from, read.initial).read();
    return read;
}

void readCard(const CardLines& card, SourceName& name) {
    FieldLines from;
    std::string initial;
    CardReader(card, name, from, initial).read();
}

} // namespace interchange
