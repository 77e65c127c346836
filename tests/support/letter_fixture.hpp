#pragma once

#include "support/book_fixture.hpp"
#include "support/keys.hpp"

namespace testing_support {

// A loaded book of three names, Ann Lee (position 3), Mrs Bea Moore (4) and Dr Carl Young (5),
// whose owner's entry (record 2) is Pat Owner with an address and a telephone number.
struct LetterBook : Book {
    LetterBook();

    // Runs the letter editor with `keys` typed ahead: true when it returned, false when the keys
    // ran out first.
    bool run(const Keys& keys);
    // Rows 3 to 22, columns 5 to 74, as the letter shows.
    std::string shownLine(int line) const;
};

} // namespace testing_support
