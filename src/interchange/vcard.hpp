#pragma once

#include "interchange/source_name.hpp"
#include "interchange/vcard_lines.hpp"
#include "interchange/vcard_syntax.hpp"
#include "store/address_record.hpp"

#include <string>
#include <string_view>

namespace interchange {

// One record as one vCard (4.0 is RFC 6350; 3.0 RFC 2426 and 2.1 for older phones), UTF-8,
// lines ended with CR LF, with the UID when one is given. Where the book's text cannot be told
// from the standard value alone (a street number the street does not show, a birthday written
// "Jun 1", an area code in parentheses), the card carries it too: the street number and name
// components of RFC 9554 (X-KARDELLO-NUMBER in 3.0 and 2.1), an X-KARDELLO-TEXT or X-KARDELLO-AREA
// parameter. readVcard uses them only while they agree with the value, so a card changed
// elsewhere reads as changed. The book does not know whether its address is a home or a work
// address: the address has no TYPE.
std::string formatVcard(const store::AddressRecord& record,
                        VcardVersion version = VcardVersion::v4_0, std::string_view uid = "");

// The name of one card, as phones and programs write them: vCard 2.1, 3.0 or 4.0, or no VERSION.
SourceName readVcard(const CardLines& card);

// The name of the one card in `text`; MalformedInput when it holds no card or more than one.
SourceName readVcard(std::string_view text);

// The names of every card of a .vcf file that can be read; the others, and text outside the
// cards, are told in the file's `skipped`.
SourceFile readVcardFile(std::string_view file);

} // namespace interchange
