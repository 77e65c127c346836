#pragma once

#include "dates/date_fields.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dates {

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

// The last day a list can show: that of the last year a date may give.
constexpr std::chrono::year_month_day kLastDay{std::chrono::year{interchange::kLastYear},
                                               std::chrono::December, std::chrono::day{31}};

// Every time a birthday or anniversary of the entries taken falls on `from` or one of the
// `days` - 1 days after it, up to kLastDay; a date that gives a year falls from that year on.
// One that reads as no date is never guessed. A February 29 falls on February 28 in a year
// without one.
BookDates comingDates(const std::vector<store::AddressRecord>& records,
                      const store::SortIndex& index, std::chrono::year_month_day from, int days,
                      const Entries& entries = {});

// The list's lines, how far ahead told from `from`, that column as wide as its widest text:
// "Thu 2026-12-24  today        birthday     Mills, Ann  (613) 555-0100  turns 40".
std::vector<std::string> dateLines(const std::vector<ComingDate>& dates,
                                   std::chrono::year_month_day from);

// The fields that read as no date.
std::vector<NoDate> noDates(const std::vector<DateField>& fields);
// One line of --check: "Mills, Ann: the birthday "ask Bob" reads as no date (record 3)".
std::string noDateLine(const NoDate& field);

// A whole number written in digits ("14", "-1"), or none.
std::optional<int> wholeNumber(std::string_view text);
// A day written "YYYY-MM-DD" of the years a date may give, or none.
std::optional<std::chrono::year_month_day> isoDay(std::string_view text);
// The day of the program's clock, "MM-DD-YYYY".
std::chrono::year_month_day clockDay(std::string_view mmddyyyy);

} // namespace dates
