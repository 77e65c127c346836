/*
 * Gives the cards the book writes their UIDs and their text, and reads a card's UID back.
 */
#include "vdir/record_card.hpp"

#include "interchange/vcard.hpp"

namespace vdir {

std::string bookUid(std::string_view book, int n) {
    return "kardello-" + std::string(book) + "-" + std::to_string(n);
}

std::string cardUid(const interchange::CardLines& card) {
    // The first UID line wins; an empty value counts as none.
    for (const interchange::ContentLine& line : card.lines)
        if (line.name == "UID") return std::string(line.value);
    return "";
}

std::string recordCard(const store::AddressRecord& record, std::string_view uid) {
    return interchange::formatVcard(record, interchange::VcardVersion::v4_0, uid);
}

} // namespace vdir
