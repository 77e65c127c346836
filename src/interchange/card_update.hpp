#pragma once

#include "interchange/vcard_lines.hpp"
#include "store/address_record.hpp"

#include <string>
#include <vector>

namespace interchange {

// A card with the book's changes written into it.
struct CardUpdate {
    std::string text;                  // the whole card, lines ended with CR LF
    std::vector<store::Field> changed; // the fields written from the book, in field order
};

// The card with each field in which `after` differs from `before` written from `after`, in the
// card's own version, into the line the card gave that field from (N keeps its middle name and
// suffix, ADR the components of unchanged fields, TEL its types); FN follows a changed name. Every
// other line stays as written, byte for byte. A field the card has no line for gets the line the
// book writes; a field emptied loses its line, with the lines of its group (an Apple label).
CardUpdate updateCard(const CardLines& card, const store::AddressRecord& before,
                      const store::AddressRecord& after);

} // namespace interchange
