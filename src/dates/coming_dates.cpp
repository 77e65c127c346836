/*
 * Finds the days on which the dates of the book fall within a span, and writes them as lines of
 * text. comingDates reads the fields once through dateFields, hands those without a date to
 * noDates, and lays the others on the years of the span; dateLines then shows the result and must
 * be given the same first day. The parsers at the end take a text whole or not at all. No state is
 * kept between calls.
 */
#include "dates/coming_dates.hpp"

#include "platform/code_page/code_page_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace dates {

namespace {

using namespace std::chrono;
using store::Field;

// Indexed by weekday::c_encoding(), which counts from Sunday as 0, so the order matters.
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string filedName(const store::AddressRecord& record, int r) {
    const std::string family = fieldText(record, Field::family_name);
    const std::string first = fieldText(record, Field::first_name);
    if (family.empty() && first.empty()) return unnamed(record, r);
    // One of the two is empty here, so joining them gives the other alone, without a stray comma.
    if (family.empty() || first.empty()) return family + first;
    return family + ", " + first;
}

std::string phoneOf(const store::AddressRecord& record) {
    for (const auto& [area, number] : {std::pair{Field::home_area, Field::home_phone},
                                       std::pair{Field::work_area, Field::work_phone}}) {
        // The number decides, not the area code: a home area code without a home number gives way
        // to the work telephone.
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
    // The fallback is February 28 whatever the month was, so it fits only a February 29: that one
    // gives 2027-02-28 in 2027 and stays on the 29th in 2028.
    return date.ok() ? date : year_month_day{y, February, day{28}};
}

// A list starts on its first day: nothing in it lies before.
std::string aheadText(long ahead) {
    return ahead == 0 ? "today" : ahead == 1 ? "tomorrow" : "in " + std::to_string(ahead) + " days";
}

std::string yearsText(const ComingDate& date) {
    // The years must be set; dateLines tests that before it calls. They are not negative, as
    // comingDates starts no earlier than the field's own year.
    const int n = *date.years;
    if (date.kind == Kind::birthday) return n == 0 ? "born" : "turns " + std::to_string(n);
    return n == 0 ? "wedding" : std::to_string(n) + (n == 1 ? " year" : " years");
}

} // namespace

BookDates comingDates(const std::vector<store::AddressRecord>& records,
                      const store::SortIndex& index, year_month_day from, int days,
                      const Entries& entries) {
    BookDates out;
    const std::vector<DateField> fields = dateFields(records, index, entries);
    out.noDates = noDates(fields);
    // The first day counts as one of the days: 14 days from 2026-12-24 end on 2027-01-06, and 1
    // day ends where it starts.
    const sys_days last =
        std::min(sys_days{from} + std::chrono::days{days - 1}, sys_days{kLastDay});
    const year lastYear = year_month_day{last}.year();
    for (const DateField& field : fields) {
        if (!field.date) continue;
        year y = from.year();
        // A year later than the span leaves the loop below nothing to do, so nobody is listed
        // before being born.
        if (field.date->year) y = std::max(y, year{*field.date->year});
        for (; y <= lastYear; ++y) {
            const year_month_day when = inYear(*field.date, y);
            // Whole years are tried, so the first and last may put the date outside the span. With
            // 2026-12-24 to 2027-01-06, a January 3 is dropped for 2026 and kept for 2027. A span
            // of several years lists the same field once for each.
            if (sys_days{when} < sys_days{from} || sys_days{when} > last) continue;
            std::optional<int> age;
            if (field.date->year) age = static_cast<int>(y) - *field.date->year;
            out.coming.push_back({when, field.kind, field.record,
                                  filedName(*field.entry, field.record), phoneOf(*field.entry),
                                  age});
        }
    }
    // The book's order stands within a day.
    std::stable_sort(out.coming.begin(), out.coming.end(),
                     [](const ComingDate& a, const ComingDate& b) {
                         return sys_days{a.date} < sys_days{b.date};
                     });
    return out;
}

std::vector<std::string> dateLines(const std::vector<ComingDate>& dates, year_month_day from) {
    std::vector<std::string> ahead;
    // At least the 11 of the lists before, so that lines of a few weeks stay as they were.
    std::size_t width = 11;
    for (const ComingDate& date : dates) {
        // The column's width depends on all these texts, so they are made in a pass of their own.
        // "in 365 days" just fits the 11; "in 3650 days" widens the column to 12.
        ahead.push_back(aheadText((sys_days{date.date} - sys_days{from}).count()));
        width = std::max(width, ahead.back().size());
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const ComingDate& date = dates[i];
        char head[96];
        // Only the parts of bounded length go through the buffer, 31 characters plus the width;
        // the name is appended afterwards as a string, so that a long one is not cut.
        std::snprintf(head, sizeof head, "%s %04d-%02u-%02u  %-*s  %-11s  ",
                      kWeekdays[weekday{date.date}.c_encoding()],
                      static_cast<int>(date.date.year()), static_cast<unsigned>(date.date.month()),
                      static_cast<unsigned>(date.date.day()), static_cast<int>(width),
                      ahead[i].c_str(), kindName(date.kind));
        std::string line = head + date.name;
        if (!date.phone.empty()) line += "  " + date.phone;
        if (date.years) line += "  " + yearsText(date);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Names are read through each field's entry pointer, so the records given to dateFields must still
// exist. The result holds copies and needs them no longer.
std::vector<NoDate> noDates(const std::vector<DateField>& fields) {
    std::vector<NoDate> out;
    for (const DateField& field : fields)
        if (!field.date)
            out.push_back({field.kind, field.record, filedName(*field.entry, field.record),
                           platform::utf8FromCodePage(field.text)});
    return out;
}

std::string noDateLine(const NoDate& field) {
    return field.name + ": the " + kindName(field.kind) + " \"" + field.text +
           "\" reads as no date (record " + std::to_string(field.record) + ")";
}

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end is tested too: "14x" is
    // refused, as are an empty text and a number too large for an int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<year_month_day> isoDay(std::string_view text) {
    // The length is tested first, which keeps the subscripts and the substr calls below inside the
    // text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = wholeNumber(text.substr(0, 4)), m = wholeNumber(text.substr(5, 2)),
               d = wholeNumber(text.substr(8, 2));
    if (!y || !m || !d || *y < interchange::kFirstYear) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    // Catches what the pieces alone do not show, such as month 13 or a February 29 in 2026.
    return date.ok() ? std::optional(date) : std::nullopt;
}

year_month_day clockDay(std::string_view mmddyyyy) {
    const std::string mdy(mmddyyyy);
    // "12-24-2026" becomes "2026-12-24". The result is used without a test, so the text must be a
    // real day in that form, from kFirstYear on.
    return *isoDay(mdy.substr(6, 4) + "-" + mdy.substr(0, 2) + "-" + mdy.substr(3, 2));
}

} // namespace dates
