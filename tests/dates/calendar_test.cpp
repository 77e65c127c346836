/*
 * Formats a small book as an iCalendar text and compares it whole, so the order of events, the
 * line ends and each property are all fixed by one string. The index decides the order of the
 * events, while the record number goes into their UIDs.
 */
#include "dates/calendar.hpp"

#include "support/store_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using store::AddressRecord;
using store::Field;
using testing_support::person;

// The first name is always Ann, which is why each summary ends in "Ann" and the family name.
AddressRecord dated(const std::string& family, const std::string& birthday,
                    const std::string& anniversary = "") {
    AddressRecord r = person(family, "Ann");
    r.setField(Field::birthday, birthday);
    r.setField(Field::anniversary, anniversary);
    return r;
}

TEST(Calendar, OneYearlyAllDayEventForEveryDateOfTheChosenNames) {
    std::vector<AddressRecord> records = {
        person("Head"),          person("Owner"),           dated("Mills", "Sep 18 1986", "5 Jan"),
        dated("Leap", "Feb 29"), dated("Noted", "ask Bob"), dated("Left", "June 1")};
    store::SortIndex index{};
    for (int p = 1; p <= 6; ++p)
        index.position[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p);
    // With the two swapped, Leap's event comes first yet keeps record number 4 in its UID, which
    // shows that refiling a name does not change its identity.
    index.position[3] = 4; // Leap filed before Mills
    index.position[4] = 3;
    const auto [text, events, left] = dates::formatCalendar(
        records, index,
        {.chosen =
             [](int, const AddressRecord& r) {
                 // The blanks come off first, so a padded field still equals the plain name.
                 return store::trimTrailingBlanks(r.field(Field::family_name)) != "Left";
             }},
        {.bookId = "0123abcd", .stamp = "20261224T120000Z", .alarmDays = {}});
    const std::string event = "BEGIN:VEVENT\r\nUID:kardello-0123abcd-";
    // A date without a year starts in 2000, a leap year, so February 29 exists there. Its rule
    // asks for the last day of February, which gives the 28th in common years.
    EXPECT_EQ(text,
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kardello//Kardello//EN\r\n"
              "CALSCALE:GREGORIAN\r\nX-WR-CALNAME:Birthdays and anniversaries\r\n" +
                  event +
                  "4-birthday\r\nDTSTAMP:20261224T120000Z\r\nDTSTART;VALUE=DATE:20000229\r\n"
                  "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\nSUMMARY:Birthday: Ann Leap\r\n"
                  "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n" +
                  event +
                  "3-birthday\r\nDTSTAMP:20261224T120000Z\r\nDTSTART;VALUE=DATE:19860918\r\n"
                  "RRULE:FREQ=YEARLY\r\nSUMMARY:Birthday: Ann Mills\r\nTRANSP:TRANSPARENT\r\n"
                  "END:VEVENT\r\n" +
                  event +
                  "3-anniversary\r\nDTSTAMP:20261224T120000Z\r\nDTSTART;VALUE=DATE:20000105\r\n"
                  "RRULE:FREQ=YEARLY\r\nSUMMARY:Anniversary: Ann Mills\r\n"
                  "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Mills gives two and Leap one; "ask Bob" is no date, and Left is not chosen.
    EXPECT_EQ(events, 3);
}

} // namespace
