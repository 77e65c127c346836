#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace interchange {

// A birthday or anniversary: a month and a day, and the year when it is known.
struct MonthDay {
    int month = 0; // 1-12
    int day = 0;   // 1-31, valid for the month
    std::optional<int> year;

    friend bool operator==(const MonthDay&, const MonthDay&) = default;
};

// The years a date may give: the first full year of the Gregorian calendar to the last year of
// four digits. Calendar readers refuse the others, so a date outside them keeps no year.
constexpr int kFirstYear = 1583;
constexpr int kLastYear = 9999;
// The year Apple's contacts write for a date given without one.
constexpr int kNoYearMarker = 1604;

// The text of a birthday or anniversary field when it reads as a date: "June 1", "Jun 1",
// "June 1st", "Sept. 30", "6/1", "June 1 1970", "June 1, 1970", "6/1/1970", "1 June",
// "1. Jun 1970", and a card's "--0601" or "1970-06-01", in any case. A year outside kFirstYear
// to kLastYear, or kNoYearMarker, is read as none. The one reading of the book's dates, for the
// import, the export and the coming dates.
std::optional<MonthDay> readMonthDay(std::string_view text);

// The text a field gets for a date: the month's name and the day ("June 1"), the year after them
// when known, with the month's first three letters where that is too long for the field.
std::string monthDayText(const MonthDay& date);

// A vCard 4.0 date: --MMDD without the year, YYYYMMDD with it.
std::string vcardDate(const MonthDay& date);
// The date as 3.0 and 2.1 cards write it: --MM-DD without the year, YYYY-MM-DD with it.
std::string isoDate(const MonthDay& date);

// A vCard or ISO 8601 date: --MMDD, --MM-DD, YYYYMMDD or YYYY-MM-DD, a time after a T ignored.
std::optional<MonthDay> readVcardDate(std::string_view value);

} // namespace interchange
