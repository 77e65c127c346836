/*
 * Walks the sorted index and gathers the birthday and anniversary fields that hold something, each
 * with the date read from it or none. The list and the calendar both start from dateFields, so the
 * same choice of entries gives them the same fields in the same order.
 */
#include "dates/date_fields.hpp"

#include "platform/code_page/code_page_text.hpp"

namespace dates {

namespace {

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // A field of blanks alone counts as empty; without this test substr would throw.
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace

std::vector<DateField> dateFields(const std::vector<store::AddressRecord>& records,
                                  const store::SortIndex& index, const Entries& entries) {
    std::vector<DateField> out;
    const int count = static_cast<int>(records.size());
    // The owner's own entry stands at position 2, just before the first name.
    const int first = store::kFirstNamePosition - (entries.withOwner ? 1 : 0);
    for (int p = first; p <= count; ++p) {
        const int r = index.position[static_cast<std::size_t>(p)];
        if (r < store::kReservedRecords || r > count) continue;
        // Record numbers start at 1 and the vector at 0; the test above keeps the subscript within
        // the records.
        const store::AddressRecord& record = records[static_cast<std::size_t>(r - 1)];
        // The owner's entry depends on withOwner alone and is not put to `chosen`. An empty
        // function is tested first, as calling it would throw.
        if (p >= store::kFirstNamePosition && entries.chosen && !entries.chosen(p, record))
            continue;
        for (const auto& [kind, field] :
             {std::pair{Kind::birthday, store::Field::birthday},
              std::pair{Kind::anniversary, store::Field::anniversary}}) {
            // A blank typed before the month is no reason to lose the date.
            std::string text = trimmed(record.field(field));
            if (text.empty()) continue;
            auto date = interchange::readMonthDay(text);
            // The date is read before this line because the text is moved away here. The pointer
            // leads into the caller's vector, which must outlive the result and stay unchanged.
            out.push_back({kind, r, &record, std::move(text), date});
        }
    }
    return out;
}

const char* kindName(Kind kind) {
    return kind == Kind::birthday ? "birthday" : "anniversary";
}

std::string unnamed(const store::AddressRecord& record, int r) {
    const std::string spouse = fieldText(record, store::Field::spouse);
    return spouse.empty() ? "record " + std::to_string(r) : spouse;
}

std::string fieldText(const store::AddressRecord& record, store::Field f) {
    return platform::utf8FromCodePage(store::trimTrailingBlanks(record.field(f)));
}

} // namespace dates
