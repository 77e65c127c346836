/*
 * Recognizes the column headers of contact tables written by other programs and turns each row
 * under them into a SourceName by way of a vCard. contactColumns maps a header to one
 * ContactColumn per column, in the same order, or to nothing if the table is no such export.
 * readContactRow then takes that list with a row and pairs columns with values by index. It first
 * sorts the values by role and group, since a number and its label sit in separate columns, then
 * writes them as content lines into a RowCard, which readCard reads. Only the fixed table of
 * column names lasts between rows.
 */
#include "interchange/csv_contacts.hpp"

#include "interchange/ascii_letters.hpp"
#include "interchange/card_groups.hpp"
#include "interchange/card_reader.hpp"
#include "interchange/card_values.hpp"
#include "interchange/field_names.hpp"
#include "interchange/month_day.hpp"
#include "interchange/vcard_lines.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace interchange {

namespace {

using Role = ContactColumn::Role;

std::string trimmed(std::string_view text) {
    // A text of blanks alone must return before the substr below, which throws when it is told to
    // start at npos.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Names are compared whole, with ==, to the trimmed and lowered header, so an entry with a capital
// letter or an outer blank would never be found.
struct Named {
    std::string name; // in lower case
    ContactColumn column;
};

// The columns of one name, as the three programs head them.
const std::vector<Named>& plainColumns() {
    // Built once, at the first call; the reference returned stays good for later calls.
    static const std::vector<Named> columns = [] {
        std::vector<Named> c = {
            {"first name", {Role::name, 1}},
            {"given name", {Role::name, 1}},
            {"middle name", {Role::name, 2}},
            {"additional name", {Role::name, 2}},
            {"last name", {Role::name, 0}},
            {"family name", {Role::name, 0}},
            {"title", {Role::name, 3}},
            {"name prefix", {Role::name, 3}},
            {"suffix", {Role::name, 4}},
            {"name suffix", {Role::name, 4}},
            {"name", {Role::formattedName}},
            {"display name", {Role::formattedName}},
            {"phonetic last name", {Role::phoneticName, 0}},
            {"family name yomi", {Role::phoneticName, 0}},
            {"phonetic first name", {Role::phoneticName, 1}},
            {"given name yomi", {Role::phoneticName, 1}},
            {"nickname", {Role::nickname}},
            {"company", {Role::organization, 0}},
            {"organization", {Role::organization, 0}},
            {"organization name", {Role::organization, 0}},
            {"organization 1 - name", {Role::organization, 0}},
            {"department", {Role::organization, 1}},
            {"organization department", {Role::organization, 1}},
            {"organization 1 - department", {Role::organization, 1}},
            {"job title", {Role::jobTitle}},
            {"organization title", {Role::jobTitle}},
            {"organization 1 - title", {Role::jobTitle}},
            {"spouse", {Role::spouse}},
            {"birthday", {Role::birthday}},
            {"anniversary", {Role::anniversary}},
            {"birth year", {Role::birthYear}},
            {"birth month", {Role::birthMonth}},
            {"birth day", {Role::birthDay}},
            {"notes", {Role::note}},
            {"labels", {Role::groups}},
            {"group membership", {Role::groups}},
            {"categories", {Role::groups}},
            {"home phone", {Role::phone, 0, "", "home"}},
            {"home phone 2", {Role::phone, 0, "", "home"}},
            {"business phone", {Role::phone, 0, "", "work"}},
            {"business phone 2", {Role::phone, 0, "", "work"}},
            {"company main phone", {Role::phone, 0, "", "work"}},
            {"work phone", {Role::phone, 0, "", "work"}},
            {"mobile phone", {Role::phone, 0, "", "cell"}},
            {"mobile number", {Role::phone, 0, "", "cell"}},
            {"car phone", {Role::phone, 0, "", "car"}},
            {"pager", {Role::phone, 0, "", "pager"}},
            {"isdn", {Role::phone, 0, "", "isdn"}},
            {"primary phone", {Role::phone, 0, "", ""}},
            {"other phone", {Role::phone, 0, "", ""}},
            {"home fax", {Role::phone, 0, "", "fax"}},
            {"business fax", {Role::phone, 0, "", "fax"}},
            {"other fax", {Role::phone, 0, "", "fax"}},
            {"fax number", {Role::phone, 0, "", "fax"}},
        };
        // Outlook's addresses ("Business Street 2") and Thunderbird's ("Work ZipCode").
        const std::pair<std::string_view, std::string_view> kinds[] = {
            {"home", "home"}, {"business", "work"}, {"work", "work"}, {"other", "other"}};
        // The index is the part's place in a vCard ADR value: post office box, extended address,
        // street, city, region, postal code, country. "street 2" and "street 3" share place 1, so
        // a row with "Floor 2" and "Room 5" there ends up with "Floor 2, Room 5".
        const std::pair<std::string_view, std::size_t> parts[] = {
            {"street", 2},    {"street 2", 1},       {"street 3", 1}, {"address", 2},
            {"address 2", 1}, {"city", 3},           {"state", 4},    {"postal code", 5},
            {"zipcode", 5},   {"country/region", 6}, {"country", 6},  {"address po box", 0}};
        // "business" and "work" share the group "work", so "Business City" and "Work City" fill
        // the same address.
        for (const auto& [kind, group] : kinds)
            for (const auto& [part, index] : parts)
                c.push_back({std::string(kind) + " " + std::string(part),
                             {Role::address, index, std::string(group), ""}});
        return c;
    }();
    return columns;
}

// Google's numbered columns: "Phone 2 - Value", "Address 1 - Postal Code".
std::optional<ContactColumn> numberedColumn(std::string_view name) {
    // In "phone 2 - value" the first blank is at 5 and the dash at 7, which gives "phone", "2" and
    // "value". A dash right after the first word leaves no number and is turned down, which also
    // keeps the length dash - space - 1 from wrapping around.
    const auto space = name.find(' ');
    const auto dash = name.find(" - ");
    if (space == std::string_view::npos || dash == std::string_view::npos || dash <= space + 1)
        return std::nullopt;
    const std::string_view what = name.substr(0, space),
                           number = name.substr(space + 1, dash - space - 1),
                           part = name.substr(dash + 3);
    if (!std::all_of(number.begin(), number.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    const std::string group(number);
    const bool label = part == "type" || part == "label";
    if (what == "phone") {
        if (label) return ContactColumn{Role::phoneLabel, 0, group, ""};
        if (part == "value") return ContactColumn{Role::phone, 0, group, ""};
    } else if (what == "event") {
        if (label) return ContactColumn{Role::eventLabel, 0, group, ""};
        if (part == "value") return ContactColumn{Role::event, 0, group, ""};
    } else if (what == "relation") {
        if (label) return ContactColumn{Role::relationLabel, 0, group, ""};
        if (part == "value") return ContactColumn{Role::relation, 0, group, ""};
    } else if (what == "address") {
        // The label's group is the bare number, while the address parts below put a "g" before it;
        // readContactRow adds the "g" to the label's, so that both reach the same entry.
        if (label) return ContactColumn{Role::addressLabel, 0, group, ""};
        const std::pair<std::string_view, std::size_t> parts[] = {
            {"po box", 0}, {"extended address", 1}, {"street", 2}, {"city", 3},
            {"region", 4}, {"postal code", 5},      {"country", 6}};
        // "address 1 - city" becomes part 3 of group "g1". The "g" keeps numbered addresses apart
        // from the groups "home", "work" and "other", and readContactRow tells by it whether the
        // kind is in a label or is the group itself.
        for (const auto& [p, index] : parts)
            if (part == p) return ContactColumn{Role::address, index, "g" + group, ""};
    }
    // A numbered name of another kind or part, such as "website 1 - value", gets a column at its
    // defaults.
    return ContactColumn{};
}

bool isFieldName(std::string_view name) {
    return std::any_of(kFieldNames.begin(), kFieldNames.end(),
                       [&](std::string_view field) { return sameLetters(field, name); });
}

// Google parts the values of one cell with " ::: ".
std::vector<std::string> cellValues(const std::string& cell) {
    std::vector<std::string> values;
    for (std::size_t start = 0;;) {
        const auto end = cell.find(" ::: ", start);
        // After the last separator `end` is npos, and substr cuts the huge count to the rest of
        // the cell, so the last value is taken before the return below. Pieces that are empty or
        // blank are dropped.
        if (const std::string value = trimmed(cell.substr(start, end - start)); !value.empty())
            values.push_back(value);
        if (end == std::string::npos) return values;
        // Past the five characters of the separator.
        start = end + 5;
    }
}

// The kinds a label names, as TYPE values: "* Home" is the preferred home number.
std::vector<std::string_view> typesOf(const std::string& label) {
    // The words are looked for anywhere in the label, so one label can give several types: "* Home
    // Fax" gives home, fax and pref. The types are views of string literals and so outlive the
    // label.
    const std::string l = asciiLower(label);
    std::vector<std::string_view> types;
    for (const auto& [word, type] :
         {std::pair{"home", "home"}, std::pair{"work", "work"}, std::pair{"business", "work"},
          std::pair{"mobile", "cell"}, std::pair{"cell", "cell"}, std::pair{"fax", "fax"},
          std::pair{"pager", "pager"}, std::pair{"car", "car"}, std::pair{"isdn", "isdn"}})
        if (l.find(word) != std::string::npos) types.push_back(type);
    if (l.starts_with('*')) types.push_back("pref");
    return types;
}

// A date as a card writes it: Google's 1970-06-01 and --06-01, Outlook's 6/1/1970 (and 0/0/00
// for none), else the text, which the card's reader tells as no date.
std::optional<std::string> dateValue(const std::string& text) {
    if (text.empty() || text == "0/0/00") return std::nullopt;
    // A text that already reads as a card's date goes on as written; the month and day form is
    // tried only after that.
    if (readVcardDate(text)) return escapeText(text);
    if (const auto date = readMonthDay(text)) return vcardDate(*date);
    return escapeText(text);
}

// The names and types given are the caller's, which outlive the card.
class RowCard {
public:
    explicit RowCard(int line) { card_.line = line; }

    // `value` is taken as it is, so the caller escapes it first. Escaping here would also hit the
    // semicolons that addStructured puts between its parts.
    void add(std::string_view name, std::vector<std::string_view> types, std::string value) {
        ContentLine l{card_.line, "", name, {}, card_.keep(std::move(value)), ""};
        if (!types.empty()) l.params.push_back({"TYPE", std::move(types), ""});
        card_.lines.push_back(std::move(l));
    }
    void addDate(std::string_view name, const std::string& text) {
        if (auto value = dateValue(text)) add(name, {}, std::move(*value));
    }
    void addRelated(const std::string& value, const std::string& label) {
        // In vCard 4.0 a RELATED value is a URI unless VALUE says otherwise, and here it is a
        // person's name or other plain text.
        ContentLine l{card_.line,
                      "",
                      "RELATED",
                      {{"VALUE", {"text"}, "VALUE=text"}},
                      card_.keep(escapeText(value)),
                      ""};
        // Parameter values are held as views, so the lowered label goes into the card's keep; a
        // temporary would be gone before the card is read.
        if (!label.empty()) l.params.push_back({"TYPE", {card_.keep(asciiLower(label))}, ""});
        card_.lines.push_back(std::move(l));
    }
    void addStructured(std::string_view name, std::vector<std::string_view> types,
                       const std::vector<std::string>& parts) {
        // Each part is escaped before the joining, so that a semicolon inside a value is not taken
        // for a separator. Empty parts keep their place: family name "Doe" and given name "Ann"
        // make "Doe;Ann;;;".
        std::string value;
        for (std::size_t i = 0; i < parts.size(); ++i)
            value += (i > 0 ? ";" : "") + escapeText(parts[i]);
        // With no part filled there is no line, rather than one of bare semicolons; readContactRow
        // relies on this and passes names, organizations and addresses without a check.
        if (std::any_of(parts.begin(), parts.end(), [](const auto& p) { return !p.empty(); }))
            add(name, std::move(types), value);
    }
    const CardLines& card() const { return card_; }

private:
    CardLines card_;
};

} // namespace

// The list has an entry for each header column, unused ones included, because callers index it by
// column number. An empty header gives nothing, as all_of holds for an empty range.
std::optional<std::vector<ContactColumn>> contactColumns(const std::vector<std::string>& header) {
    // A header of the book's own fields alone is no other program's: their table, of a hundred
    // names, is not made for it.
    if (std::all_of(header.begin(), header.end(), [](const std::string& written) {
            return isFieldName(asciiLower(trimmed(written)));
        }))
        return std::nullopt;
    std::vector<ContactColumn> columns;
    bool theirs = false;
    for (const std::string& written : header) {
        const std::string name = asciiLower(trimmed(written));
        ContactColumn column;
        const auto& plain = plainColumns();
        // Whole names come before the numbered form: "organization 1 - name" has that form too,
        // but only the table knows it.
        if (const auto found = std::find_if(plain.begin(), plain.end(),
                                            [&](const Named& n) { return n.name == name; });
            found != plain.end()) {
            column = found->column;
        } else if (const auto numbered = numberedColumn(name)) {
            column = *numbered;
        }
        // One column settles that the table is another program's: it must have a use here and not
        // be named like a field of the book. A name shared with the book proves nothing, nor does
        // an unknown one.
        theirs = theirs || (column.role != Role::unused && !isFieldName(name));
        columns.push_back(column);
    }
    if (!theirs) return std::nullopt;
    return columns;
}

SourceName readContactRow(const std::vector<ContactColumn>& columns, int line,
                          const std::vector<std::string>& values) {
    // ContactColumn::part indexes these arrays unchecked: below 5 for a name, 2 for an
    // organization or phonetic name, 7 for an address. A new column name must keep to that.
    std::array<std::string, 5> name;
    std::array<std::string, 2> organization, phonetic;
    std::string formatted, nickname, jobTitle, spouse, birthday, anniversary, note;
    std::array<std::string, 3> born; // year, month, day
    struct Address {
        std::string label;
        std::array<std::string, 7> parts;
    };
    std::map<std::string, Address> addresses;
    struct Labelled {
        std::string label, value;
    };
    // Keyed by the column's number as text, so "10" comes before "2". The value or the label,
    // whichever column comes first, makes the entry and the other joins it.
    std::map<std::string, Labelled> phones, events, relations;
    std::vector<std::string> groups;
    RowCard card(line);
    // For names and address parts, which several columns can feed; the roles stored by plain
    // assignment keep the last value that is not blank.
    const auto append = [](std::string& to, const std::string& value, std::string_view between) {
        to = joined({to, value}, between);
    };
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        const ContactColumn& c = columns[i];
        const std::string value = trimmed(values[i]);
        // Skipping blanks keeps a later empty column from wiping out an earlier one's value.
        if (value.empty()) continue;
        switch (c.role) {
        case Role::unused:
            break;
        case Role::name:
            append(name[c.part], value, " ");
            break;
        case Role::formattedName:
            formatted = value;
            break;
        case Role::phoneticName:
            phonetic[c.part] = value;
            break;
        case Role::nickname:
            nickname = value;
            break;
        case Role::organization:
            organization[c.part] = value;
            break;
        case Role::jobTitle:
            jobTitle = value;
            break;
        case Role::spouse:
            spouse = value;
            break;
        case Role::birthday:
            birthday = value;
            break;
        case Role::anniversary:
            anniversary = value;
            break;
        case Role::birthYear:
        case Role::birthMonth:
        case Role::birthDay:
            // Gives 0, 1 or 2 for year, month or day, which holds only while the three roles stand
            // next to each other in that order in the enum.
            born[static_cast<std::size_t>(c.role) - static_cast<std::size_t>(Role::birthYear)] =
                value;
            break;
        case Role::note:
            note = value;
            break;
        case Role::address:
            append(addresses[c.group].parts[c.part], value, ", ");
            break;
        case Role::addressLabel:
            addresses["g" + c.group].label = value;
            break;
        case Role::phone:
            // A phone without a group has no label to wait for, so it goes into the card at once,
            // in column order. A numbered one waits, as its label may be in a later column.
            if (c.group.empty()) {
                for (const std::string& number : cellValues(value))
                    card.add("TEL",
                             c.type.empty() ? std::vector<std::string_view>{}
                                            : std::vector<std::string_view>{c.type},
                             escapeText(number));
            } else {
                phones[c.group].value = value;
            }
            break;
        case Role::phoneLabel:
            phones[c.group].label = value;
            break;
        case Role::event:
            events[c.group].value = value;
            break;
        case Role::eventLabel:
            events[c.group].label = value;
            break;
        case Role::relation:
            relations[c.group].value = value;
            break;
        case Role::relationLabel:
            relations[c.group].label = value;
            break;
        case Role::groups:
            groups = labelGroups(value);
            break;
        }
    }
    card.addStructured("N", {}, {name.begin(), name.end()});
    if (!formatted.empty()) card.add("FN", {}, escapeText(formatted));
    for (const std::size_t part : {0u, 1u})
        if (!phonetic[part].empty())
            card.add(part == 0 ? "X-PHONETIC-LAST-NAME" : "X-PHONETIC-FIRST-NAME", {},
                     escapeText(phonetic[part]));
    if (!nickname.empty()) card.add("NICKNAME", {}, escapeText(nickname));
    card.addStructured("ORG", {}, {organization.begin(), organization.end()});
    if (!jobTitle.empty()) card.add("TITLE", {}, escapeText(jobTitle));
    if (!spouse.empty()) card.add("X-SPOUSE", {}, escapeText(spouse));
    // Google's related people as a card's: the first spouse is the book's, the others are told.
    for (const auto& [key, related] : relations)
        card.addRelated(related.value, related.label);
    // The home address first, so that of several it is the book's.
    for (const bool home : {true, false})
        for (const auto& [group, address] : addresses) {
            const std::string kind = group.starts_with('g') ? asciiLower(address.label) : group;
            // The comparison with `home` puts each address in exactly one of the two passes.
            if ((kind.find("home") != std::string::npos) == home)
                card.addStructured("ADR", typesOf(kind),
                                   {address.parts.begin(), address.parts.end()});
        }
    // A cell of several numbers gives a TEL line for each, all with the label's types; a label
    // without a number gives none.
    for (const auto& [group, phone] : phones)
        for (const std::string& number : cellValues(phone.value))
            card.add("TEL", typesOf(phone.label), escapeText(number));
    // The separate columns count only when there is no whole birthday and both month and day are
    // given. 1970, 6 and 1 make "1970-06-01"; without the year it is "--06-01".
    if (birthday.empty() && !born[1].empty() && !born[2].empty())
        birthday = (born[0].empty() ? "--" : born[0] + "-") +
                   std::string(born[1].size() < 2 ? "0" : "") + born[1] + "-" +
                   std::string(born[2].size() < 2 ? "0" : "") + born[2];
    // No check for an empty text is needed here, as dateValue gives nothing for it and addDate
    // then adds no line.
    card.addDate("BDAY", birthday);
    card.addDate("ANNIVERSARY", anniversary);
    // Google's other dates as Apple's labelled ones, which the card's reader tells.
    for (const auto& [key, event] : events)
        card.addDate(sameLetters(event.label, "anniversary") ? "ANNIVERSARY" : "X-ABDATE",
                     event.value);
    if (!note.empty()) card.add("NOTE", {}, escapeText(note));
    SourceName read = readCard(card.card()).name;
    // The groups do not pass through the card, so they are set after readCard has made the name.
    read.groups = std::move(groups);
    return read;
}

} // namespace interchange
