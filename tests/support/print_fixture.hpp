#pragma once

#include "support/book_fixture.hpp"
#include "support/keys.hpp"

#include <array>
#include <string>
#include <string_view>

namespace testing_support {

// The 18 fields of a name in record order, as a table row reads best.
using Fields = std::array<std::string_view, store::kFieldCount>;

store::AddressRecord recordOf(const Fields& fields);
// The trimmed WorkingRecord of those fields.
store::WorkingRecord workingOf(const Fields& fields);

// Runs a printout of the program with `keys` typed ahead; false when the keys ran out first.
bool runWith(Book& book, void (*run)(kit::Program&), const Keys& keys);

} // namespace testing_support
