#pragma once

#include "store/colour_scheme.hpp"

#include <array>
#include <string_view>

namespace store {

// The built-in tables: constant data, never read from or written to a file.

extern const ColourScheme defaultColours;

// The publisher, as the cover (shell/) and the order form (print/) name it: the only place these
// lines live, kept here because both screens reach the store.
constexpr std::string_view kPublisherName = "Kardello Software";
constexpr std::string_view kPublisherStreet = "1207 Lantern Lane, Suite 4";
constexpr std::string_view kPublisherTown = "Port Alder, ON  K0L 2H0";

struct Month {
    std::string_view name, flower, birthstone, zodiacSign, zodiacDates;
};
extern const std::array<Month, 12> MonthTable;
// The MonthTable row of the month of a date "MM-DD-YYYY"; a month outside 1-12 is a RunFailure.
const Month& monthOfDate(std::string_view date);

} // namespace store
