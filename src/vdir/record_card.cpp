#include "vdir/record_card.hpp"

#include "interchange/vcard.hpp"

#include <cassert>

namespace vdir {

std::string bookUid(std::string_view book, int n) {
    return "kardello-" + std::string(book) + "-" + std::to_string(n);
}

std::string cardUid(const interchange::CardLines& card) {
    for (const interchange::ContentLine& line : card.lines)
        if (line.name == "UID") return line.value;
    return "";
}

std::string recordCard(const store::AddressRecord& record, std::string_view uid,
                       std::string_view carried) {
    constexpr std::string_view kHead = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    constexpr std::string_view kEnd = "END:VCARD\r\n";
    std::string card = interchange::formatVcard(record);
    assert(card.starts_with(kHead) && card.ends_with(kEnd));
    card.insert(card.size() - kEnd.size(), carried);
    card.insert(kHead.size(), interchange::foldLine("UID:" + std::string(uid)));
    return card;
}

} // namespace vdir
