/*
 * Searches a loaded book by words and telephone digits. NameQuery folds its words once, at
 * construction, and matches folds each record's fields the same way, so both sides compare as
 * plain letters. findNames walks the sorted index and collects record numbers, and shownName turns
 * one record into text.
 */
#include "commands/find_names.hpp"

#include "platform/code_page/code_page_text.hpp"
#include "platform/code_page/near_letters.hpp"
#include "store/detail_lines.hpp"

#include <algorithm>

namespace commands {

using store::Field;

NameQuery::NameQuery(const std::vector<std::string>& words, std::optional<std::string_view> phone) {
    // Typed in UTF-8, the words are held as the book writes its letters (ł as l).
    for (const std::string& word : words)
        words_.push_back(platform::plainLetters(platform::codePageFromUtf8(word).bytes));
    if (phone) phone_ = digitsOf(*phone);
}

bool NameQuery::matches(const store::AddressRecord& record) const {
    std::vector<std::string> fields;
    for (int i = 0; i < store::kFieldCount; ++i)
        fields.push_back(platform::plainLetters(store::trimTrailingBlanks(record.field(i))));
    // Every word needs a field that contains it, but different words may be found in different
    // fields; a query without words passes every record on to the telephone test.
    for (const std::string& word : words_)
        if (std::none_of(fields.begin(), fields.end(), [&](const std::string& field) {
                return field.find(word) != std::string::npos;
            }))
            return false;
    if (!phone_) return true;
    for (const auto& [area, number] : {std::pair{Field::home_area, Field::home_phone},
                                       std::pair{Field::work_area, Field::work_phone}}) {
        const std::string digits = digitsOf(record.field(number));
        // With area 613 and number 555-0100, the queries 5550100 and 6135550100 match and 0100
        // does not. An empty number is skipped, so a telephone given without digits matches
        // nobody.
        if (!digits.empty() &&
            (*phone_ == digits || *phone_ == digitsOf(record.field(area)) + digits))
            return true;
    }
    return false;
}

std::string digitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

std::vector<int> findNames(const std::vector<store::AddressRecord>& records,
                           const store::SortIndex& index, const NameQuery& query, bool withOwner) {
    std::vector<int> found;
    const int count = static_cast<int>(records.size());
    // The owner's own entry stands at position 2, just before the first name.
    const int first = store::kFirstNamePosition - (withOwner ? 1 : 0);
    for (int p = first; p <= count; ++p) {
        const int r = index.position[static_cast<std::size_t>(p)];
        // Index entries outside the records read are passed over, which keeps r - 1 below inside
        // the vector: record 1 is element 0.
        if (r < store::kOwnerRecord || r > count) continue;
        if (query.matches(records[static_cast<std::size_t>(r - 1)])) found.push_back(r);
    }
    return found;
}

std::vector<std::string> shownName(const store::AddressRecord& record) {
    std::vector<std::string> lines = store::detailLines(store::trimmedFields(record));
    for (std::string& line : lines)
        line = platform::utf8FromCodePage(line);
    return lines;
}

} // namespace commands
