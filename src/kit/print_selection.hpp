#pragma once

#include "store/address_record.hpp"
#include "store/sort_index.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// Which names a label run or a letter run prints: a range of sorted positions, and a key that
// the start of one field must match. Kept for the whole run; only matchField carries over from
// one answer of the menu to the next.
struct PrintSelection {
    std::int16_t firstPosition = store::kFirstNamePosition;
    std::int16_t lastPosition = 0;
    store::Field matchField = store::Field::note;
    std::string matchKey; // empty or "*": every name passes

    // Sets the selection from an answer of the selection menu (at most 10 characters).
    void take(std::string_view answer, int currentNamePosition, int sortedCount);
    // Whether the trimmed fields of a name pass.
    bool matches(const store::WorkingRecord& name) const;
};

} // namespace kit
