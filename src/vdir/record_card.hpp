#pragma once

#include "interchange/vcard_lines.hpp"
#include "store/address_record.hpp"

#include <string>
#include <string_view>

namespace vdir {

// The UID of the card of record n: the book's identity and the number, which the record keeps for
// good. Every character is one vdirsyncer takes into a file name as it is.
std::string bookUid(std::string_view book, int n);

// The value of a card's UID line as written; empty when it has none.
std::string cardUid(const interchange::CardLines& card);

// The card the book writes for a name that has none: vCard 4.0, with its UID.
std::string recordCard(const store::AddressRecord& record, std::string_view uid);

} // namespace vdir
