#include "dates/coming_dates.hpp"

#include "interchange/month_day.hpp"
#include "platform/code_page/code_page_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace dates {

namespace {

using namespace std::chrono;
using store::Field;

constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string fieldText(const store::AddressRecord& record, Field f) {
    return platform::utf8FromCodePage(store::trimTrailingBlanks(record.field(f)));
}

std::string filedName(const store::AddressRecord& record) {
    const std::string family = fieldText(record, Field::family_name);
    const std::string first = fieldText(record, Field::first_name);
    if (family.empty() || first.empty()) return family + first;
    return family + ", " + first;
}

std::string phoneOf(const store::AddressRecord& record) {
    for (const auto& [area, number] : {std::pair{Field::home_area, Field::home_phone},
                                       std::pair{Field::work_area, Field::work_phone}}) {
        const std::string n = fieldText(record, number);
        if (n.empty()) continue;
        const std::string a = fieldText(record, area);
        return a.empty() ? n : "(" + a + ") " + n;
    }
    return "";
}

// Where a month and day fall in a year: February 29 on February 28 where the year has none.
year_month_day inYear(const interchange::MonthDay& d, year y) {
    const year_month_day date{y, month{static_cast<unsigned>(d.month)},
                              day{static_cast<unsigned>(d.day)}};
    return date.ok() ? date : year_month_day{y, February, day{28}};
}

// The first time on or after `from` that the date falls.
year_month_day nextTime(const interchange::MonthDay& d, year_month_day from) {
    const year_month_day thisYear = inYear(d, from.year());
    return sys_days{thisYear} >= sys_days{from} ? thisYear : inYear(d, from.year() + years{1});
}

} // namespace

BookDates comingDates(const std::vector<store::AddressRecord>& records,
                      const store::SortIndex& index, year_month_day from, int days) {
    BookDates out;
    const int count = static_cast<int>(records.size());
    const sys_days last = sys_days{from} + std::chrono::days{days - 1};
    for (int p = store::kFirstNamePosition; p <= count; ++p) {
        const int r = index.position[static_cast<std::size_t>(p)];
        if (r <= store::kReservedRecords || r > count) continue;
        const store::AddressRecord& record = records[static_cast<std::size_t>(r - 1)];
        for (const auto& [kind, field] : {std::pair{Kind::birthday, Field::birthday},
                                          std::pair{Kind::anniversary, Field::anniversary}}) {
            const std::string text = store::trimTrailingBlanks(record.field(field));
            if (text.empty()) continue;
            const auto date = interchange::readMonthDay(text);
            if (!date) {
                out.noDates.push_back({kind, r, filedName(record), fieldText(record, field)});
                continue;
            }
            const year_month_day when = nextTime(*date, from);
            if (days < 1 || sys_days{when} > last) continue;
            std::optional<int> age;
            if (date->year && *date->year <= static_cast<int>(when.year()))
                age = static_cast<int>(when.year()) - *date->year;
            out.coming.push_back({when, kind, r, filedName(record), phoneOf(record), age});
        }
    }
    // The book's order stands within a day.
    std::stable_sort(out.coming.begin(), out.coming.end(),
                     [](const ComingDate& a, const ComingDate& b) {
                         return sys_days{a.date} < sys_days{b.date};
                     });
    return out;
}

std::string dateLine(const ComingDate& date, year_month_day today) {
    const auto ahead = (sys_days{date.date} - sys_days{today}).count();
    char when[32];
    std::snprintf(when, sizeof when, "%s %04d-%02u-%02u",
                  kWeekdays[weekday{date.date}.c_encoding()], static_cast<int>(date.date.year()),
                  static_cast<unsigned>(date.date.month()), static_cast<unsigned>(date.date.day()));
    // From today, also for a list that starts another day (--from).
    const std::string inDays = ahead == 0    ? "today"
                               : ahead == 1  ? "tomorrow"
                               : ahead == -1 ? "yesterday"
                               : ahead > 0   ? "in " + std::to_string(ahead) + " days"
                                             : std::to_string(-ahead) + " days ago";
    char head[96];
    std::snprintf(head, sizeof head, "%s  %-11s  %-11s  ", when, inDays.c_str(),
                  date.kind == Kind::birthday ? "birthday" : "anniversary");
    std::string line = head + date.name;
    if (!date.phone.empty()) line += "  " + date.phone;
    if (date.years)
        line += date.kind == Kind::birthday
                    ? "  turns " + std::to_string(*date.years)
                    : "  " + std::to_string(*date.years) + (*date.years == 1 ? " year" : " years");
    return line;
}

std::string noDateLine(const NoDate& field) {
    return field.name + ": the " + (field.kind == Kind::birthday ? "birthday" : "anniversary") +
           " \"" + field.text + "\" reads as no date (record " + std::to_string(field.record) + ")";
}

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<year_month_day> isoDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = wholeNumber(text.substr(0, 4)), m = wholeNumber(text.substr(5, 2)),
               d = wholeNumber(text.substr(8, 2));
    if (!y || !m || !d) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    return date.ok() ? std::optional(date) : std::nullopt;
}

year_month_day clockDay(std::string_view mmddyyyy) {
    const std::string mdy(mmddyyyy);
    return *isoDay(mdy.substr(6, 4) + "-" + mdy.substr(0, 2) + "-" + mdy.substr(3, 2));
}

} // namespace dates
