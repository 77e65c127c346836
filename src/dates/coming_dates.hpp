#pragma once

#include "store/address_record.hpp"
#include "store/sort_index.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dates {

enum class Kind { birthday, anniversary };

// A birthday or anniversary that falls in the days asked for.
struct ComingDate {
    std::chrono::year_month_day date; // where it falls this time
    Kind kind;
    int record;
    std::string name;         // as the book files it, "Mills, Ann", in UTF-8
    std::string phone;        // the home telephone, else the work one, "(613) 555-0100"
    std::optional<int> years; // the age, or the years married, when the field gives a year
};

// A birthday or anniversary field that holds something that reads as no date.
struct NoDate {
    Kind kind;
    int record;
    std::string name;
    std::string text; // the field, in UTF-8
};

struct BookDates {
    std::vector<ComingDate> coming; // by date, and in the book's order on one day
    std::vector<NoDate> noDates;    // in the book's order
};

// The birthdays and anniversaries of the names at sorted positions 3 on (`records` holds records
// 1 to recordCount) that fall on `from` or one of the `days` - 1 days after it. A field is read as
// the import reads it (interchange::readMonthDay); one that reads as no date is never guessed. A
// February 29 falls on February 28 in a year without one.
BookDates comingDates(const std::vector<store::AddressRecord>& records,
                      const store::SortIndex& index, std::chrono::year_month_day from, int days);

// One line of the list, how far ahead told from `today`:
// "Thu 2026-12-24  today        birthday     Mills, Ann  (613) 555-0100  turns 40".
std::string dateLine(const ComingDate& date, std::chrono::year_month_day today);

// One line of --check: "Mills, Ann: the birthday "ask Bob" reads as no date (record 3)".
std::string noDateLine(const NoDate& field);

// A whole number written in digits ("14", "-1"), or none.
std::optional<int> wholeNumber(std::string_view text);
// A day written "YYYY-MM-DD", or none when it is no day of the calendar.
std::optional<std::chrono::year_month_day> isoDay(std::string_view text);
// The day of the program's clock, "MM-DD-YYYY".
std::chrono::year_month_day clockDay(std::string_view mmddyyyy);

} // namespace dates
