#pragma once

#include "store/address_record.hpp"

#include <vector>

namespace testing_support {

// Records whose texts are hard to carry: dates, telephone numbers and street lines that the
// plain values would read back differently, leading blanks, escapes and signs.
std::vector<store::AddressRecord> awkwardRecords();

// Records of random code page 437 text from the blank up, of every length up to each field's
// width; the same every run.
std::vector<store::AddressRecord> randomRecords(int count);

} // namespace testing_support
