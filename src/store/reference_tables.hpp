#pragma once

#include "store/address_record.hpp"
#include "store/colour_scheme.hpp"

#include <array>
#include <string_view>

namespace store {

// The built-in tables: constant data, never read from or written to a file.

extern const ColourScheme defaultColours;

constexpr int kCoverLineCount = 18;
extern const std::array<std::string_view, kCoverLineCount> CoverText;

struct FieldPlace {
    int row;
    int column;
    int width;
    std::string_view caption;
};
extern const std::array<FieldPlace, kFieldCount> FieldLayout;

struct Month {
    std::string_view name, flower, birthstone, zodiacSign, zodiacDates;
};
extern const std::array<Month, 12> MonthTable;

extern const std::array<std::string_view, 24> GiftTable; // entries 1-24 at indexes 0-23

} // namespace store
