#pragma once

#include "interchange/vcard_lines.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// What a card says of groups: the groups it names itself in (CATEGORIES), or, for a group card
// (vCard 4.0 KIND:group, Apple's X-ADDRESSBOOKSERVER-KIND:group), the cards it holds.
struct CardGroups {
    std::vector<std::string> categories; // as written, each once
    std::string uid;                     // as memberId gives it
    std::optional<std::string> group;    // a group card's name (its FN, else its N)
    std::vector<std::string> members;    // a group card's MEMBERs, as memberId gives them
};

CardGroups readCardGroups(const CardLines& card);

// A UID as a MEMBER names it: "urn:uuid:A1B2" and Apple's plain "a1b2" are one card.
std::string memberId(std::string_view uid);

// A group's name as groups are compared: without case and marks.
std::string groupKey(std::string_view name);

// Google's Labels column ("* myContacts ::: Friends", its own groups starred) or Outlook's
// Categories ("Friends;Golf"), as a card's CATEGORIES would give them.
std::vector<std::string> labelGroups(std::string_view cell);

// Which groups each card of a file or folder belongs to: those it names, and those whose group
// cards hold it.
class GroupIndex {
public:
    void addGroupCard(const CardGroups& groupCard);
    // Its groups, each once, as first written.
    std::vector<std::string> groupsOf(const CardGroups& card) const;

private:
    std::map<std::string, std::vector<std::string>> byMember_; // group names, by memberId
};

// The groups a user chose by name; none chosen takes every card.
class GroupChoice {
public:
    GroupChoice() = default;
    explicit GroupChoice(const std::vector<std::string>& names);

    bool all() const { return keys_.empty(); }
    bool takes(const std::vector<std::string>& groups) const;

private:
    std::vector<std::string> keys_;
};

// How many cards each group holds, and how many of them the book lacks: what --list-groups shows.
class GroupCensus {
public:
    void count(const std::vector<std::string>& groups, bool inBook);
    // "Friends: 212 cards, 200 not in the book", by name; then the room the book has. `one` and
    // `many` name what is counted: "card" and "cards", "row" and "rows".
    std::vector<std::string> lines(std::string_view one, std::string_view many, int room) const;

private:
    struct Count {
        std::string name; // as first written
        int cards = 0, notInBook = 0;
    };
    std::map<std::string, Count> byKey_;
};

} // namespace interchange
