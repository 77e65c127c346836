#pragma once

#include "store/address_record.hpp"
#include "store/sort_index.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace commands {

// What kardello-find looks for. A name is found when each word stands in one of its fields (a
// word may be part of a longer one), letters compared without their case and marks, and, when a
// telephone is asked for, its home or work telephone has those digits, with its area code or
// without.
class NameQuery {
public:
    // `words` in UTF-8, as typed; `phone` any writing of a number ("(613) 555-0100").
    NameQuery(const std::vector<std::string>& words, std::optional<std::string_view> phone);

    bool matches(const store::AddressRecord& record) const;

private:
    std::vector<std::string> words_;   // plain letters of code page 437
    std::optional<std::string> phone_; // its digits
};

// The digits of a text, in their order.
std::string digitsOf(std::string_view text);

// The record numbers of the names found, in the book's order: the names from position 3 on, and
// the owner's own entry before them when `withOwner`; never record 1, the book's heading.
// `records` holds records 1 to recordCount.
std::vector<int> findNames(const std::vector<store::AddressRecord>& records,
                           const store::SortIndex& index, const NameQuery& query, bool withOwner);

// A name as the detail panel shows it: six lines of UTF-8 text.
std::vector<std::string> shownName(const store::AddressRecord& record);

} // namespace commands
