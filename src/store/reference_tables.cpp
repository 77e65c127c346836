/*
 * Holds the default colour numbers and one row for each month, and turns the leading digits of a
 * date into its row. The rows must stay in calendar order, since the month number less one is the
 * index.
 */
#include "store/reference_tables.hpp"

#include "platform/run_failure.hpp"

#include <string>

namespace store {

const ColourScheme defaultColours{{5, 0, 0, 7, 7, 1, 15, 0}};

const std::array<Month, 12> MonthTable = {{
    {"January", "Snowdrop", "Garnet", "Capricorn the Goat", "Dec. 22 to Jan. 19"},
    {"February", "Primrose", "Amethyst", "Aquarius the Water Bearer", "Jan. 20 to Feb. 18"},
    {"March", "Daffodil", "Aquamarine", "Pices the Fishes", "Feb. 19 to Mar. 20"},
    {"April", "Daisy", "Diamond", "Aries the Ram", "Mar. 21 to Apr. 19"},
    {"May", "Hawthorn", "Emerald", "Taurus the Bull", "Apr. 20 to May 20"},
    {"June", "Rose", "Pearl", "Gemini the Twins", "May 21 to June 20"},
    {"July", "Larkspur", "Ruby", "Cancer the Crab", "June 21 to July 22"},
    {"August", "Poppy", "Peridot", "Leo the Lion", "July 23 to Aug. 22"},
    {"September", "Morning Glory", "Sapphire", "Virgo the Virgin", "Aug. 23 to Sept. 22"},
    {"October", "Calendula", "Opal", "Libra the Balance", "Sept. 23 to Oct. 22"},
    {"November", "Chrysamthemum", "Topaz", "Scorpio the Scorpion", "Oct. 23 to Nov. 21"},
    {"December", "Holly", "Turquoise", "Sagittarius the Archer", "Nov. 22 to Dec. 21"},
}};

const Month& monthOfDate(std::string_view date) {
    // Plain comparisons take any char value, where std::isdigit is undefined for a negative one.
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // "07-04-2024" gives 0 * 10 + 7 = 7, the July row at index 6; a short or non-numeric start
    // gives 0, which the range check refuses.
    const int month = date.size() >= 2 && isDigit(date[0]) && isDigit(date[1])
                          ? (date[0] - '0') * 10 + (date[1] - '0')
                          : 0;
    if (month < 1 || month > 12)
        throw platform::RunFailure("the clock gave the date " + std::string(date));
    return MonthTable[month - 1];
}

} // namespace store
