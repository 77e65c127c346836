#include "interchange/vcard.hpp"

#include "interchange/code_page_text.hpp"
#include "interchange/malformed_input.hpp"
#include "interchange/month_day.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>

namespace interchange {

using store::Field;

namespace {

std::string fieldText(const store::AddressRecord& record, Field f) {
    return utf8FromCodePage(store::trimTrailingBlanks(record.field(f)));
}

std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator) {
    std::string out;
    for (std::string_view part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool startsWithLetters(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameLetters(text.substr(0, prefix.size()), prefix);
}

// The street number and the street, as the street line of an address shows them.
struct Street {
    std::string number, name;
    friend bool operator==(const Street&, const Street&) = default;
};

std::string streetLine(const Street& s) {
    return joined({s.number, s.name}, " ");
}

// "41 Gore Street East" is number 41 of Gore Street East; a line that does not begin with a
// number is all street.
Street splitStreet(std::string_view line) {
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0 || blank + 1 == line.size() ||
        !std::isdigit(static_cast<unsigned char>(line.front())))
        return {"", std::string(line)};
    return {std::string(line.substr(0, blank)), std::string(line.substr(blank + 1))};
}

// A telephone number with its area code, as "(613) 555-0142".
struct Phone {
    std::string area, number;
    friend bool operator==(const Phone&, const Phone&) = default;
};

std::string phoneText(const Phone& p) {
    if (p.area.empty()) return p.number;
    return "(" + p.area + ")" + (p.number.empty() ? "" : " " + p.number);
}

// "(613) 555-0142", or ten digits of a North American number in any writing (+1 613 555 0142,
// 613.555.0142); any other number is all number.
Phone readPhone(std::string_view value) {
    if (value.starts_with('(')) {
        const auto close = value.find(')');
        if (close != std::string_view::npos && close <= 4 &&
            (close + 1 == value.size() || value[close + 1] == ' '))
            return {std::string(value.substr(1, close - 1)),
                    std::string(value.substr(std::min(close + 2, value.size())))};
    }
    std::string digits;
    for (const char c : value) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (std::string_view(" -.()+").find(c) == std::string_view::npos) {
            return {"", std::string(value)};
        }
    }
    if (digits.size() == 11 && digits.front() == '1') digits.erase(0, 1);
    if (digits.size() != 10) return {"", std::string(value)};
    return {digits.substr(0, 3), digits.substr(3, 3) + "-" + digits.substr(6)};
}

// The number of a value whose X-KARDELLO-AREA names its area code, while the value still begins
// with that code.
std::optional<Phone> phoneOfArea(std::string_view value, const std::string& area) {
    if (area.empty()) return Phone{"", std::string(value)};
    const std::string prefix = "(" + area + ")";
    if (!value.starts_with(prefix)) return std::nullopt;
    value.remove_prefix(prefix.size());
    if (!value.empty() && !value.starts_with(' ')) return std::nullopt;
    return Phone{area, std::string(value.substr(value.empty() ? 0 : 1))};
}

std::string dateLine(std::string_view property, const std::string& text) {
    const auto date = readMonthDay(text);
    if (!date) return foldLine(std::string(property) + ";VALUE=text:" + escapeText(text));
    std::string head(property);
    if (monthDayText(*date) != text) head += ";X-KARDELLO-TEXT=" + paramValue(text);
    return foldLine(head + ":" + vcardDate(*date));
}

// Reads one card's properties into a name.
class CardReader {
public:
    explicit CardReader(const CardLines& card) : card_(card) {
        name_.line = card.line;
        for (const ContentLine& line : card.lines)
            if (line.name == "VERSION") commaLists_ = line.value != "2.1";
    }

    SourceName read() {
        readNames();
        readSpouse();
        readAddress();
        readPhones();
        name_[Field::birthday] = readDate({"BDAY"}, "");
        name_[Field::anniversary] = readDate(
            {"ANNIVERSARY", "X-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY", "X-MS-ANNIVERSARY"},
            "anniversary");
        std::string note;
        for (const ContentLine* line : all("NOTE")) {
            note = joined({note, text(*line)}, " ");
            read_.insert(line);
        }
        name_[Field::note] = note;
        if (notUtf8_) name_.notes.push_back("its text is not UTF-8: read as Windows-1252");
        return std::move(name_);
    }

    // After read: the lines that gave no field, with what belongs to them, as written.
    std::string unreadLines() const {
        std::set<std::string> readGroups;
        for (const ContentLine* line : read_)
            if (!line->group.empty()) readGroups.insert(lower(line->group));
        std::string out;
        for (const ContentLine& line : card_.lines) {
            // What the card says of itself, and the name, which the book's card gives anew.
            const bool replaced = line.name == "VERSION" || line.name == "UID" ||
                                  line.name == "PRODID" || line.name == "REV" ||
                                  line.name == "FN" || line.name == "N";
            if (replaced || read_.contains(&line) || readGroups.contains(lower(line.group)))
                continue;
            out += foldLine(line.head + ":" + line.value);
        }
        return out;
    }

private:
    std::vector<const ContentLine*> all(std::string_view property) const {
        std::vector<const ContentLine*> lines;
        for (const ContentLine& line : card_.lines)
            if (line.name == property) lines.push_back(&line);
        return lines;
    }
    const ContentLine* first(std::string_view property) const {
        const auto lines = all(property);
        return lines.empty() ? nullptr : lines.front();
    }

    std::string decoded(const ContentLine& line) { return line.decoded(&notUtf8_); }
    std::string text(const ContentLine& line) { return unescapeText(decoded(line)); }

    // Component i, its values (3.0 and 4.0 part them with commas) joined by `separator`.
    static std::string items(const std::vector<std::vector<std::string>>& parts, std::size_t i,
                             std::string_view separator) {
        if (i >= parts.size()) return "";
        if (parts[i].size() == 1) return parts[i].front();
        std::string out;
        for (std::string item : parts[i]) {
            item.erase(0, item.find_first_not_of(' '));
            item.erase(item.find_last_not_of(' ') + 1);
            out = joined({out, item}, separator);
        }
        return out;
    }

    // The label an Apple card gives a grouped property (item1.X-ABLabel), in lower case.
    std::string label(const ContentLine& line) {
        if (line.group.empty()) return "";
        for (const ContentLine& other : card_.lines)
            if (other.name == "X-ABLABEL" && sameLetters(other.group, line.group))
                return lower(text(other));
        return "";
    }
    bool isKind(const ContentLine& line, std::string_view kind) {
        return line.hasType(kind) || label(line).find(kind) != std::string::npos;
    }
    bool isPreferred(const ContentLine& line) {
        return line.hasType("pref") || !line.param("PREF").empty();
    }

    void readNames() {
        bool named = false;
        if (const ContentLine* n = first("N")) {
            const auto parts = components(decoded(*n), commaLists_);
            name_[Field::family_name] = items(parts, 0, " ");
            name_[Field::first_name] = items(parts, 1, " ");
            name_[Field::title] = items(parts, 3, " ");
            for (const auto& part : parts)
                for (const auto& item : part)
                    named = named || !item.empty();
        }
        if (named) return;
        // No name: a company is filed under its name, a person under the last word.
        const ContentLine* org = first("ORG");
        const std::string company =
            org ? items(components(decoded(*org), commaLists_), 0, " ") : "";
        const ContentLine* fn = first("FN");
        const std::string full = fn ? text(*fn) : "";
        const ContentLine* kind = first("KIND");
        const bool isCompany =
            (kind && !sameLetters(kind->value, "individual")) || full.empty() || full == company;
        const auto blank = full.rfind(' ');
        if (isCompany || blank == std::string::npos) {
            name_[Field::family_name] = full.empty() ? company : full;
        } else {
            name_[Field::first_name] = full.substr(0, blank);
            name_[Field::family_name] = full.substr(blank + 1);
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
                name_[Field::spouse] = text(line);
                read_.insert(&line);
                return;
            }
        }
    }
    // RELATED holds a URI unless VALUE=text says otherwise; older cards write the name alone.
    static bool isTextValue(const ContentLine& line) {
        const auto value = line.param("VALUE");
        if (!value.empty()) return sameLetters(value.front(), "text");
        const auto colon = line.value.find(':');
        return colon == std::string::npos ||
               !std::all_of(line.value.begin(), line.value.begin() + colon, [](char c) {
                   return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' ||
                          c == '.';
               });
    }

    // The home address, else the preferred one, else the first.
    const ContentLine* choose(const std::vector<const ContentLine*>& lines) {
        for (const ContentLine* line : lines)
            if (isKind(*line, "home")) return line;
        for (const ContentLine* line : lines)
            if (isPreferred(*line)) return line;
        return lines.empty() ? nullptr : lines.front();
    }

    void readAddress() {
        const auto addresses = all("ADR");
        const ContentLine* adr = choose(addresses);
        if (!adr) return;
        read_.insert(adr);
        for (const ContentLine* other : addresses)
            if (other != adr) name_.notes.push_back("another address left out");
        const auto parts = components(decoded(*adr), commaLists_);
        const auto part = [&](std::size_t i) { return items(parts, i, ", "); };
        name_[Field::po_box] = part(0);
        name_[Field::town] = part(3);
        name_[Field::province] = part(4);
        name_[Field::postal_code] = part(5);
        name_[Field::country] = part(6);
        const std::string line = part(2);
        // RFC 9554 gives the street number and name on their own: taken while they still make
        // the street line.
        const Street given{part(10), part(11)};
        Street street = (!given.number.empty() || !given.name.empty()) && streetLine(given) == line
                            ? given
                            : splitStreet(line);
        street.name = joined({street.name, part(1)}, " ");
        name_[Field::street_no] = street.number;
        name_[Field::street] = street.name;
    }

    struct Telephone {
        const ContentLine* line;
        std::string value;
        bool home, work, fax, preferred;
        bool taken = false;
    };

    std::string telephoneValue(const ContentLine& line) {
        const auto value = line.param("VALUE");
        const bool uri = (!value.empty() && sameLetters(value.front(), "uri")) ||
                         startsWithLetters(line.value, "tel:");
        if (!uri) return text(line);
        std::string number = decoded(line);
        if (startsWithLetters(number, "tel:")) number.erase(0, 4);
        return number.substr(0, number.find(';'));
    }

    void readPhones() {
        std::vector<Telephone> phones;
        for (const ContentLine* line : all("TEL"))
            phones.push_back({line, telephoneValue(*line), isKind(*line, "home"),
                              isKind(*line, "work"), isKind(*line, "fax"), isPreferred(*line)});
        // The preferred number of a kind, else the first; a fax is no telephone to call.
        const auto take = [&](auto fits) -> const Telephone* {
            Telephone* found = nullptr;
            for (Telephone& p : phones)
                if (!p.taken && !p.fax && fits(p) && (!found || (p.preferred && !found->preferred)))
                    found = &p;
            if (found) {
                found->taken = true;
                read_.insert(found->line);
            }
            return found;
        };
        const Telephone* home = take([](const Telephone& p) { return p.home; });
        const Telephone* work = take([](const Telephone& p) { return p.work; });
        // A cell phone, or a number of no kind, is the home number of a card that has none.
        if (!home) home = take([](const Telephone& p) { return !p.work; });
        if (home) fillPhone(*home, Field::home_area, Field::home_phone);
        if (work) fillPhone(*work, Field::work_area, Field::work_phone);
        for (const Telephone& p : phones)
            if (!p.taken) name_.notes.push_back("telephone " + p.value + " left out");
    }

    void fillPhone(const Telephone& p, Field area, Field number) {
        std::optional<Phone> phone;
        if (const auto given = p.line->param("X-KARDELLO-AREA"); !given.empty())
            phone = phoneOfArea(p.value, given.front());
        if (!phone) phone = readPhone(p.value);
        name_[area] = phone->area;
        name_[number] = phone->number;
    }

    // The first of the properties named (or, on an Apple card, an X-ABDATE with that label).
    std::string readDate(std::initializer_list<std::string_view> properties,
                         std::string_view appleLabel) {
        for (const ContentLine& line : card_.lines) {
            const bool found =
                std::find(properties.begin(), properties.end(), line.name) != properties.end() ||
                (!appleLabel.empty() && line.name == "X-ABDATE" &&
                 label(line).find(appleLabel) != std::string::npos);
            if (found) {
                read_.insert(&line);
                return dateText(line);
            }
        }
        return "";
    }

    std::string dateText(const ContentLine& line) {
        const std::string value = text(line);
        const auto type = line.param("VALUE");
        if (!type.empty() && sameLetters(type.front(), "text")) return value;
        const auto exact = line.param("X-KARDELLO-TEXT");
        if (!exact.empty()) {
            const auto date = readMonthDay(exact.front());
            if (date && vcardDate(*date) == value) return exact.front();
        }
        auto date = readVcardDate(value);
        if (!date) return value;
        // Apple writes a birthday without a year in a year it names.
        const auto omitted = line.param("X-APPLE-OMIT-YEAR");
        if (!omitted.empty() && date->year && std::to_string(*date->year) == omitted.front())
            date->year.reset();
        return monthDayText(*date);
    }

    const CardLines& card_;
    SourceName name_;
    std::set<const ContentLine*> read_; // the lines that gave a field
    bool commaLists_ = true;
    bool notUtf8_ = false;
};

} // namespace

std::string formatVcard(const store::AddressRecord& record) {
    const auto get = [&](Field f) { return fieldText(record, f); };
    const std::string title = get(Field::title), first = get(Field::first_name),
                      family = get(Field::family_name);
    std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    card += foldLine("FN:" + escapeText(joined({title, first, family}, " ")));
    card += foldLine("N:" + escapeText(family) + ";" + escapeText(first) + ";;" +
                     escapeText(title) + ";");
    if (const std::string spouse = get(Field::spouse); !spouse.empty())
        card += foldLine("RELATED;TYPE=spouse;VALUE=text:" + escapeText(spouse));

    const Street street{get(Field::street_no), get(Field::street)};
    const std::string box = get(Field::po_box), town = get(Field::town),
                      province = get(Field::province), code = get(Field::postal_code),
                      country = get(Field::country), line = streetLine(street);
    if (!joined({box, line, town, province, code, country}, "").empty()) {
        std::string adr = escapeText(box) + ";;" + escapeText(line) + ";" + escapeText(town) + ";" +
                          escapeText(province) + ";" + escapeText(code) + ";" + escapeText(country);
        if (splitStreet(line) != street)
            adr += ";;;;" + escapeText(street.number) + ";" + escapeText(street.name) + ";;;;;;";
        card += foldLine("ADR;TYPE=home:" + adr);
    }

    const struct {
        std::string_view type;
        Field area, number;
    } phones[] = {{"home", Field::home_area, Field::home_phone},
                  {"work", Field::work_area, Field::work_phone}};
    for (const auto& p : phones) {
        const Phone phone{get(p.area), get(p.number)};
        if (phone.area.empty() && phone.number.empty()) continue;
        const std::string value = phoneText(phone);
        std::string head = "TEL;TYPE=" + std::string(p.type);
        if (readPhone(value) != phone) head += ";X-KARDELLO-AREA=" + paramValue(phone.area);
        card += foldLine(head + ":" + escapeText(value));
    }

    if (const std::string birthday = get(Field::birthday); !birthday.empty())
        card += dateLine("BDAY", birthday);
    if (const std::string anniversary = get(Field::anniversary); !anniversary.empty())
        card += dateLine("ANNIVERSARY", anniversary);
    if (const std::string note = get(Field::note); !note.empty())
        card += foldLine("NOTE:" + escapeText(note));
    return card += "END:VCARD\r\n";
}

SourceName readVcard(const CardLines& card) {
    return CardReader(card).read();
}

std::string linesBeyondTheBook(const CardLines& card) {
    CardReader reader(card);
    reader.read();
    return reader.unreadLines();
}

SourceName readVcard(std::string_view text) {
    const auto cards = splitCards(text);
    if (cards.size() != 1)
        throw MalformedInput(cards.empty() ? 1 : cards[1].line,
                             cards.empty() ? "no card here" : "a second card");
    return readVcard(cards.front());
}

SourceFile readVcardFile(std::string_view file) {
    SourceFile read;
    for (const CardLines& card : splitCards(file))
        read.names.push_back(readVcard(card));
    return read;
}

} // namespace interchange
