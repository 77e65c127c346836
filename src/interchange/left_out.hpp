#pragma once

#include "interchange/vcard_lines.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace interchange {

// What the report calls a property of a card that the book has no field for ("role", "instant
// messaging"), or nothing for one it reads, or passes over without a word (e-mail, web pages,
// photos, the writer's own bookkeeping). toldLeftOut looks the name up in the table itself.
std::optional<std::string_view> toldLeftOut(std::string_view name);
// Inline: every line of every card is asked, and most begin with no letter of theirs.
inline std::optional<std::string_view> leftOutProperty(std::string_view name) {
    if (name.empty()) return std::nullopt;
    switch (name.front()) {
    case 'R':
    case 'C':
    case 'G':
    case 'I':
    case 'X':
        return toldLeftOut(name);
    default:
        return std::nullopt;
    }
}

// A row of an Android contact that its 2.1 export writes as X-ANDROID-CUSTOM:
// vnd.android.cursor.item/relation;Jana;14;;...: the kind of row, its value and its type number.
struct AndroidItem {
    std::string kind; // "relation", "nickname", "contact_event", ...
    std::string value;
    std::string type;

    bool isSpouse() const { return kind == "relation" && type == "14"; }
    bool isAnniversary() const { return kind == "contact_event" && type == "1"; }
    // How the report names it.
    std::string what() const;
};

std::optional<AndroidItem> androidItem(const ContentLine& line, const std::string& decoded);

} // namespace interchange
