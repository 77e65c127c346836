/*
 * Holds constant tables that are looked up by position, so the order of their rows is part of
 * their meaning. The publisher's lines come from the header's constants and are joined into the
 * cover at compile time. The form's layout is checked against the record's field widths while
 * compiling, and monthOfDate turns the text of a date into a row of MonthTable.
 */
#include "store/reference_tables.hpp"

#include "platform/run_failure.hpp"

#include <algorithm>
#include <string>

namespace store {

namespace {

// The cover's line "by" and the publisher's name, joined here so that the name is written once.
constexpr std::string_view kBy = "by ";
// The inner copy returns the place after "by ", where the outer one puts the name: 3 + 17 = 20
// characters. There is no closing zero, so the view below takes its length from the array.
constexpr auto kByPublisherChars = [] {
    std::array<char, kBy.size() + kPublisherName.size()> text{};
    std::copy(kPublisherName.begin(), kPublisherName.end(),
              std::copy(kBy.begin(), kBy.end(), text.begin()));
    return text;
}();
constexpr std::string_view kByPublisher{kByPublisherChars.data(), kByPublisherChars.size()};

constexpr std::string_view kNotice = "Free to copy and share with friends";

} // namespace

const ColourScheme defaultColours{{5, 0, 0, 7, 7, 1, 15, 0}};

// An entry's index is its line on the cover, and the empty ones keep the spacing: kByPublisher is
// at index 13. An entry too few would still compile and leave an empty line at the end.
const std::array<std::string_view, kCoverLineCount> CoverText = {
    "",
    "",
    ">> Kardello <<",
    "",
    "",
    "software for you to use easy..",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    kByPublisher,
    kPublisherStreet,
    kPublisherTown,
    "",
    kNotice,
};

// Row, column, width and caption, in the order of the record's fields. The widths add up to the
// record's 243 bytes, and the last field of each row ends at column 76, as 62 + 15 - 1 does.
constexpr std::array<FieldPlace, kFieldCount> kFieldLayout = {{
    {6, 3, 12, ".. title ..."},
    {6, 18, 15, ". first name .."},
    {6, 36, 20, "... family name ...."},
    {6, 62, 15, "... spouse ...."},
    {11, 3, 6, "PO Box"},
    {11, 14, 8, ".St.No.."},
    {11, 25, 20, "...... Street ......"},
    {11, 48, 20, "....... Town ......."},
    {11, 71, 6, ".Prov."},
    {16, 3, 20, "...... Country ....."},
    {16, 27, 11, "Postal code"},
    {16, 44, 3, "A/C"},
    {16, 50, 8, "Home tel"},
    {16, 63, 3, "A/C"},
    {16, 69, 8, "Work tel"},
    {21, 3, 11, ".Birthday ."},
    {21, 17, 11, "Anniversary"},
    {21, 31, 46, ".................... Note ...................."},
}};

// Every caption is as long as its field is wide, and the form's widths are the record's.
static_assert([] {
    // Only widths are compared, so the order of fields equally wide, such as first name and spouse
    // (15 each), has to be kept by hand.
    for (int i = 0; i < kFieldCount; ++i)
        if (static_cast<int>(kFieldLayout[i].caption.size()) != fieldWidth(i) ||
            kFieldLayout[i].width != fieldWidth(i))
            return false;
    return true;
}());

// The table other files link to; the constexpr one above exists so that the static_assert can read
// it.
const std::array<FieldPlace, kFieldCount> FieldLayout = kFieldLayout;

// January is at index 0. Each row has the sign that ends in its month, so a day late in January
// falls under February's row.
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
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Just the first two characters count: "03-..." gives 3 and so index 2, March. A short text or
    // a non-digit, as in "3-...", gives 0, which the range check below refuses.
    const int month = date.size() >= 2 && isDigit(date[0]) && isDigit(date[1])
                          ? (date[0] - '0') * 10 + (date[1] - '0')
                          : 0;
    if (month < 1 || month > 12)
        throw platform::RunFailure("the clock gave the date " + std::string(date));
    return MonthTable[month - 1];
}

// The index follows the year only up to the 10th; two empty entries come next, then selected
// years, so the 25th is at index 14.
const std::array<std::string_view, 24> GiftTable = {
    "1st Paper",
    "2nd Cotton",
    "3rd Leather",
    "4th Fruits & Flowers",
    "5th Wood",
    "6th Iron",
    "7th Wool",
    "8th Bronze",
    "9th Pottery",
    "10th Tin",
    "",
    "",
    "15th Crystal",
    "20th China",
    "25th Silver",
    "30th Pearl",
    "35th Coral",
    "40th Ruby",
    "45th Sapphire",
    "50th Gold",
    "55th Emerald",
    "60th Diamond",
    "70th Diamond",
    "75th Diamond",
};

} // namespace store
