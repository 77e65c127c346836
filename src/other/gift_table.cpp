/*
 * Holds the anniversary gifts as text ready to show, in two halves of twelve.
 */
#include "other/gift_table.hpp"

namespace other {

// The two empty entries fill up the first half, so that "15th Crystal" at index 12 heads the right
// column.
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

} // namespace other
