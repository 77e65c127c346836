#pragma once

#include "interchange/vcard_syntax.hpp"
#include "store/address_record.hpp"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// The parts that are not empty, parted by `separator`.
std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator);

// A field of the record without its trailing blanks, as UTF-8.
std::string bookText(const store::AddressRecord& record, store::Field f);

// The street number and the street, as the street line of an address shows them.
struct Street {
    std::string number, name;
    friend bool operator==(const Street&, const Street&) = default;
};

std::string streetLine(const Street& s);
// "41 Gore Street East" is number 41 of Gore Street East; a line that does not begin with a
// number is all street.
Street splitStreet(std::string_view line);

// A telephone number with its area code, as "(613) 555-0142".
struct Phone {
    std::string area, number;
    friend bool operator==(const Phone&, const Phone&) = default;
};

std::string phoneText(const Phone& p);
// "(613) 555-0142", or ten digits of a North American number in any writing (+1 613 555 0142,
// 613.555.0142); any other number is all number.
Phone readPhone(std::string_view value);
// The number of a value whose X-KARDELLO-AREA names its area code, while the value still begins
// with that code.
std::optional<Phone> phoneOfArea(std::string_view value, const std::string& area);
// Whether the text fits the field whole, in code page 437.
bool fitsField(std::string_view text, store::Field f);
// Whether the area code and the number fit their fields whole.
bool fitsTheBook(const Phone& p);

// A property's value as the book writes it: the parameters it needs (";VALUE=text") and its
// components, not yet escaped.
struct BookValue {
    std::string params;
    std::vector<std::string> components;
};

// N: family name, first name, no middle name, title, no suffix.
BookValue nameValue(const store::AddressRecord& record);
// ADR, or nothing when the record has no address. Where the street line alone cannot tell the
// street number from the street (12 B Main, 17th Avenue), 4.0 gives them in the components of
// RFC 9554 and 3.0 and 2.1 in an X-KARDELLO-NUMBER parameter.
std::optional<BookValue> addressValue(VcardVersion version, const store::AddressRecord& record);
// TEL, with X-KARDELLO-AREA where the value alone would read as another area code.
BookValue phoneValue(const Phone& phone);
// A birthday or anniversary: a date when the text reads as one (with X-KARDELLO-TEXT where the
// date would read back as other text), else the text, which 4.0 marks VALUE=text.
BookValue dateValue(VcardVersion version, std::string_view text);
bool isDateText(std::string_view text);
// What the import tells of a birthday or anniversary `text` that is not empty and reads as no
// date, which the field keeps as it is (the field is free text, but the coming dates and the
// selections by month will not find it); nothing for one that reads as a date.
std::optional<std::string> noDateNote(store::Field f, std::string_view text);

// The lines the book writes for its fields in `version`, each ended with CR LF; empty where the
// fields are. 3.0 and 2.1 know no spouse and no anniversary, nor a birthday that is no date: they
// take X-SPOUSE, X-ANNIVERSARY and X-KARDELLO-BDAY, which address books read or pass over.
std::string spouseLine(VcardVersion version, std::string_view spouse);
std::string phoneLine(VcardVersion version, std::string_view type, const Phone& phone);
std::string birthdayLine(VcardVersion version, std::string_view text);
std::string anniversaryLine(VcardVersion version, std::string_view text);

} // namespace interchange
