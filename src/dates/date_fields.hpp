#pragma once

#include "interchange/month_day.hpp"
#include "store/address_record.hpp"
#include "store/sort_index.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dates {

enum class Kind { birthday, anniversary };

// Which entries a list or a calendar takes: the names at sorted positions 3 on that `chosen`
// takes (every one when it is empty), after the owner's own entry (record 2) when `withOwner`.
struct Entries {
    bool withOwner = false;
    std::function<bool(int position, const store::AddressRecord&)> chosen = {};
};

// A birthday or anniversary field that is not empty, with its blanks around it trimmed.
struct DateField {
    Kind kind;
    int record;
    const store::AddressRecord* entry;         // in the records given
    std::string text;                          // in code page 437
    std::optional<interchange::MonthDay> date; // none: it reads as no date
};

// The fields of the entries taken, in the book's order (`records` holds records 1 to
// recordCount). A field is read as the import reads it (interchange::readMonthDay).
std::vector<DateField> dateFields(const std::vector<store::AddressRecord>& records,
                                  const store::SortIndex& index, const Entries& entries);

// "birthday" or "anniversary".
const char* kindName(Kind kind);

// What an entry is called where it has no name: its spouse, else "record 7".
std::string unnamed(const store::AddressRecord& record, int r);

// A field's text in UTF-8, trailing blanks trimmed.
std::string fieldText(const store::AddressRecord& record, store::Field f);

} // namespace dates
