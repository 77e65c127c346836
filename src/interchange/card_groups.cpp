/*
 * Finds out which groups a card or table row belongs to, and matches those groups with the ones
 * the user chose or wants listed. Group names are compared by groupKey() and card identities by
 * memberId(), so both sides of a comparison must go through the same function. Group cards name
 * their members by UID, so all of them have to be in the GroupIndex before groupsOf() is asked
 * about a card. The resulting lists go to GroupChoice, which decides whether a name is taken, or
 * to GroupCensus, which counts them.
 */
#include "interchange/card_groups.hpp"

#include "interchange/ascii_letters.hpp"
#include "interchange/counted.hpp"
#include "platform/code_page/latin_letters.hpp"
#include "store/address_record.hpp"

#include <algorithm>

namespace interchange {

namespace {

// Trimmed with loops: find_first_not_of asks memchr at each byte.
std::string_view trimmedView(std::string_view text) {
    // Only spaces and tabs are blank here; a line break inside a value stays. A text of blanks
    // alone is emptied by the first loop.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // Still a view into the caller's bytes, good only as long as they are; trimmed() makes a copy
    // to keep.
    return text;
}

std::string trimmed(std::string_view text) {
    return std::string(trimmedView(text));
}

// Adds the name unless a name alike is there already.
void addOnce(std::vector<std::string>& names, std::string name) {
    // The spelling that came first stays: after "Friends", "FRIENDS" is dropped. An empty key, as
    // between two commas in a row, adds nothing.
    const std::string key = groupKey(name);
    if (key.empty() || std::any_of(names.begin(), names.end(),
                                   [&](const std::string& n) { return groupKey(n) == key; }))
        return;
    names.push_back(std::move(name));
}

} // namespace

// One pass over the lines, in whatever order they come. KIND may follow the members, so members
// are collected from every card and thrown away at the end if it is no group.
CardGroups readCardGroups(const CardLines& card) {
    CardGroups groups;
    bool isGroup = false;
    const ContentLine* fn = nullptr; // the first of each
    const ContentLine* n = nullptr;
    for (const ContentLine& line : card.lines) {
        if (line.name == "CATEGORIES") {
            // 3.0 and 4.0 part them with commas; some 2.1 writers with semicolons.
            const Components parts(line.decoded(), true);
            // The outer loop takes the parts between semicolons, the inner one those between
            // commas, so "Family,Work;Club" gives three groups.
            for (std::size_t i = 0; i < parts.size(); ++i)
                for (std::size_t j = 0; j < parts.pieces(i); ++j)
                    addOnce(groups.categories, trimmed(parts.piece(i, j)));
        } else if (line.name == "UID") {
            groups.uid = memberId(line.value);
        } else if (line.name == "KIND" || line.name == "X-ADDRESSBOOKSERVER-KIND") {
            // A later KIND line replaces an earlier one, and a value other than "group", in any
            // case, makes this an ordinary card.
            isGroup = sameLetters(trimmedView(line.value), "group");
        } else if (line.name == "MEMBER" || line.name == "X-ADDRESSBOOKSERVER-MEMBER") {
            groups.members.push_back(memberId(line.value));
        } else if ((line.name == "FN" && !fn) || (line.name == "N" && !n)) {
            // Read only of a group, below; what reading them tells of any card (a character set
            // that cannot be read) is told here, in the card's order.
            if (line.firstParam("CHARSET")) line.decoded();
            (line.name == "FN" ? fn : n) = &line;
        }
    }
    // `group` stays unset for an ordinary card, which is how addGroupCard() knows to pass it over.
    if (!isGroup) {
        groups.members.clear();
        return groups;
    }
    std::optional<std::string> fullName, familyName;
    if (fn) fullName = trimmed(unescapeText(fn->decoded()));
    if (n) {
        const Components parts(n->decoded(), true);
        familyName = trimmed(parts.piece(0, 0));
    }
    // FN comes first; when it is missing or blank, the first part of N serves, so "N:Friends;;;;"
    // gives "Friends". With neither, the name is empty but set: still a group card, whose name
    // addOnce() later drops.
    groups.group = fullName && !fullName->empty() ? *fullName : familyName.value_or("");
    return groups;
}

// UID and MEMBER values both pass through here, so that "URN:UUID:AB-12" in a group card finds the
// card whose UID is "ab-12".
std::string memberId(std::string_view uid) {
    // Every card has its UID read so: the prefix left out before the one copy.
    constexpr std::string_view kUrn = "urn:uuid:";
    std::string_view id = trimmedView(uid);
    if (id.size() >= kUrn.size() && sameLetters(id.substr(0, kUrn.size()), kUrn))
        id.remove_prefix(kUrn.size());
    return asciiLower(id);
}

std::string groupKey(std::string_view name) {
    return platform::foldedLetters(trimmed(name));
}

std::vector<std::string> labelGroups(std::string_view cell) {
    std::vector<std::string> groups;
    // Either sign marks Google's way of writing labels; any other cell is parted at semicolons. "*
    // myContacts ::: Friends" gives "myContacts" and "Friends".
    const bool google = cell.find(" ::: ") != std::string_view::npos || cell.starts_with("* ");
    const std::string_view separator = google ? " ::: " : ";";
    // When no separator is left, `end` is the cell's size and the next start lies beyond it, which
    // ends the loop. An empty cell or one ending in a separator gives one empty piece, which
    // addOnce() drops.
    for (std::size_t start = 0; start <= cell.size();) {
        const auto end = std::min(cell.find(separator, start), cell.size());
        std::string one = trimmed(cell.substr(start, end - start));
        if (google && one.starts_with("* ")) one = trimmed(std::string_view(one).substr(2));
        addOnce(groups, std::move(one));
        start = end + separator.size();
    }
    return groups;
}

void GroupIndex::addGroupCard(const CardGroups& groupCard) {
    if (!groupCard.group) return;
    // A member without an identity is skipped, or every card lacking a UID would seem to belong to
    // the group. Repeated names are kept here and dropped in groupsOf().
    for (const std::string& member : groupCard.members)
        if (!member.empty()) byMember_[member].push_back(*groupCard.group);
}

// The card's own categories come first, then the group cards that list it. A group named in both
// ways appears once, in the spelling of the category.
std::vector<std::string> GroupIndex::groupsOf(const CardGroups& card) const {
    std::vector<std::string> groups = card.categories;
    if (const auto found = byMember_.find(card.uid); !card.uid.empty() && found != byMember_.end())
        for (const std::string& group : found->second)
            addOnce(groups, group);
    return groups;
}

GroupChoice::GroupChoice(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        keys_.push_back(groupKey(name));
}

// One matching group is enough, and the comparison is by key, so case and marks in what the user
// typed do not matter.
bool GroupChoice::takes(const std::vector<std::string>& groups) const {
    if (all()) return true;
    return std::any_of(groups.begin(), groups.end(), [&](const std::string& group) {
        return std::find(keys_.begin(), keys_.end(), groupKey(group)) != keys_.end();
    });
}

// Expects no group twice in one list, or the card would be counted twice; readCardGroups(),
// labelGroups() and groupsOf() see to that with addOnce(). The spelling met first becomes the name
// shown for the key.
void GroupCensus::count(const std::vector<std::string>& groups, bool inBook) {
    for (const std::string& group : groups) {
        Count& c = byKey_[groupKey(group)];
        if (c.name.empty()) c.name = group;
        ++c.cards;
        if (!inBook) ++c.notInBook;
    }
}

// `one` and `many` are the caller's words for what was counted. The line about the room in the
// book comes last, and also when no group was found.
std::vector<std::string> GroupCensus::lines(std::string_view one, std::string_view many,
                                            int room) const {
    std::vector<std::string> out;
    if (byKey_.empty()) out.push_back("None of the " + std::string(many) + " names a group.");
    for (const auto& [key, c] : byKey_)
        out.push_back(c.name + ": " + counted(static_cast<std::size_t>(c.cards), one, many) + ", " +
                      std::to_string(c.notInBook) + " not in the book");
    out.push_back("The book has room for " + std::to_string(room) + " more (" +
                  std::to_string(store::kMaxRecords) + " names in all).");
    return out;
}

} // namespace interchange
