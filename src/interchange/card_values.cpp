/*
 * Converts between the book's fields and the values and lines of a vCard, in both directions. The
 * functions that build a value check it by reading it back: where the plain value would not return
 * the same fields, they add a parameter or extra components that tell the difference. The line
 * functions put the property name for the card's version before such a value and give an empty
 * string for an empty field, so callers can append the result unasked.
 */
#include "interchange/card_values.hpp"

#include "interchange/month_day.hpp"
#include "platform/code_page/code_page_text.hpp"

#include <algorithm>
#include <cctype>

namespace interchange {

using store::Field;

std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator) {
    std::string out;
    for (std::string_view part : parts) {
        // Skipping empty parts before the separator is added leaves none at the start, at the end
        // or doubled.
        if (part.empty()) continue;
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

std::string bookText(const store::AddressRecord& record, Field f) {
    return platform::utf8FromCodePage(store::trimTrailingBlanks(record.field(f)));
}

std::string streetLine(const Street& s) {
    return joined({s.number, s.name}, " ");
}

// Only the first character must be a digit, so "17th Avenue" splits into "17th" and "Avenue";
// addressValue makes up for such cases. A line without a blank, or with its first blank at either
// end, is all street. An empty line has no blank, so front() is not reached for it.
Street splitStreet(std::string_view line) {
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0 || blank + 1 == line.size() ||
        !std::isdigit(static_cast<unsigned char>(line.front())))
        return {"", std::string(line)};
    return {std::string(line.substr(0, blank)), std::string(line.substr(blank + 1))};
}

std::string phoneText(const Phone& p) {
    if (p.area.empty()) return p.number;
    return "(" + p.area + ")" + (p.number.empty() ? "" : " " + p.number);
}

// In "(613) 555-0142" the bracket closes at index 4, the furthest allowed, and the number starts
// at 6. For "(613)" alone the start is held to the size, which gives an empty number.
// "(613)555-0142", without the blank, falls through to the count of digits.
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
            // One character that is neither a digit nor usual punctuation makes the whole value
            // the number, so an extension such as "ext. 3" is not lost.
            return {"", std::string(value)};
        }
    }
    // A leading 1 among eleven digits is the North American country code: "+1 613 555 0142"
    // becomes 613 and 555-0142. Any other count keeps the value as it was written.
    if (digits.size() == 11 && digits.front() == '1') digits.erase(0, 1);
    if (digits.size() != 10) return {"", std::string(value)};
    return {digits.substr(0, 3), digits.substr(3, 3) + "-" + digits.substr(6)};
}

// An empty area means that the value has no area code, however much it looks like one. Otherwise
// the value must begin with the code in brackets, followed by a blank or the end; if it was edited
// since, nothing is returned.
std::optional<Phone> phoneOfArea(std::string_view value, const std::string& area) {
    if (area.empty()) return Phone{"", std::string(value)};
    const std::string prefix = "(" + area + ")";
    if (!value.starts_with(prefix)) return std::nullopt;
    value.remove_prefix(prefix.size());
    if (!value.empty() && !value.starts_with(' ')) return std::nullopt;
    return Phone{area, std::string(value.substr(value.empty() ? 0 : 1))};
}

bool fitsField(std::string_view text, Field f) {
    const auto fits = [&](std::string_view bytes) {
        // Trailing blanks do not count. For a text that is empty or all blanks the search gives
        // npos, and adding 1 wraps it to 0, which fits.
        return static_cast<int>(bytes.find_last_not_of(' ') + 1) <=
               store::fieldWidth(store::fieldNumber(f));
    };
    // The width is counted in code page bytes, not UTF-8 ones: é takes two bytes in UTF-8 but one
    // in the field.
    return platform::isPrintableAscii(text) ? fits(text)
                                            : fits(platform::codePageFromUtf8(text).bytes);
}

// The home fields are the measure for every number, so for a work number the answer holds only
// while its fields are at least as wide.
bool fitsTheBook(const Phone& p) {
    return fitsField(p.area, Field::home_area) && fitsField(p.number, Field::home_phone);
}

BookValue nameValue(const store::AddressRecord& record) {
    return {"",
            {bookText(record, Field::family_name), bookText(record, Field::first_name), "",
             bookText(record, Field::title), ""}};
}

std::optional<BookValue> addressValue(VcardVersion version, const store::AddressRecord& record) {
    const auto get = [&](Field f) { return bookText(record, f); };
    const Street street{get(Field::street_no), get(Field::street)};
    const std::string line = streetLine(street);
    BookValue value{"",
                    {get(Field::po_box), "", line, get(Field::town), get(Field::province),
                     get(Field::postal_code), get(Field::country)}};
    if (std::all_of(value.components.begin(), value.components.end(),
                    [](const std::string& c) { return c.empty(); }))
        return std::nullopt;
    // Number "41" with "Gore Street East" splits back as it was and needs nothing more. Number "12
    // B" with "Main" would come back as "12" and "B Main", so the number is given apart too. The
    // full line stays in component 2 for readers that know neither form.
    if (splitStreet(line) != street) {
        if (version == VcardVersion::v4_0) {
            value.components.resize(18);
            value.components[10] = street.number;
            value.components[11] = street.name;
        } else {
            value.params = ";X-KARDELLO-NUMBER=" + paramValue(street.number);
        }
    }
    return value;
}

BookValue phoneValue(const Phone& phone) {
    const std::string text = phoneText(phone);
    // A number "613-555-0142" with no area code would read back as area 613; the parameter with an
    // empty area prevents that.
    return {readPhone(text) != phone ? ";X-KARDELLO-AREA=" + paramValue(phone.area) : "", {text}};
}

bool isDateText(std::string_view text) {
    return readMonthDay(text).has_value();
}

// Text that is no date is kept as it stands. For a date, the value is in the version's form, and
// the book's own wording goes along only when monthDayText would not give it back exactly.
BookValue dateValue(VcardVersion version, std::string_view text) {
    const auto date = readMonthDay(text);
    if (!date) return {version == VcardVersion::v4_0 ? ";VALUE=text" : "", {std::string(text)}};
    return {monthDayText(*date) != text ? ";X-KARDELLO-TEXT=" + paramValue(text) : "",
            {version == VcardVersion::v4_0 ? vcardDate(*date) : isoDate(*date)}};
}

std::string spouseLine(VcardVersion version, std::string_view spouse) {
    if (spouse.empty()) return "";
    // RELATED holds a URI unless told otherwise, so a plain name needs VALUE=text.
    return propertyLine(
        version, version == VcardVersion::v4_0 ? "RELATED;TYPE=spouse;VALUE=text" : "X-SPOUSE",
        {std::string(spouse)});
}

std::string phoneLine(VcardVersion version, std::string_view type, const Phone& phone) {
    if (phone == Phone{}) return "";
    const BookValue value = phoneValue(phone);
    return propertyLine(version, "TEL" + typeParam(version, type) + value.params, value.components);
}

std::string birthdayLine(VcardVersion version, std::string_view text) {
    if (text.empty()) return "";
    const BookValue value = dateValue(version, text);
    // In 4.0 BDAY can hold free text, so the name depends on the text only in the older versions.
    const bool standard = version == VcardVersion::v4_0 || isDateText(text);
    return propertyLine(version, (standard ? "BDAY" : "X-KARDELLO-BDAY") + value.params,
                        value.components);
}

std::string anniversaryLine(VcardVersion version, std::string_view text) {
    if (text.empty()) return "";
    const BookValue value = dateValue(version, text);
    // Unlike the birthday, one name per version serves for dates and free text alike.
    return propertyLine(
        version, (version == VcardVersion::v4_0 ? "ANNIVERSARY" : "X-ANNIVERSARY") + value.params,
        value.components);
}

} // namespace interchange
