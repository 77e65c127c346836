#pragma once

#include "dates/coming_dates.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dates {

// What a calendar is made of besides the book.
struct CalendarSettings {
    std::string_view bookId;      // the book's identity, that every UID is made of
    std::string_view stamp;       // the export's time, "YYYYMMDDTHHMMSSZ"
    std::optional<int> alarmDays; // a display alarm this many days before each event
};

struct Calendar {
    std::string text;
    int events = 0;
    std::vector<NoDate> noDates; // the fields left out
};

// The birthdays and anniversaries of the entries taken, as an iCalendar file (RFC 5545): one
// yearly all-day event for each field that reads as a date, from its year when it gives one,
// summed up as "Birthday: Ann Mills". Its UID is made of the book's identity, the record number
// and the kind of date, so that a calendar given a later export replaces each event instead of
// doubling it.
Calendar formatCalendar(const std::vector<store::AddressRecord>& records,
                        const store::SortIndex& index, const Entries& entries,
                        const CalendarSettings& settings);

} // namespace dates
