#pragma once

#include "store/address_record.hpp"
#include "store/sort_index.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dates {

// The birthdays and anniversaries of the names at sorted positions 3 on (`records` holds records 1
// to recordCount) that `chosen` takes, as an iCalendar file (RFC 5545): one yearly all-day event
// for each field that reads as a date, summed up as "Birthday: Ann Mills". Its UID is made of
// `bookId`, the record number and the kind of date, so that a calendar given a later export
// replaces each event instead of doubling it. `stamp` is the export's time, "YYYYMMDDTHHMMSSZ".
struct Calendar {
    std::string text;
    int events = 0;
};
Calendar
formatCalendar(const std::vector<store::AddressRecord>& records, const store::SortIndex& index,
               std::string_view bookId, std::string_view stamp,
               const std::function<bool(int position, const store::AddressRecord&)>& chosen);

} // namespace dates
