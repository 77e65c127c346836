#pragma once

#include "interchange/source_name.hpp"
#include "interchange/vcard_lines.hpp"
#include "store/address_record.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// One record as one vCard 4.0 (RFC 6350), UTF-8, lines folded and ended with CR LF. Where the
// book's text cannot be told from the standard value alone (a street number the street does not
// show, a birthday written "Jun 1", an area code in parentheses), the card carries it too: the
// street number and name components of RFC 9554, an X-KARDELLO-TEXT or X-KARDELLO-AREA parameter.
// readVcard uses them only while they agree with the value, so a card changed elsewhere reads as
// changed.
std::string formatVcard(const store::AddressRecord& record);

// The name of one card, as phones and programs write them: vCard 2.1, 3.0 or 4.0, or no VERSION.
SourceName readVcard(const CardLines& card);
// The lines of a card that give none of the book's fields (an e-mail address, a photo, a second
// address or telephone), as written and ended with CR LF; VERSION, UID, PRODID, REV, FN and N are
// left out, and so is what belongs to a line that gives a field (its item1.X-ABLabel). A card
// written anew from the book carries them, so that what the book cannot hold stays on the phone.
std::string linesBeyondTheBook(const CardLines& card);

// The name of the one card in `text`; MalformedInput when it holds no card or more than one.
SourceName readVcard(std::string_view text);

// The names of every card of a .vcf file.
SourceFile readVcardFile(std::string_view file);

} // namespace interchange
