#include "interchange/vcard.hpp"

#include "interchange/card_groups.hpp"
#include "interchange/card_reader.hpp"
#include "interchange/card_values.hpp"
#include "interchange/malformed_input.hpp"

#include <algorithm>
#include <functional>

namespace interchange {

using store::Field;

std::string formatVcard(const store::AddressRecord& record, VcardVersion version,
                        std::string_view uid) {
    const auto get = [&](Field f) { return bookText(record, f); };
    std::string card = "BEGIN:VCARD\r\nVERSION:" + std::string(versionText(version)) + "\r\n";
    // The UID goes in as given: folded, but not escaped.
    if (!uid.empty()) card += foldLine("UID:" + std::string(uid));
    card += propertyLine(
        version, "FN",
        {joined({get(Field::title), get(Field::first_name), get(Field::family_name)}, " ")});
    card += propertyLine(version, "N", nameValue(record).components);
    card += spouseLine(version, get(Field::spouse));
    if (const auto address = addressValue(version, record))
        card += propertyLine(version, "ADR" + address->params, address->components);
    card += phoneLine(version, "home", {get(Field::home_area), get(Field::home_phone)});
    card += phoneLine(version, "work", {get(Field::work_area), get(Field::work_phone)});
    card += birthdayLine(version, get(Field::birthday));
    card += anniversaryLine(version, get(Field::anniversary));
    if (const std::string note = get(Field::note); !note.empty())
        card += propertyLine(version, "NOTE", {note});
    return card += "END:VCARD\r\n";
}

SourceName readVcard(const CardLines& card) {
    return readCard(card).name;
}

SourceName readVcard(std::string_view text) {
    const auto cards = splitCards(text);
    if (cards.size() != 1)
        throw MalformedInput(cards.empty() ? 1 : cards[1].line,
                             cards.empty() ? "no card here" : "a second card");
    return readVcard(cards.front());
}

SourceFile readVcardFile(std::string_view file) {
    SourceFile read;
    // Room for the names at once, as many as a book holds: a vector of 500 grown by doubling is
    // copied nine times, much of it into memory never touched before. No card is shorter than
    // its BEGIN and END lines: the file's size bounds the count, without a search of the file.
    constexpr std::size_t kShortestCard = sizeof("BEGIN:VCARD\rEND:VCARD") - 1;
    read.names.reserve(
        std::min(file.size() / kShortestCard, static_cast<std::size_t>(store::kMaxRecords)));
    std::vector<Problem> unreadable;
    GroupIndex groupIndex;
    std::vector<CardGroups> groupsOfNames; // one for each of read.names
    // Each card is read as soon as it ends, and dropped; the cards nested in it come after it.
    const std::function<void(CardLines&)> take = [&](CardLines& card) {
        try {
            CardGroups groups = readCardGroups(card);
            if (groups.group) {
                groupIndex.addGroupCard(groups);
                read.notes.push_back("line " + std::to_string(card.line) + ": the group " +
                                     *groups.group + " is no name: not added");
                return;
            }
            try {
                readCard(card, read.names.emplace_back());
            } catch (const MalformedInput&) {
                read.names.pop_back();
                throw;
            }
            groupsOfNames.push_back(std::move(groups));
            read.passedLines.insert(read.passedLines.end(), card.skippedLines.begin(),
                                    card.skippedLines.end());
        } catch (const MalformedInput& malformed) {
            unreadable.push_back({card.line, "this card cannot be read (line " +
                                                 std::to_string(malformed.line) + ": " +
                                                 malformed.reason + ")"});
        }
        for (CardLines& inner : card.nested)
            take(inner);
    };
    CardFile cards = readCardFile(file, take);
    for (std::size_t i = 0; i < read.names.size(); ++i)
        read.names[i].groups = groupIndex.groupsOf(groupsOfNames[i]);
    read.skipped = std::move(cards.skipped);
    read.skipped.insert(read.skipped.end(), unreadable.begin(), unreadable.end());
    std::sort(read.skipped.begin(), read.skipped.end(),
              [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return read;
}

} // namespace interchange
