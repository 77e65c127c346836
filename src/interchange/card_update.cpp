/*
 * Turns the differences between two states of a record into the text of a vCard, rewriting the
 * lines those differences touch. The card is read once to learn which line gave each field; each
 * group of changed fields then puts a new text, or an empty one, into that line's slot of
 * replaced_, or appends a line to added_. The whole text is put together last, from the slots, the
 * raw lines where a slot is unset, and added_. Two forms of value are kept apart: encodedLine is
 * given components already escaped and joined, propertyLine plain ones.
 */
#include "interchange/card_update.hpp"

#include "interchange/ascii_letters.hpp"
#include "interchange/card_reader.hpp"
#include "interchange/card_values.hpp"
#include "interchange/month_day.hpp"
#include "interchange/vcard_syntax.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace interchange {

using store::Field;

namespace {

// Good for one run(): the writers append to added_, so a second run would give the added lines
// twice. It holds references to the card and to the new record, which must outlive it.
class CardUpdater {
public:
    CardUpdater(const CardLines& card, const store::AddressRecord& before,
                const store::AddressRecord& after)
        : card_(card), after_(after), version_(cardVersion(card)), read_(readCard(card)),
          replaced_(card.lines.size()) {
        // The record before the change serves this comparison alone. What is written comes from
        // after_, and what stays comes from the card.
        for (int i = 0; i < store::kFieldCount; ++i)
            changed_[i] = before.field(i) != after.field(i);
    }

    // The writers need no order among themselves except that names go first: an FN line written
    // there is then already set when a later drop() clears the rest of a group.
    CardUpdate run() {
        if (any({Field::title, Field::first_name, Field::family_name})) writeNames();
        if (any({Field::spouse})) writeSpouse();
        if (any({Field::po_box, Field::street_no, Field::street, Field::town, Field::province,
                 Field::country, Field::postal_code}))
            writeAddress();
        if (any({Field::home_area, Field::home_phone}))
            writePhone("home", Field::home_area, Field::home_phone);
        if (any({Field::work_area, Field::work_phone}))
            writePhone("work", Field::work_area, Field::work_phone);
        if (any({Field::birthday})) writeDate(Field::birthday, birthdayLine);
        if (any({Field::anniversary})) writeDate(Field::anniversary, anniversaryLine);
        if (any({Field::note})) writeNote();

        CardUpdate update;
        update.text = "BEGIN:VCARD\r\n";
        // An unset slot means the raw line, which brings its own line end; an empty string means
        // no line at all. Testing the optional and not the text is what keeps the two apart.
        for (std::size_t i = 0; i < card_.lines.size(); ++i)
            update.text += replaced_[i] ? *replaced_[i] : card_.lines[i].raw;
        // BEGIN and END are written here and do not come from card_.lines. Added lines must stand
        // before END to belong to the card.
        update.text += added_ + "END:VCARD\r\n";
        for (int i = 0; i < store::kFieldCount; ++i)
            if (changed_[i]) update.changed.push_back(static_cast<Field>(i));
        return update;
    }

private:
    bool any(std::initializer_list<Field> fields) const {
        return std::any_of(fields.begin(), fields.end(),
                           [&](Field f) { return changed_[store::fieldNumber(f)]; });
    }
    std::string text(Field f) const { return bookText(after_, f); }
    std::string escaped(Field f) const { return escapeFor(version_, text(f)); }
    // Empty when the card had no line for the field. Several fields can share one line, as the
    // parts of a name do.
    std::optional<std::size_t> from(Field f) const { return read_.from[store::fieldNumber(f)]; }
    const ContentLine& line(std::size_t i) const { return card_.lines[i]; }

    // Group and name of a line with its parameters, but for those the new value decides.
    std::string keptHead(const ContentLine& l, std::initializer_list<std::string_view> decided) {
        std::string head(l.group);
        if (!head.empty()) head += '.';
        head += l.name;
        for (const Parameter& p : l.params) {
            // ENCODING and CHARSET describe the old value's bytes, which the new value replaces.
            // The caller names in `decided` the parameters it sets itself or that would no longer
            // be true; the others, TYPE among them, are copied as they were written.
            const bool drop = p.name == "ENCODING" || p.name == "CHARSET" ||
                              std::find(decided.begin(), decided.end(), p.name) != decided.end();
            if (!drop) head.append(";").append(p.text);
        }
        return head;
    }

    // A line dropped takes the lines of its group along (item1.X-ABLabel), but for the lines that
    // give another field.
    void drop(std::size_t i) {
        replaced_[i] = "";
        if (line(i).group.empty()) return;
        // Three tests guard the neighbours: a slot already set keeps what an earlier writer put
        // there, group names are compared without regard to case, and a line that gives some field
        // stays even when it shares the group.
        for (std::size_t j = 0; j < card_.lines.size(); ++j)
            if (!replaced_[j] && sameLetters(line(j).group, line(i).group) && !givesAField(j))
                replaced_[j] = "";
    }
    bool givesAField(std::size_t i) const {
        // An entry without a value equals no index, so fields the card lacks do not count here.
        return std::find(read_.from.begin(), read_.from.end(), i) != read_.from.end();
    }

    void writeNames() {
        const auto at = from(Field::family_name);
        // The family name may have come from a company or FN line. Only a real N can be edited
        // part by part, so n stays null for the others and a whole new N is made.
        const ContentLine* n = at && line(*at).name == "N" ? &line(*at) : nullptr;
        std::vector<std::string> parts;
        if (n) {
            // The components stay escaped as the card has them, so the parts that are not replaced
            // go back unaltered. Filling up to five makes the indexes below valid for a short N
            // such as "Doe;John", and taking the larger size keeps components beyond the fifth.
            parts = rawComponents(n->decoded());
            parts.resize(std::max<std::size_t>(parts.size(), 5));
            if (changed_[store::fieldNumber(Field::family_name)])
                parts[0] = escaped(Field::family_name);
            if (changed_[store::fieldNumber(Field::title)]) parts[3] = escaped(Field::title);
            if (changed_[store::fieldNumber(Field::first_name)]) writeFirstName(parts);
            replaced_[*at] = encodedLine(version_, keptHead(*n, {}), joinedParts(parts));
        } else {
            // A card filed under its company or its FN gets a name of its own, in place of an
            // empty N.
            for (const std::string& part : nameValue(after_).components)
                parts.push_back(escapeFor(version_, part));
            // Here all the name fields are written, changed or not, because the card has no N that
            // holds the others.
            const std::string name = encodedLine(version_, "N", joinedParts(parts));
            const auto empty = std::find_if(card_.lines.begin(), card_.lines.end(),
                                            [](const ContentLine& l) { return l.name == "N"; });
            if (empty != card_.lines.end()) {
                replaced_[static_cast<std::size_t>(empty - card_.lines.begin())] = name;
            } else {
                added_ += name;
            }
        }
        // Comes after both branches because FN is built from the finished parts, including the
        // middle name and suffix that the book does not hold.
        writeFormattedName(n, parts);
    }

    // Sets the first name, and clears the middle name when the initial is gone. With the initial
    // "J.", "Jack J." is written as "Jack" and the card's middle name stays, while "Jack" alone
    // empties parts[2]. Without the cut, the initial would stand in both components.
    void writeFirstName(std::vector<std::string>& parts) {
        std::string given = text(Field::first_name);
        // The middle initial the book shows after the first name stays the card's middle name
        // while the first name still ends in it; without it, the book has dropped it.
        if (!read_.initial.empty()) {
            const std::string shown = " " + read_.initial;
            if (given.ends_with(shown)) {
                given.erase(given.size() - shown.size());
            } else {
                parts[2].clear();
            }
        }
        parts[1] = escapeFor(version_, given);
    }

    // Joins components that are already escaped, so the semicolons added here are the only
    // separators. Empty ones keep their place: Doe, John, nothing, Dr., nothing gives
    // "Doe;John;;Dr.;".
    static std::string joinedParts(const std::vector<std::string>& parts) {
        std::string value;
        for (std::size_t i = 0; i < parts.size(); ++i)
            value += (i > 0 ? ";" : "") + parts[i];
        return value;
    }

    // FN as the name reads in full: title, first name, middle name, family name, suffix. Of
    // several, the one of the same ALTID as N.
    void writeFormattedName(const ContentLine* n, const std::vector<std::string>& parts) {
        // Reading the joined value back undoes the escapes and splits a component into its pieces,
        // which are then parted by blanks. The parts Doe, John, J., Dr. and Jr. give "Dr. John J.
        // Doe Jr.".
        const Components name(joinedParts(parts), version_ != VcardVersion::v2_1);
        const auto part = [&](std::size_t i) {
            std::string out;
            for (std::size_t j = 0; j < name.pieces(i); ++j)
                out = joined({out, name.piece(i, j)}, " ");
            return out;
        };
        const std::string full = joined({part(3), part(1), part(2), part(0), part(4)}, " ");
        const auto altid = [](const ContentLine& l) {
            const auto id = l.param("ALTID");
            return id.empty() ? std::string() : id.front();
        };
        std::optional<std::size_t> fn;
        for (std::size_t i = 0; i < card_.lines.size(); ++i) {
            if (line(i).name != "FN") continue;
            // The first FN is taken, and gives way once, to the first later one that shares N's
            // ALTID when it does not itself. Without an N, or without a match, the first one
            // stays.
            if (!fn || (n && altid(line(i)) == altid(*n) && altid(line(*fn)) != altid(*n))) fn = i;
        }
        if (fn) {
            // 3.0 and 4.0 require an FN, so a card that lacks one gets it; a 2.1 card is left
            // without.
            replaced_[*fn] = propertyLine(version_, keptHead(line(*fn), {}), {full});
        } else if (version_ != VcardVersion::v2_1) {
            added_ += propertyLine(version_, "FN", {full});
        }
    }

    void writeSpouse() {
        const auto at = from(Field::spouse);
        if (!at) {
            // An empty spouse adds nothing here, since spouseLine then gives an empty string.
            added_ += spouseLine(version_, text(Field::spouse));
        } else if (text(Field::spouse).empty()) {
            drop(*at);
        } else {
            replaced_[*at] = propertyLine(version_, keptHead(line(*at), {}), {text(Field::spouse)});
        }
    }

    void writeAddress() {
        const auto value = addressValue(version_, after_);
        // The town's entry stands for the whole address: the seven fields are written to one ADR
        // line.
        const auto at = from(Field::town);
        if (!at) {
            if (value) added_ += propertyLine(version_, "ADR" + value->params, value->components);
            return;
        }
        if (!value) {
            drop(*at);
            return;
        }
        const ContentLine& adr = line(*at);
        std::vector<std::string> parts = rawComponents(adr.decoded());
        // The components run: box, extended address, street, town, province, postal code, country.
        // A short ADR is filled up to seven so that each index exists; a longer one keeps its
        // further components.
        parts.resize(std::max<std::size_t>(parts.size(), 7));
        const std::pair<Field, std::size_t> plain[] = {{Field::po_box, 0},
                                                       {Field::town, 3},
                                                       {Field::province, 4},
                                                       {Field::postal_code, 5},
                                                       {Field::country, 6}};
        for (const auto& [f, i] : plain)
            if (changed_[store::fieldNumber(f)]) parts[i] = escaped(f);
        const bool streetChanged = any({Field::street_no, Field::street});
        std::string params;
        if (streetChanged) {
            // The book's street line holds what the extended address gave it.
            parts[1].clear();
            parts[2] = escapeFor(version_, value->components[2]);
            // Components 10 and 11 hold the street number and street name apart. The old ones are
            // cleared first, as they would contradict the new street line; they are filled again
            // only when addressValue finds that line ambiguous, as for number "12 B" in "Main".
            if (parts.size() > 11) parts[10] = parts[11] = "";
            if (value->components.size() > 11) {
                parts.resize(std::max<std::size_t>(parts.size(), 18));
                parts[10] = escapeFor(version_, value->components[10]);
                parts[11] = escapeFor(version_, value->components[11]);
            }
            params = value->params;
        }
        // With the street unchanged, an X-KARDELLO-NUMBER on the line is still true and stays.
        // With a new street the old one goes, and value->params brings another if it is needed.
        const std::string head =
            streetChanged ? keptHead(adr, {"X-KARDELLO-NUMBER"}) : keptHead(adr, {});
        replaced_[*at] = encodedLine(version_, head + params, joinedParts(parts));
    }

    // The number's line decides, not the area code's, and the line is dropped only when both
    // fields are empty. The type serves a new line; an existing one keeps its own types. VALUE
    // goes because the new value is plain text, which a VALUE=uri would belie.
    void writePhone(std::string_view type, Field area, Field number) {
        const Phone phone{text(area), text(number)};
        const auto at = from(number);
        if (!at) {
            added_ += phoneLine(version_, type, phone);
        } else if (phone == Phone{}) {
            drop(*at);
        } else {
            const BookValue value = phoneValue(phone);
            replaced_[*at] = propertyLine(
                version_, keptHead(line(*at), {"VALUE", "X-KARDELLO-AREA"}) + value.params,
                value.components);
        }
    }

    // `newLine` is the function that writes the field's line from nothing, birthdayLine or
    // anniversaryLine; it gives an empty string for an empty date.
    void writeDate(Field f, std::string (*newLine)(VcardVersion, std::string_view)) {
        const std::string date = text(f);
        const auto at = from(f);
        if (!at) {
            added_ += newLine(version_, date);
            return;
        }
        const ContentLine& l = line(*at);
        if (date.empty()) {
            drop(*at);
            return;
        }
        // 3.0 and 2.1 have no birthday that is no date: such a text takes its own property.
        if ((l.name == "BDAY" || l.name == "X-KARDELLO-BDAY") &&
            (l.name == "BDAY") != (version_ == VcardVersion::v4_0 || isDateText(date))) {
            replaced_[*at] = newLine(version_, date);
            return;
        }
        BookValue value = dateValue(version_, date);
        // Apple writes a date without a year in the year 1604, which it names.
        const auto monthDay = readMonthDay(date);
        // Only a line that already had the parameter, and a date still without a year, get 1604,
        // put in place of the first character of isoDate's text. Once the book gives a year, the
        // parameter is left out, or that year would be passed over.
        if (!l.param("X-APPLE-OMIT-YEAR").empty() && monthDay && !monthDay->year) {
            value.components = {"1604" + isoDate(*monthDay).substr(1)};
            value.params += ";X-APPLE-OMIT-YEAR=1604";
        }
        replaced_[*at] = propertyLine(
            version_, keptHead(l, {"VALUE", "X-KARDELLO-TEXT", "X-APPLE-OMIT-YEAR"}) + value.params,
            value.components);
    }

    void writeNote() {
        const std::string note = text(Field::note);
        const auto at = from(Field::note);
        if (!at || line(*at).name != "NOTE") {
            // A number too long for the telephone fields gave the note: it stays, and an empty
            // NOTE keeps it out of the note from now on.
            if (at || !note.empty()) added_ += propertyLine(version_, "NOTE", {note});
            return;
        }
        // The first NOTE takes the whole new note and the others are dropped, so that no older
        // text remains beside it. An emptied note drops them all.
        bool first = true;
        for (std::size_t i = 0; i < card_.lines.size(); ++i) {
            if (line(i).name != "NOTE") continue;
            if (first && !note.empty()) {
                replaced_[i] = propertyLine(version_, keptHead(line(i), {}), {note});
            } else {
                drop(i);
            }
            first = false;
        }
    }

    const CardLines& card_;
    const store::AddressRecord& after_;
    VcardVersion version_;
    ReadCard read_;
    std::array<bool, store::kFieldCount> changed_{};
    std::vector<std::optional<std::string>> replaced_; // "" drops the line
    std::string added_;                                // lines for fields the card had none for
};

} // namespace

// The result owns its text, so the card and the records need only last for the call.
CardUpdate updateCard(const CardLines& card, const store::AddressRecord& before,
                      const store::AddressRecord& after) {
    return CardUpdater(card, before, after).run();
}

} // namespace interchange
