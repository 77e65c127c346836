#pragma once

#include "interchange/source_name.hpp"
#include "interchange/vcard_lines.hpp"
#include "store/address_record.hpp"

#include <array>
#include <optional>

namespace interchange {

// Of each field, the index of the card's line it came from.
using FieldLines = std::array<std::optional<std::size_t>, store::kFieldCount>;

// A card read into the book's fields, and where on the card each field came from, so that a
// field can be written back to the line it was read from.
struct ReadCard {
    SourceName name;
    FieldLines from;     // index into the card's lines
    std::string initial; // the card's middle initial, which stands after the first name ("J.")
};

// What the book keeps of a card:
// - the family name, first name and title of N (of the ALTID alternative in Latin letters, when
//   there is one; a name in another script by the reading the card gives); a middle initial
//   after the first name when both fit the field; a card without a name is filed under its
//   company, or its FN;
// - the spouse (RELATED;TYPE=spouse, or the X- properties address books use, Android's too);
// - the home address, else the preferred one, else the first; of a post office box, its number;
// - the telephone numbers of choosePhones, never a fax, a pager or another kind no one answers;
// - the birthday, the anniversary, and the notes.
// The name's notes tell what is left out: other addresses and numbers, a middle name, suffix,
// nickname, company, department and job title, the properties of leftOutProperty, other related
// people and dates; and a birthday or anniversary that reads as no date.
ReadCard readCard(const CardLines& card);
// The name alone, read into `name` (empty) where it is to stay: the names of a file of 500 are
// not moved from one place to the next.
void readCard(const CardLines& card, SourceName& name);

} // namespace interchange
