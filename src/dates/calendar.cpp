#include "dates/calendar.hpp"

#include "interchange/vcard_lines.hpp"

#include <cstdio>

namespace dates {

namespace {

using store::Field;

// The first year of an event whose field gives none: a leap year, so that February 29 has one.
constexpr int kNoYear = 2000;

// "Ann Mills", as people say it; else what the entry has.
std::string spokenName(const store::AddressRecord& record, int r) {
    const std::string first = fieldText(record, Field::first_name);
    const std::string family = fieldText(record, Field::family_name);
    if (first.empty() && family.empty()) return unnamed(record, r);
    return first.empty() || family.empty() ? first + family : first + " " + family;
}

std::string event(const DateField& field, const CalendarSettings& settings) {
    const interchange::MonthDay& date = *field.date;
    char start[16];
    std::snprintf(start, sizeof start, "%04d%02d%02d", date.year.value_or(kNoYear), date.month,
                  date.day);
    // February 29 falls on the last day of February: the 28th in the years without a 29th.
    const bool leapDay = date.month == 2 && date.day == 29;
    const std::string summary = (field.kind == Kind::birthday ? "Birthday: " : "Anniversary: ") +
                                spokenName(*field.entry, field.record);
    std::string out = "BEGIN:VEVENT\r\n";
    out += interchange::foldLine("UID:kardello-" + std::string(settings.bookId) + "-" +
                                 std::to_string(field.record) + "-" + kindName(field.kind));
    out += "DTSTAMP:" + std::string(settings.stamp) + "\r\n";
    out += "DTSTART;VALUE=DATE:" + std::string(start) + "\r\n";
    out += leapDay ? "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\n" : "RRULE:FREQ=YEARLY\r\n";
    out += interchange::foldLine("SUMMARY:" + interchange::escapeText(summary));
    out += "TRANSP:TRANSPARENT\r\n";
    if (settings.alarmDays) {
        // From the start of the event's day; on the day itself, at its start.
        const std::string trigger =
            *settings.alarmDays == 0 ? "PT0S" : "-P" + std::to_string(*settings.alarmDays) + "D";
        out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
        out += interchange::foldLine("DESCRIPTION:" + interchange::escapeText(summary));
        out += "TRIGGER:" + trigger + "\r\nEND:VALARM\r\n";
    }
    out += "END:VEVENT\r\n";
    return out;
}

} // namespace

Calendar formatCalendar(const std::vector<store::AddressRecord>& records,
                        const store::SortIndex& index, const Entries& entries,
                        const CalendarSettings& settings) {
    Calendar out;
    out.text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kardello//Kardello//EN\r\n"
               "CALSCALE:GREGORIAN\r\nX-WR-CALNAME:Birthdays and anniversaries\r\n";
    const std::vector<DateField> fields = dateFields(records, index, entries);
    for (const DateField& field : fields) {
        if (!field.date) continue;
        out.text += event(field, settings);
        ++out.events;
    }
    out.text += "END:VCALENDAR\r\n";
    out.noDates = noDates(fields);
    return out;
}

} // namespace dates
