/*
 * Finds plain words for vCard properties by their names, and takes Android's custom property apart
 * into its kind and values. Both lookups give nothing for a property they do not know.
 */
#include "interchange/left_out.hpp"

#include <array>
#include <utility>

namespace interchange {

// The comparison is exact, so the name must come in upper case: "role" finds nothing. The view
// returned points at a literal and stays valid after the call.
std::optional<std::string_view> toldLeftOut(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTold{{
        {"ROLE", "role"},
        {"CATEGORIES", "categories"},
        {"GENDER", "gender"},
        {"GEO", "geographic position"},
        {"IMPP", "instant messaging"},
        {"X-JABBER", "instant messaging"},
        {"X-AIM", "instant messaging"},
        {"X-SKYPE", "instant messaging"},
        {"X-SKYPE-USERNAME", "instant messaging"},
        {"X-ICQ", "instant messaging"},
        {"X-MSN", "instant messaging"},
        {"X-YAHOO", "instant messaging"},
        {"X-GOOGLE-TALK", "instant messaging"},
        {"X-GADUGADU", "instant messaging"},
        {"X-QQ", "instant messaging"},
        {"X-KADDRESSBOOK-X-IMADDRESS", "instant messaging"},
        {"X-KADDRESSBOOK-X-PROFESSION", "profession"},
        {"X-KADDRESSBOOK-X-OFFICE", "office"},
        {"X-KADDRESSBOOK-X-MANAGERSNAME", "manager"},
        {"X-KADDRESSBOOK-X-ASSISTANTSNAME", "assistant"},
        {"X-EVOLUTION-MANAGER", "manager"},
        {"X-EVOLUTION-ASSISTANT", "assistant"},
    }};
    for (const auto& [property, what] : kTold)
        if (property == name) return what;
    return std::nullopt;
}

// Two kinds have words of their own; another, such as "nickname", is given back as it stands.
std::string AndroidItem::what() const {
    if (kind == "relation") return "related person";
    if (kind == "contact_event") return "date";
    return kind;
}

std::optional<AndroidItem> androidItem(const ContentLine& line, const std::string& decoded) {
    constexpr std::string_view kPrefix = "vnd.android.cursor.item/";
    if (line.name != "X-ANDROID-CUSTOM") return std::nullopt;
    const std::vector<std::string> parts = rawComponents(decoded);
    // The second component is read below, so it must be there; a missing third one becomes "".
    if (parts.size() < 2 || !parts[0].starts_with(kPrefix)) return std::nullopt;
    // Unescaped only after the split, or an escaped semicolon within the value would be taken for
    // a separator. From "vnd.android.cursor.item/nickname" the kind keeps "nickname".
    return AndroidItem{parts[0].substr(kPrefix.size()), unescapeText(parts[1]),
                       parts.size() > 2 ? parts[2] : ""};
}

} // namespace interchange
