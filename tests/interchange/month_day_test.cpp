/*
 * Checks how dates are read and written around MonthDay, an aggregate of month, day and an
 * optional year. Two readers return an optional date: readMonthDay takes loose text as well as the
 * digit forms, readVcardDate only the digit forms. Three writers turn the value back into text.
 * The tables run text through a reader and compare the value, or its vcardDate form, with the
 * expected one.
 */
#include "interchange/month_day.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using interchange::MonthDay;

TEST(MonthDay, ReadsTheWaysPeopleWriteAMonthAndDay) {
    struct Case {
        const char* text;
        const char* vcard; // "" when the text is no date
    };
    // A year outside the accepted range is dropped and the day kept, and this goes before the
    // leap-year check: 1000 is no leap year, yet "Feb 29 1000" gives --0229, while "Feb 29 1971"
    // gives no date.
    const Case cases[] = {
        {"June 1", "--0601"},
        {"Jun 1", "--0601"},
        {"jun. 1", "--0601"},
        {"JUNE 1st", "--0601"},
        {"6/1", "--0601"},
        {"06/01", "--0601"},
        {"Sept 30", "--0930"},
        {"Sep 30", "--0930"},
        {"February 29", "--0229"},
        {"June 1 1970", "19700601"},
        {"June 1, 1970", "19700601"},
        {"6/1/1970", "19700601"},
        {"around June", ""},
        {"June", ""},
        {"June 31", ""},
        {"13/1", ""},
        {"Feb 29 1971", ""},
        {"June 1,", ""},
        {"June1", ""},
        {"1 June", "--0601"},
        {"1. Jun 1970", "19700601"},
        {"1 Jun, 1970", "19700601"},
        {"30 Feb", ""},
        {"1 Jun,", ""},
        {"--0601", "--0601"},
        {"--06-01", "--0601"},
        {"1970-06-01", "19700601"},
        {"ask Bob", ""},
        {"1 2", ""},
        {"6/1/70", ""},
        {"", ""},
        // Only years a calendar reader takes; 1604 is the phones' "no year".
        {"June 1 1583", "15830601"},
        {"June 1 1582", "--0601"},
        {"6/1/0000", "--0601"},
        {"June 1 9999", "99990601"},
        {"June 1 1604", "--0601"},
        {"Feb 29 1000", "--0229"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = interchange::readMonthDay(c.text);
        // An unreadable text becomes "" here, so one comparison covers both refusals and dates.
        EXPECT_EQ(date ? interchange::vcardDate(*date) : "", c.vcard);
    }
}

// Each month's last day is a date and the day after it none; February 29 only in a leap year,
// or with no year at all (a birthday of someone born on one).
TEST(MonthDay, EndsEachMonthOnItsLastDay) {
    struct Case {
        int month;
        int lastDay;
    };
    const Case cases[] = {{1, 31}, {2, 29}, {3, 31}, {4, 30},  {5, 31},  {6, 30},
                          {7, 31}, {8, 31}, {9, 30}, {10, 31}, {11, 30}, {12, 31}};
    char text[16];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        std::snprintf(text, sizeof text, "--%02d%02d", c.month, c.lastDay);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(interchange::readVcardDate(text), (MonthDay{c.month, c.lastDay, {}}));
        // For June this writes "6/31", without padding, so the day past the end goes through the
        // slash form. February gives "2/30", since 29 is accepted without a year.
        std::snprintf(text, sizeof text, "%d/%d", c.month, c.lastDay + 1);
        EXPECT_EQ(interchange::readMonthDay(text), std::nullopt);
    }
    struct YearCase {
        const char* text;
        bool valid;
    };
    // 1900 divides by 100 but not by 400, so it has no February 29; 2000 divides by 400 and has
    // one.
    const YearCase years[] = {
        {"1972-02-29", true}, {"1971-02-29", false}, {"1900-02-29", false}, {"2000-02-29", true},
        {"1971-02-28", true}, {"--0230", false},     {"1971-04-30", true},  {"1971-04-31", false},
        {"1971-12-31", true}, {"1971-12-32", false}, {"1971-01-00", false}, {"1971-00-01", false},
    };
    for (const YearCase& c : years)
        EXPECT_EQ(interchange::readMonthDay(c.text).has_value(), c.valid) << c.text;
}

TEST(MonthDay, WritesDatesInDigitsWithTheirZeros) {
    EXPECT_EQ(interchange::vcardDate({12, 31, 1970}), "19701231");
    EXPECT_EQ(interchange::isoDate({6, 1, 1970}), "1970-06-01");
    EXPECT_EQ(interchange::isoDate({6, 1, {}}), "--06-01");
    // The writers don't apply the readers' year range: 999 is padded to four digits, not dropped.
    EXPECT_EQ(interchange::vcardDate({6, 1, 999}), "09990601");
    EXPECT_EQ(interchange::isoDate({6, 1, 12345}), "12345-06-01"); // more digits than four
}

// The limit is 11 characters: "September 9" and "June 1 1970" just fit, while "September 30" and
// "March 3 1970" would need 12 and get the three-letter month.
TEST(MonthDay, WritesTheMonthsNameShortenedOnlyWhereTheFieldIsTooNarrow) {
    EXPECT_EQ(interchange::monthDayText({6, 1, {}}), "June 1");
    EXPECT_EQ(interchange::monthDayText({9, 9, {}}), "September 9");
    EXPECT_EQ(interchange::monthDayText({9, 30, {}}), "Sep 30");
    EXPECT_EQ(interchange::monthDayText({6, 1, 1970}), "June 1 1970");
    EXPECT_EQ(interchange::monthDayText({3, 3, 1970}), "Mar 3 1970");
}

TEST(MonthDay, ReadsVcardAndIsoDates) {
    struct Case {
        const char* value;
        std::optional<MonthDay> date;
    };
    // A time after the date is ignored, and the years 0000 and 1604 leave the year empty, while
    // 1605 is kept.
    const Case cases[] = {
        {"--0601", MonthDay{6, 1, {}}},
        {"--06-01", MonthDay{6, 1, {}}},
        {"19700601", MonthDay{6, 1, 1970}},
        {"1970-06-01", MonthDay{6, 1, 1970}},
        {"1970-06-01T00:00:00Z", MonthDay{6, 1, 1970}},
        {"--1301", std::nullopt},
        {"June 1", std::nullopt},
        {"---01", std::nullopt},
        {"00000105", MonthDay{1, 5, {}}},
        {"1604-01-05", MonthDay{1, 5, {}}},
        {"1605-01-05", MonthDay{1, 5, 1605}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interchange::readVcardDate(c.value), c.date) << c.value;
}

} // namespace
