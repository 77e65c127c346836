/*
 * Builds small books with birthdays and anniversaries as typed text, asks for the dates in a
 * window of days, and compares the printed lines or the entries found. A window is a first day and
 * a number of days that includes it. Fields that hold text but no readable date come back in a
 * separate list, whatever the window. The first day is passed in, so no result depends on today's
 * date.
 */
#include "dates/coming_dates.hpp"

#include "support/store_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using store::AddressRecord;
using store::Field;
using testing_support::person;

// All names share one first name and telephone, so the expected lines differ only in family name
// and dates.
AddressRecord withDates(const std::string& family, const std::string& birthday,
                        const std::string& anniversary = "") {
    AddressRecord r = person(family, "Ann", "555-0100");
    r.setField(Field::birthday, birthday);
    r.setField(Field::anniversary, anniversary);
    return r;
}

// Records 1 and 2, then the names, filed in the order given.
struct DatedBook {
    // The vector counts from 0 and record numbers from 1: the owner, record 2, is records[1], and
    // the first name given becomes record 3.
    std::vector<AddressRecord> records{person("Head"), person("Owner")};
    store::SortIndex index{};

    explicit DatedBook(const std::vector<AddressRecord>& names) {
        records.insert(records.end(), names.begin(), names.end());
        // Positions count from 1, and position p gets record p, so the order of the arguments is
        // the filing order. Records added after construction are not in the index until it is
        // filled again.
        for (std::size_t p = 1; p <= records.size(); ++p)
            index.position[p] = static_cast<std::int16_t>(p);
    }
    // The same first day goes to the search and to the formatting, because "today" and "in 2 days"
    // are counted from it.
    std::vector<std::string> lines(year_month_day from, int days,
                                   const dates::Entries& entries = {}) const {
        return dates::dateLines(dates::comingDates(records, index, from, days, entries).coming,
                                from);
    }
};

// A week before the year's end, so a short window already runs into the next year and its dates
// need the right year.
constexpr year_month_day kChristmasEve = 2026y / December / 24;

TEST(ComingDates, ListsTheDaysAheadInDateOrderTodayFirst) {
    const DatedBook book({withDates("Young", "Jan 5"), withDates("Mills", "Dec 24 1986", "5 Jan"),
                          withDates("Baker", "", "12/26/2021"), withDates("Lee", "June 1")});
    // Fourteen days run from December 24 to January 6, which takes in January 5 and leaves out
    // June 1. Ages come from the year in the field: 1986 gives "turns 40" in 2026, and a date
    // without a year gets no count. On January 5 Young stands before Mills, as filed and not by
    // alphabet.
    EXPECT_EQ(book.lines(kChristmasEve, 14),
              (std::vector<std::string>{
                  "Thu 2026-12-24  today        birthday     Mills, Ann  555-0100  turns 40",
                  "Sat 2026-12-26  in 2 days    anniversary  Baker, Ann  555-0100  5 years",
                  "Tue 2027-01-05  in 12 days   birthday     Young, Ann  555-0100",
                  "Tue 2027-01-05  in 12 days   anniversary  Mills, Ann  555-0100",
              }));
    // One day is today alone; the 13th day ahead is past two weeks less a day.
    EXPECT_EQ(book.lines(kChristmasEve, 1).size(), 1u);
    // Twelve days end on January 4, so both entries of January 5 drop out.
    EXPECT_EQ(book.lines(kChristmasEve, 12).size(), 2u);
}

TEST(ComingDates, ReadsTheFieldsAsTheImportDoesAndGuessesNothing) {
    struct Case {
        const char* field;
        std::optional<year_month_day> falls; // none: no date in the next year
    };
    const Case cases[] = {
        {"Jan 5", 2027y / January / 5},
        {"5 Jan", 2027y / January / 5},
        {"1/5", 2027y / January / 5},
        {"--0105", 2027y / January / 5},
        {"Sep 18 2010", 2027y / September / 18},
        {"June 12", 2027y / June / 12},
        {"Dec 24", 2026y / December / 24},
        {"Dec 23", 2027y / December / 23},
        // February 29 falls on the 28th in a year without one.
        {"Feb 29", 2027y / February / 28},
        {"Feb 29 2000", 2027y / February / 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const DatedBook book({withDates("Mills", c.field)});
        // 365 days from December 24 end on December 23, so each day of the year comes up exactly
        // once. The rows "Dec 24" and "Dec 23" test the first and the last day of the window.
        const auto found = dates::comingDates(book.records, book.index, kChristmasEve, 365);
        ASSERT_EQ(found.coming.size(), 1u);
        EXPECT_EQ(found.coming[0].date, *c.falls);
        EXPECT_TRUE(found.noDates.empty());
    }
    const DatedBook leap({withDates("Leap", "Feb 29")});
    // The year 2028 has a February 29, so here the date stays on its own day; 366 days cover that
    // whole year.
    EXPECT_EQ(dates::comingDates(leap.records, leap.index, 2028y / January / 1, 366).coming[0].date,
              2028y / February / 29);

    // A month alone is not enough for a date, and "13/1" is not turned round into January 13,
    // since the month is read first in numbers.
    const DatedBook notes({withDates("Mills", "ask Bob", "June"), withDates("Lee", "13/1")});
    const auto found = dates::comingDates(notes.records, notes.index, kChristmasEve, 366);
    EXPECT_TRUE(found.coming.empty());
    // Mills counts twice, as each unreadable field is an entry of its own, the birthday before the
    // anniversary.
    ASSERT_EQ(found.noDates.size(), 3u);
    EXPECT_EQ(found.noDates[0].text, "ask Bob");
    EXPECT_EQ(found.noDates[0].kind, dates::Kind::birthday);
    EXPECT_EQ(found.noDates[1].text, "June");
    EXPECT_EQ(found.noDates[2].name, "Lee, Ann");
    // The record number, not the place among the names: Lee is the second name, after the two
    // records at the head of the book.
    EXPECT_EQ(found.noDates[2].record, 4);
}

// Each time a date falls in the window, from its year on, counted from the first day of the list.
TEST(ComingDates, ListsEveryTimeADateFallsInTheWindowFromItsYearOn) {
    struct Case {
        const char* field;
        year_month_day from;
        int days;
        std::vector<std::string> lines;
    };
    // The days ahead add up over the years: January 5 is 4 days after January 1, 2027, and 4 + 365
    // = 369 a year later. February 29 comes 58 days ahead as February 28, 2027, then 58 + 366 =
    // 424 days ahead on its real day in 2028. A birth year of 2030 gives nothing in a window
    // ending in 2028, and "born" instead of an age on the day itself.
    const Case cases[] = {
        {"Jan 5",
         2027y / January / 1,
         730,
         {"Tue 2027-01-05  in 4 days    birthday     Mills, Ann  555-0100",
          "Wed 2028-01-05  in 369 days  birthday     Mills, Ann  555-0100"}},
        // The column widens for the widest count.
        {"Jan 5 1990",
         2027y / January / 6,
         1100,
         {"Wed 2028-01-05  in 364 days   birthday     Mills, Ann  555-0100  turns 38",
          "Fri 2029-01-05  in 730 days   birthday     Mills, Ann  555-0100  turns 39",
          "Sat 2030-01-05  in 1095 days  birthday     Mills, Ann  555-0100  turns 40"}},
        {"Feb 29 2024",
         2027y / January / 1,
         700,
         {"Sun 2027-02-28  in 58 days   birthday     Mills, Ann  555-0100  turns 3",
          "Tue 2028-02-29  in 424 days  birthday     Mills, Ann  555-0100  turns 4"}},
        // A year still to come: nothing before it, and its first day is the birth.
        {"Jan 5 2030", 2027y / January / 1, 730, {}},
        {"Jan 5 2030",
         2030y / January / 1,
         14,
         {"Sat 2030-01-05  in 4 days    birthday     Mills, Ann  555-0100  born"}},
        // Years no calendar has are no years; 1604 is the phones' "no year".
        {"0000-01-05",
         2027y / January / 5,
         1,
         {"Tue 2027-01-05  today        birthday     Mills, Ann  555-0100"}},
        {"1604-01-05",
         2027y / January / 5,
         1,
         {"Tue 2027-01-05  today        birthday     Mills, Ann  555-0100"}},
        {"1583-01-05",
         2027y / January / 5,
         1,
         {"Tue 2027-01-05  today        birthday     Mills, Ann  555-0100  turns 444"}},
        {" Jan 5 ",
         2027y / January / 4,
         2,
         {"Tue 2027-01-05  tomorrow     birthday     Mills, Ann  555-0100"}},
        // The list ends with the last year of four digits.
        {"Dec 31",
         9999y / December / 1,
         3660,
         {"Fri 9999-12-31  in 30 days   birthday     Mills, Ann  555-0100"}},
        {"Jan 1", 9999y / December / 1, 3660, {}},
    };
    for (const Case& c : cases) {
        // The field names the row, though "Jan 5 2030" stands in two of them; the window tells
        // those apart.
        SCOPED_TRACE(c.field);
        EXPECT_EQ(DatedBook({withDates("Mills", c.field)}).lines(c.from, c.days), c.lines);
    }
}

TEST(ComingDates, TakesTheOwnersEntryOnlyWhenAskedAndNamesANamelessEntry) {
    DatedBook book({withDates("Mills", "ask Bob")});
    // This is the owner's record; its readable birthday and unreadable anniversary show that
    // withOwner governs both lists.
    book.records[1].setField(Field::birthday, "Jan 5");
    book.records[1].setField(Field::anniversary, "soon");
    AddressRecord nameless;
    nameless.setField(Field::birthday, "Jan 5");
    // An entry without a name of its own is shown under the spouse's; the next record has neither
    // and is shown by its number.
    nameless.setField(Field::spouse, "Bob");
    book.records.push_back(nameless);
    book.records.push_back(AddressRecord{});
    book.records.back().setField(Field::birthday, "Jan 5");
    // The constructor indexed just the first three records, so the two added since must be filed
    // here, or the search by position would not reach them.
    for (std::size_t p = 1; p <= book.records.size(); ++p)
        book.index.position[p] = static_cast<std::int16_t>(p);

    const year_month_day from = 2027y / January / 5;
    // Without the option the owner's birthday is missing although it falls on this very day. No
    // telephone follows the names, as these records hold none.
    EXPECT_EQ(book.lines(from, 1),
              (std::vector<std::string>{"Tue 2027-01-05  today        birthday     Bob",
                                        "Tue 2027-01-05  today        birthday     record 5"}));
    // The owner is filed at position 2, ahead of the names, so among entries of the same day that
    // line comes first.
    EXPECT_EQ(book.lines(from, 1, {.withOwner = true}).front(),
              "Tue 2027-01-05  today        birthday     Owner");
    std::vector<std::string> checked;
    // The window is a single day, yet both unreadable fields are reported: without a date they
    // cannot be inside or outside it.
    for (const auto& field :
         dates::comingDates(book.records, book.index, from, 1, {.withOwner = true}).noDates)
        checked.push_back(dates::noDateLine(field));
    EXPECT_EQ(checked, (std::vector<std::string>{
                           "Owner: the anniversary \"soon\" reads as no date (record 2)",
                           "Mills, Ann: the birthday \"ask Bob\" reads as no date (record 3)"}));
    // Only Mills is left, since the owner's "soon" is reported just when the owner is asked for.
    EXPECT_EQ(dates::comingDates(book.records, book.index, from, 1).noDates.size(), 1u);
}

// Accepts the years 1583 to 9999, from the first full year of the Gregorian calendar to the last
// of four digits.
TEST(ComingDates, TakesADayOfTheYearsACalendarHas) {
    EXPECT_EQ(dates::isoDay("1583-01-01"), 1583y / January / 1);
    EXPECT_EQ(dates::isoDay("9999-12-31"), 9999y / December / 31);
    // Each text breaks one rule: a year just too early, a sign in the year, year zero, February 29
    // in a common year, and a month of one digit.
    for (const char* text : {"1582-12-31", "-001-01-01", "0000-01-01", "2027-02-29", "2027-1-05"})
        EXPECT_EQ(dates::isoDay(text), std::nullopt) << text;
}

} // namespace
