/*
 * Checks which birthdays and anniversaries dates::comingDates finds in a window of days, and how
 * dates::dateLine words them. A small book is built in memory, with records and index in matching
 * order, and queried from a fixed day, so no result depends on the clock. Dates that can be read
 * land in coming, with the day they next fall on; field texts that cannot be read land in noDates.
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

AddressRecord withDates(const std::string& family, const std::string& birthday,
                        const std::string& anniversary = "") {
    AddressRecord r = person(family, "Ann", "555-0100");
    r.setField(Field::birthday, birthday);
    r.setField(Field::anniversary, anniversary);
    return r;
}

// Records 1 and 2, then the names, filed in the order given.
struct DatedBook {
    // The names given to the constructor follow these two, so the first of them is record 3.
    std::vector<AddressRecord> records{person("Head"), person("Owner")};
    store::SortIndex index{};

    explicit DatedBook(const std::vector<AddressRecord>& names) {
        records.insert(records.end(), names.begin(), names.end());
        for (std::size_t p = 1; p <= records.size(); ++p)
            index.position[p] = static_cast<std::int16_t>(p);
    }
    std::vector<std::string> lines(year_month_day from, int days) const {
        std::vector<std::string> out;
        for (const auto& d : dates::comingDates(records, index, from, days).coming)
            out.push_back(dates::dateLine(d, from));
        return out;
    }
};

constexpr year_month_day kChristmasEve = 2026y / December / 24;

TEST(ComingDates, ListsTheDaysAheadInDateOrderTodayFirst) {
    // Mills, born in 1986, turns 40 in 2026, and Baker's 2021 date is 5 years old; dates without a
    // year get no count. Lee's June 1 lies beyond the 14 days.
    const DatedBook book({withDates("Young", "Jan 5"), withDates("Mills", "Dec 24 1986", "5 Jan"),
                          withDates("Baker", "", "12/26/2021"), withDates("Lee", "June 1")});
    EXPECT_EQ(book.lines(kChristmasEve, 14),
              (std::vector<std::string>{
                  "Thu 2026-12-24  today        birthday     Mills, Ann  555-0100  turns 40",
                  "Sat 2026-12-26  in 2 days    anniversary  Baker, Ann  555-0100  5 years",
                  "Tue 2027-01-05  in 12 days   birthday     Young, Ann  555-0100",
                  "Tue 2027-01-05  in 12 days   anniversary  Mills, Ann  555-0100",
              }));
    // One day is today alone; the 13th day ahead is past two weeks less a day.
    EXPECT_EQ(book.lines(kChristmasEve, 1).size(), 1u);
    // Twelve days run from December 24 to January 4, so both dates on January 5 drop out.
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
        // The window of 366 days holds December 24 of both 2026 and 2027, yet "Dec 24" must be
        // found once, on the earlier day. A year in the field does not move the result: Sep 18
        // 2010 falls in 2027.
        const auto found = dates::comingDates(book.records, book.index, kChristmasEve, 366);
        ASSERT_EQ(found.coming.size(), 1u);
        EXPECT_EQ(found.coming[0].date, *c.falls);
        EXPECT_TRUE(found.noDates.empty());
    }
    const DatedBook leap({withDates("Leap", "Feb 29")});
    EXPECT_EQ(dates::comingDates(leap.records, leap.index, 2028y / January / 1, 366).coming[0].date,
              2028y / February / 29);

    // "June" names no day, and 13 is no month when the month comes first, so neither may be turned
    // into a nearby date.
    const DatedBook notes({withDates("Mills", "ask Bob", "June"), withDates("Lee", "13/1")});
    const auto found = dates::comingDates(notes.records, notes.index, kChristmasEve, 366);
    EXPECT_TRUE(found.coming.empty());
    ASSERT_EQ(found.noDates.size(), 3u);
    EXPECT_EQ(found.noDates[0].text, "ask Bob");
    EXPECT_EQ(found.noDates[0].kind, dates::Kind::birthday);
    EXPECT_EQ(found.noDates[1].text, "June");
    EXPECT_EQ(found.noDates[2].name, "Lee, Ann");
    EXPECT_EQ(found.noDates[2].record, 4);
}

} // namespace
