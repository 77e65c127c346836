#include "dates/calendar.hpp"

#include "interchange/month_day.hpp"
#include "interchange/vcard_lines.hpp"
#include "platform/code_page/code_page_text.hpp"

#include <cstdio>

namespace dates {

namespace {

using store::Field;

// The first year of an event whose field gives none: a leap year, so that February 29 has one.
constexpr int kNoYear = 2000;

std::string fieldText(const store::AddressRecord& record, Field f) {
    return platform::utf8FromCodePage(store::trimTrailingBlanks(record.field(f)));
}

// "Ann Mills", as people say it.
std::string spokenName(const store::AddressRecord& record) {
    const std::string first = fieldText(record, Field::first_name);
    const std::string family = fieldText(record, Field::family_name);
    return first.empty() || family.empty() ? first + family : first + " " + family;
}

std::string event(const store::AddressRecord& record, int r, std::string_view kind,
                  const interchange::MonthDay& date, std::string_view bookId,
                  std::string_view stamp) {
    char start[16];
    std::snprintf(start, sizeof start, "%04d%02d%02d", date.year.value_or(kNoYear), date.month,
                  date.day);
    // February 29 falls on the last day of February: the 28th in the years without a 29th.
    const bool leapDay = date.month == 2 && date.day == 29;
    std::string out = "BEGIN:VEVENT\r\n";
    out += interchange::foldLine("UID:kardello-" + std::string(bookId) + "-" + std::to_string(r) +
                                 "-" + std::string(kind));
    out += "DTSTAMP:" + std::string(stamp) + "\r\n";
    out += "DTSTART;VALUE=DATE:" + std::string(start) + "\r\n";
    out += leapDay ? "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\n" : "RRULE:FREQ=YEARLY\r\n";
    const std::string title = kind == "birthday" ? "Birthday: " : "Anniversary: ";
    out += interchange::foldLine("SUMMARY:" + interchange::escapeText(title + spokenName(record)));
    out += "TRANSP:TRANSPARENT\r\n";
    out += "END:VEVENT\r\n";
    return out;
}

} // namespace

Calendar
formatCalendar(const std::vector<store::AddressRecord>& records, const store::SortIndex& index,
               std::string_view bookId, std::string_view stamp,
               const std::function<bool(int position, const store::AddressRecord&)>& chosen) {
    Calendar out;
    out.text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kardello//Kardello//EN\r\n"
               "CALSCALE:GREGORIAN\r\n";
    const int count = static_cast<int>(records.size());
    for (int p = store::kFirstNamePosition; p <= count; ++p) {
        const int r = index.position[static_cast<std::size_t>(p)];
        if (r <= store::kReservedRecords || r > count) continue;
        const store::AddressRecord& record = records[static_cast<std::size_t>(r - 1)];
        if (!chosen(p, record)) continue;
        for (const auto& [kind, field] :
             {std::pair{"birthday", Field::birthday}, std::pair{"anniversary", Field::anniversary}})
            if (const auto date =
                    interchange::readMonthDay(store::trimTrailingBlanks(record.field(field)))) {
                out.text += event(record, r, kind, *date, bookId, stamp);
                ++out.events;
            }
    }
    out.text += "END:VCALENDAR\r\n";
    return out;
}

} // namespace dates
